#include "boundary/pc/screen.h"

#include <algorithm>

#include "boundary/pc/fonts.h"
#include "boundary/pc/text.h"

namespace pc {

const std::array<uint8_t, 16> DefaultEgaPalette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

// One gun of an EGA colour value: the primary bit gives two thirds, the secondary one third,
// as 6-bit levels 0, 21, 42, 63.
uint8_t EgaLevel(uint8_t value, int primaryBit, int secondaryBit) {
    const int level = 2 * ((value >> primaryBit) & 1) + ((value >> secondaryBit) & 1);
    return uint8_t(level * 21);
}

Rgb6 EgaAsDac(uint8_t value) { return {EgaLevel(value, 2, 5), EgaLevel(value, 1, 4), EgaLevel(value, 0, 3)}; }

uint8_t To8Bit(uint8_t level6) { return uint8_t((unsigned(level6 & 63) * 255 + 31) / 63); }

// The grey ramp of registers 16..31.
constexpr std::array<uint8_t, 16> Greys{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// One ring of 24 hues between the levels lo and hi: blue, up to magenta, red, yellow, green,
// cyan and back towards blue, each side in four steps of a quarter (halves round down).
void AddHueRing(std::array<Rgb6, 256>& dac, int& next, int lo, int hi) {
    std::array<uint8_t, 5> step{};
    for (int k = 0; k <= 4; ++k) step[size_t(k)] = uint8_t((4 * lo + k * (hi - lo) + 1) / 4);
    auto put = [&](uint8_t r, uint8_t g, uint8_t b) { dac[size_t(next++)] = {r, g, b}; };
    const uint8_t L = step[0], H = step[4];  // NOLINT(readability-identifier-naming): the ramp's own names
    put(L, L, H);
    for (int k = 1; k <= 4; ++k) put(step[size_t(k)], L, H);  // red rises: to magenta
    for (int k = 3; k >= 0; --k) put(H, L, step[size_t(k)]);  // blue falls: to red
    for (int k = 1; k <= 4; ++k) put(H, step[size_t(k)], L);  // green rises: to yellow
    for (int k = 3; k >= 0; --k) put(step[size_t(k)], H, L);  // red falls: to green
    for (int k = 1; k <= 4; ++k) put(L, H, step[size_t(k)]);  // blue rises: to cyan
    for (int k = 3; k >= 1; --k) put(L, step[size_t(k)], H);  // green falls, towards blue
}

}  // namespace

Rgb8 EgaColour(uint8_t egaValue) { return DacColour(EgaAsDac(egaValue)); }

Rgb8 DacColour(Rgb6 c) { return {To8Bit(c.r), To8Bit(c.g), To8Bit(c.b)}; }

void LoadDefaultDac(std::array<Rgb6, 256>& dac) {
    dac.fill(Rgb6{});
    for (size_t i = 0; i < 16; ++i) dac[i] = EgaAsDac(DefaultEgaPalette[i]);
    for (size_t i = 0; i < 16; ++i) dac[16 + i] = {Greys[i], Greys[i], Greys[i]};
    // Three brightnesses, each in three saturations; 248..255 stay black.
    int next = 32;
    for (const auto& [hi, lows] : {std::pair{63, std::array{0, 31, 45}}, std::pair{28, std::array{0, 14, 20}},
                                   std::pair{16, std::array{0, 8, 11}}}) {
        for (const int lo : lows) AddHueRing(dac, next, lo, hi);
    }
}

Screen::Screen() {
    egaPalette = DefaultEgaPalette;
    LoadDefaultDac(dac);
    text.fill(Cell{});
}

void Screen::TellWatch(int x, int y, uint8_t was) const { watch->PixelWritten(*this, x, y, was); }

void Watches::Add(Screen& s, ScreenWatch* w) {
    if (std::find(all_.begin(), all_.end(), w) == all_.end()) all_.push_back(w);
    Point(s);
}

void Watches::Remove(Screen& s, ScreenWatch* w) {
    std::erase(all_, w);
    Point(s);
}

void Watches::Point(Screen& s) { s.watch = all_.empty() ? nullptr : all_.size() == 1 ? all_.front() : this; }

// By index: a watch may remove itself while it is told (the window's slow motion turned off).
void Watches::PixelWritten(const Screen& s, int x, int y, uint8_t was) {
    for (size_t i = 0; i < all_.size(); ++i) all_[i]->PixelWritten(s, x, y, was);
}

void Watches::Stepped(const Screen& s, Change what) {
    for (size_t i = 0; i < all_.size(); ++i) all_[i]->Stepped(s, what);
}

void Watches::Waiting(const Screen& s, uint32_t ms) {
    for (size_t i = 0; i < all_.size(); ++i) all_[i]->Waiting(s, ms);
}

void Screen::SetMode(Mode m) {
    mode = m;
    // A mode set reloads the palettes and homes the cursor, as the BIOS does.
    egaPalette = DefaultEgaPalette;
    LoadDefaultDac(dac);
    cursorColumn = cursorRow = 0;
    switch (m) {
        case Mode::Text80x25:
            width = height = 0;
            text.fill(Cell{});
            break;
        case Mode::Vga640x480x16:
            width = 640;
            height = 480;
            break;
        case Mode::Mcga320x200x256:
            width = 320;
            height = 200;
            break;
    }
    pixels.assign(size_t(width) * size_t(height), 0);
    OneStep(Change::Clear);
}

namespace {

Image RenderText(const Screen& s, bool cursorShown) {
    Image img;
    img.width = TextColumns * 8;
    img.height = TextRows * 16;
    img.index.assign(size_t(img.width) * size_t(img.height), 0);
    for (const uint8_t value : DefaultEgaPalette) img.palette.push_back(EgaColour(value));
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            const Cell& cell = s.At(column, row);
            const Glyph8x16& glyph = Font8x16(cell.ch);
            const uint8_t fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
            const bool cursorHere = cursorShown && column == s.cursorColumn && row == s.cursorRow;
            for (int y = 0; y < 16; ++y) {
                const uint8_t bits = (cursorHere && y >= 14) ? 0xFF : glyph[size_t(y)];
                uint8_t* out = &img.index[size_t(row * 16 + y) * size_t(img.width) + size_t(column * 8)];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    }
    return img;
}

}  // namespace

Image Render(const Screen& s, bool cursorShown) {
    switch (s.mode) {
        case Mode::Text80x25: return RenderText(s, cursorShown);
        case Mode::Vga640x480x16: {
            Image img{s.width, s.height, s.pixels, {}};
            for (const uint8_t value : s.egaPalette) img.palette.push_back(EgaColour(value));
            return img;
        }
        case Mode::Mcga320x200x256: {
            Image img{s.width, s.height, s.pixels, {}};
            for (const Rgb6& c : s.dac) img.palette.push_back(DacColour(c));
            return img;
        }
    }
    return {};
}

std::array<std::string, TextRows> TextLines(const Screen& s) {
    std::array<std::string, TextRows> lines;
    for (int row = 0; row < TextRows; ++row) {
        std::string cp866;
        for (int column = 0; column < TextColumns; ++column) cp866 += char(s.At(column, row).ch);
        cp866.erase(cp866.find_last_not_of(' ') + 1);
        lines[size_t(row)] = ToUtf8(cp866);
    }
    return lines;
}

}  // namespace pc
