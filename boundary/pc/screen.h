// The emulated display adapter: one picture in whichever mode is set, its palette, and the
// 80x25 text page. Everything the frontends show comes from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class Mode : uint8_t {
    Text80x25,        // colour text, 16 attributes, shown with the 8x16 font (640x400)
    Vga640x480x16,    // the graphics device's mode
    Mcga320x200x256,  // the viewer's mode: 256 DAC registers
};

struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0;
};  // DAC components, 0..63
struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
};

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

constexpr int TextColumns = 80;
constexpr int TextRows = 25;

struct Screen;

// What a step other than a pixel write changed.
enum class Change : uint8_t { Text, Clear, Palette, Frame };

// Told of the screen's changes in the order they are made and of the program's waits: to
// record how it was drawn, or to show it slowly. No watch is set unless one of those was asked
// for; a watch may hold the program back but never changes what the screen holds.
struct ScreenWatch {
    virtual ~ScreenWatch() = default;
    // The pixel at x, y was written; it held the entry was before.
    virtual void PixelWritten(const Screen& s, int x, int y, uint8_t was) = 0;
    // A change made as one step: a text write, a clear, a palette entry, a frame of the viewer.
    virtual void Stepped(const Screen& s, Change what) = 0;
    // The program is held ms: a delay, a frame of the viewer; a wait for a key counts as 250 ms.
    virtual void Waiting(const Screen& s, uint32_t ms) = 0;
};

struct Screen {
    Mode mode = Mode::Text80x25;
    int width = 0;  // picture size in the graphics modes, 0 in text mode
    int height = 0;
    std::vector<uint8_t> pixels;  // width*height palette indices, row by row
    // 16-colour mode: palette entry -> 6-bit EGA colour value (bits rgbRGB: 1 B, 2 G, 4 R, 8 b, 16 g, 32 r)
    std::array<uint8_t, 16> egaPalette{};
    std::array<Rgb6, 256> dac{};  // 256-colour mode registers
    std::array<Cell, TextColumns * TextRows> text{};
    int cursorColumn = 0;  // text cursor, 0-based
    int cursorRow = 0;
    uint64_t changes = 0;  // bumped by every change, so a frontend knows what is new
    ScreenWatch* watch = nullptr;

    Screen();              // text mode, blank page, default palettes
    void SetMode(Mode m);  // clears the picture (and the text page when entering text mode)

    // Unsigned, a negative coordinate is past the far edge: two tests instead of four.
    bool Inside(int x, int y) const { return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height); }
    uint8_t Pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void SetPixel(int x, int y, uint8_t c) {
        uint8_t& pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
        ++changes;
        if (watch) [[unlikely]] {
            const uint8_t was = pixel;
            pixel = c;
            TellWatch(x, y, was);
            return;
        }
        pixel = c;
    }
    // Any change that is not a pixel write and that a watch sees as one step.
    void OneStep(Change what) {
        ++changes;
        if (watch) [[unlikely]]
            watch->Stepped(*this, what);
    }
    void Held(uint32_t ms) const {
        if (watch) watch->Waiting(*this, ms);
    }
    // Out of line, so that a pixel write without a watch stays a store and a test.
    [[gnu::cold, gnu::noinline]] void TellWatch(int x, int y, uint8_t was) const;
    Cell& At(int column, int row) { return text[size_t(row) * TextColumns + size_t(column)]; }
    const Cell& At(int column, int row) const { return text[size_t(row) * TextColumns + size_t(column)]; }
};

// Pixels written through this screen while one lives are one step for its watch, told when
// the step is done: the cells of a text write.
class QuietPixels {
public:
    explicit QuietPixels(Screen& s) : s_(s), watch_(s.watch) { s.watch = nullptr; }
    ~QuietPixels() { s_.watch = watch_; }
    QuietPixels(const QuietPixels&) = delete;
    QuietPixels& operator=(const QuietPixels&) = delete;
    // The pixels written make one step; a watch may hold the program back here.
    void Done() {
        s_.watch = watch_;
        s_.OneStep(Change::Text);
    }

private:
    Screen& s_;
    ScreenWatch* watch_;
};

// Several watches of one screen as one, told in the order they were added.
class Watches final : public ScreenWatch {
public:
    // Adds or removes w and points the screen at what is left: nothing, the one, or all.
    void Add(Screen& s, ScreenWatch* w);
    void Remove(Screen& s, ScreenWatch* w);

    void PixelWritten(const Screen& s, int x, int y, uint8_t was) override;
    void Stepped(const Screen& s, Change what) override;
    void Waiting(const Screen& s, uint32_t ms) override;

private:
    void Point(Screen& s);
    std::vector<ScreenWatch*> all_;
};

// The default EGA palette of the 16-colour mode and the standard text colours.
extern const std::array<uint8_t, 16> DefaultEgaPalette;
Rgb8 EgaColour(uint8_t egaValue);                 // 6-bit EGA value -> what the monitor shows
Rgb8 DacColour(Rgb6 c);                           // 6-bit DAC components -> 8-bit
void LoadDefaultDac(std::array<Rgb6, 256>& dac);  // the registers as a mode switch to 13h leaves them

// What the monitor shows: an indexed picture and the colours of its entries.
// Text mode renders 80x25 cells of 8x16 pixels (640x400) with 16 entries.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;  // width*height, row by row
    std::vector<Rgb8> palette;   // 16 entries in the 16-colour and text modes, 256 in the 256-colour mode
};
Image Render(const Screen& s, bool cursorShown = false);

// The 25 lines of the text page as UTF-8, trailing blanks trimmed.
std::array<std::string, TextRows> TextLines(const Screen& s);

}  // namespace pc
