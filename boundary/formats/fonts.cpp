#include "boundary/pc/fonts.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "boundary/formats/font_file.h"
#include "boundary/pc/text.h"
#include "boundary/pc/utf8.h"

namespace pc {

namespace {

constexpr const char* ConsoleFonts = "consolefonts/";
constexpr const char* HersheyFonts = "hershey-fonts/";
// The VGA look, with Cyrillic, box drawing and block elements: all of code page 866.
constexpr const char* Font8x8File = "FullCyrSlav-VGA8.psf.gz";
constexpr const char* Font8x16File = "FullCyrSlav-VGA16.psf.gz";
// Hershey's complex roman; its Cyrillic comes from two files, one alphabetical (up to Щ), the
// other laid out like a phonetic keyboard (it has the rest).
constexpr const char* StrokedLatinFile = "timesr.jhf";
constexpr const char* StrokedCyrillicFile = "cyrilc_1.jhf";
constexpr const char* StrokedCyrillicRestFile = "cyrillic.jhf";

// Where the packages put both folders: Debian's, unless a test has set its own.
std::string& FontRoot() {
    static std::string root = "/usr/share/";
    return root;
}

[[noreturn]] void Missing(const std::string& path, const char* package, const char* why) {
    throw FontMissing{"cannot read the font " + path + " (" + why + "): install the Debian package " + package};
}

// --- Bitmap fonts (PSF1 and PSF2, gzip-compressed) ----------------------------------------------

struct Psf {
    int width = 0, height = 0, bytesPerGlyph = 0;
    std::vector<uint8_t> glyphs;         // glyph count * bytesPerGlyph
    std::map<char32_t, size_t> glyphOf;  // Unicode code point -> glyph number
};

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// Parses a PSF1 or PSF2 font with its Unicode table; false when the data is not one.
bool ParsePsf(const std::vector<uint8_t>& d, Psf& font) {
    size_t count = 0, offset = 0;
    bool psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        if (!(d[2] & 0x02)) return false;  // no Unicode table
        count = (d[2] & 0x01) ? 512 : 256;
        font.width = 8;
        font.height = d[3];
        font.bytesPerGlyph = d[3];
        offset = 4;
    } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
        if (!(Le32(d, 12) & 1)) return false;
        psf2 = true;
        offset = Le32(d, 8);
        count = Le32(d, 16);
        font.bytesPerGlyph = int(Le32(d, 20));
        font.height = int(Le32(d, 24));
        font.width = int(Le32(d, 28));
        if (count > 65536 || font.width <= 0 || font.height <= 0 || font.height > 64 ||
            font.bytesPerGlyph != (font.width + 7) / 8 * font.height)
            return false;
    } else {
        return false;
    }
    const size_t glyphBytes = count * size_t(font.bytesPerGlyph);
    if (offset > d.size() || d.size() - offset < glyphBytes) return false;
    font.glyphs.assign(d.begin() + long(offset), d.begin() + long(offset + glyphBytes));

    // The table: for each glyph its code points, then (after a marker) sequences we do not use,
    // then the glyph's terminator.
    size_t i = offset + glyphBytes;
    const std::string_view table(reinterpret_cast<const char*>(d.data()), d.size());
    for (size_t glyph = 0; glyph < count && i < d.size(); ++glyph) {
        bool inSequence = false;
        while (i < d.size()) {
            char32_t c;
            if (psf2) {
                if (d[i] == 0xFF) {
                    ++i;
                    break;
                }
                if (d[i] == 0xFE) {
                    inSequence = true;
                    ++i;
                    continue;
                }
                const std::optional<char32_t> u = NextCodePoint(table, i);
                if (!u) return false;
                c = *u;
            } else {
                if (i + 1 >= d.size()) return false;
                c = char32_t(d[i] | d[i + 1] << 8);
                i += 2;
                if (c == 0xFFFF) break;
                if (c == 0xFFFE) {
                    inSequence = true;
                    continue;
                }
            }
            if (!inSequence) font.glyphOf.emplace(c, glyph);
        }
    }
    return true;
}

// What code page 866 shows for its control codes (and 7Fh) on a PC screen.
constexpr char32_t ControlPictures[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                          0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                          0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                          0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

char32_t ShownCodePoint(uint8_t cp866) {
    if (cp866 < 0x20) return ControlPictures[cp866];
    if (cp866 == 0x7F) return 0x2302;
    return UnicodeOf(cp866);
}

// Close look-alikes for the few pictures a font names differently.
char32_t LookAlike(char32_t c) {
    switch (c) {
        case 0x25BA: return 0x25B6;  // black right-pointing pointer -> triangle
        case 0x25C4: return 0x25C0;
        case 0x00A0: return 0x0020;
        default: return 0;
    }
}

template <size_t Rows>
std::unique_ptr<std::array<std::array<uint8_t, Rows>, 256>> LoadBitmapFont(const char* file) {
    const std::string path = FontRoot() + ConsoleFonts + file;
    const std::optional<std::vector<uint8_t>> data = ReadFontFile(path);
    if (!data) Missing(path, "console-setup-linux", "missing or unreadable");
    Psf psf;
    if (!ParsePsf(*data, psf)) Missing(path, "console-setup-linux", "not a PSF font with a Unicode table");
    if (psf.width != 8 || psf.height != int(Rows)) Missing(path, "console-setup-linux", "unexpected glyph size");

    auto font = std::make_unique<std::array<std::array<uint8_t, Rows>, 256>>();
    for (int code = 0; code < 256; ++code) {
        auto& glyph = (*font)[size_t(code)];
        glyph.fill(0);
        const char32_t c = ShownCodePoint(uint8_t(code));
        if (c == 0) continue;
        auto it = psf.glyphOf.find(c);
        if (it == psf.glyphOf.end()) it = psf.glyphOf.find(LookAlike(c));
        if (it == psf.glyphOf.end()) continue;  // not in the font: an empty cell
        for (size_t row = 0; row < Rows; ++row) glyph[row] = psf.glyphs[it->second * Rows + row];
    }
    return font;
}

// --- Stroked font (Hershey .jhf) ------------------------------------------------------------------

// In a Hershey record every coordinate is a character offset from 'R'; the first pair is the
// glyph's left and right bound, " R" lifts the pen. Capitals stand from -12 to the baseline at 9.
constexpr int CapitalTop = -12;
constexpr int Baseline = 9;

std::vector<StrokeGlyph> ParseJhf(const std::string& path) {
    const std::optional<std::vector<uint8_t>> data = ReadFontFile(path);
    if (!data) Missing(path, "hershey-fonts-data", "missing or unreadable");
    const std::string text(data->begin(), data->end());

    std::vector<StrokeGlyph> glyphs;
    size_t i = 0;
    auto skipLineEnds = [&] {
        while (i < text.size() && (text[i] == '\n' || text[i] == '\r')) ++i;
    };
    // The next character of a record; records may run on over line breaks.
    auto next = [&]() -> std::optional<char> {
        skipLineEnds();
        if (i >= text.size()) return std::nullopt;
        return text[i++];
    };
    for (skipLineEnds(); i < text.size(); skipLineEnds()) {
        if (text.size() - i < 8) Missing(path, "hershey-fonts-data", "a glyph record is cut short");
        const std::string countField = text.substr(i + 5, 3);
        i += 8;
        int count = 0;
        for (const char c : countField) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') Missing(path, "hershey-fonts-data", "a glyph record has no vertex count");
            count = count * 10 + (c - '0');
        }
        std::vector<std::pair<char, char>> pairs;
        for (int k = 0; k < count; ++k) {
            const std::optional<char> a = next(), b = next();
            if (!a || !b) Missing(path, "hershey-fonts-data", "a glyph record is cut short");
            pairs.emplace_back(*a, *b);
        }
        if (pairs.empty()) Missing(path, "hershey-fonts-data", "a glyph record has no bounds");
        const int left = pairs[0].first - 'R', right = pairs[0].second - 'R';
        StrokeGlyph glyph;
        glyph.advance = right - left;
        glyph.strokes.emplace_back();
        for (size_t k = 1; k < pairs.size(); ++k) {
            if (pairs[k].first == ' ' && pairs[k].second == 'R') {
                glyph.strokes.emplace_back();
                continue;
            }
            glyph.strokes.back().push_back(
                {int8_t(pairs[k].first - 'R' - left), int8_t(pairs[k].second - 'R' - CapitalTop)});
        }
        std::erase_if(glyph.strokes, [](const auto& s) { return s.empty(); });
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.size() < 95) Missing(path, "hershey-fonts-data", "fewer glyphs than printable ASCII");
    return glyphs;
}

// A lowercase letter made from its capital, for э (the file repeats Э there): shrunk to the
// x-height, from XHeight to the baseline, and narrowed alike.
constexpr int XHeight = -5;
StrokeGlyph SmallCapital(const StrokeGlyph& capital) {
    const int capitalHeight = Baseline - CapitalTop, smallHeight = Baseline - XHeight;
    auto shrink = [&](int v) { return int8_t((v * smallHeight + capitalHeight / 2) / capitalHeight); };
    StrokeGlyph small;
    small.advance = shrink(capital.advance);
    for (const auto& stroke : capital.strokes) {
        small.strokes.emplace_back();
        for (const StrokePoint p : stroke)
            small.strokes.back().push_back({shrink(p.x), int8_t(XHeight - CapitalTop + shrink(p.y))});
    }
    return small;
}

// Two dots above a letter at row top, for Ё and ё (the Hershey sets have none).
void AddDiaeresis(StrokeGlyph& g, int top) {
    const int mid = g.advance / 2;
    for (const int x : {mid - 4, mid + 3}) {
        g.strokes.push_back({{int8_t(x), int8_t(top)},
                             {int8_t(x + 1), int8_t(top)},
                             {int8_t(x + 1), int8_t(top + 1)},
                             {int8_t(x), int8_t(top + 1)},
                             {int8_t(x), int8_t(top)}});
    }
}

std::unique_ptr<std::array<StrokeGlyph, 256>> LoadStrokedFont() {
    const std::string dir = FontRoot() + HersheyFonts;
    const std::vector<StrokeGlyph> latin = ParseJhf(dir + StrokedLatinFile);
    const std::vector<StrokeGlyph> alphabetical = ParseJhf(dir + StrokedCyrillicFile);
    const std::vector<StrokeGlyph> phonetic = ParseJhf(dir + StrokedCyrillicRestFile);
    // Every file starts at the space: glyph k is ASCII 32 + k.
    auto in = [](const std::vector<StrokeGlyph>& file, char ascii) { return file[size_t(ascii - 32)]; };

    auto font = std::make_unique<std::array<StrokeGlyph, 256>>();
    auto& f = *font;
    for (int c = 32; c < 127; ++c) f[size_t(c)] = in(latin, char(c));
    // А..Щ and а..щ stand in alphabetical order where the Latin letters stand.
    for (int k = 0; k < 26; ++k) {
        f[0x80 + size_t(k)] = in(alphabetical, char('A' + k));
        const size_t lower = k < 16 ? 0xA0 + size_t(k) : 0xE0 + size_t(k - 16);
        f[lower] = in(alphabetical, char('a' + k));
    }
    // Ъ Ы Ь Э Ю Я from the keyboard-layout file.
    const char upperRest[6] = {']', '$', '_', 'C', 'U', '^'};
    const char lowerRest[6] = {'|', '&', '~', 'c', 'u', '}'};
    for (size_t k = 0; k < 6; ++k) {
        f[0x9A + k] = in(phonetic, upperRest[k]);
        f[0xEA + k] = in(phonetic, lowerRest[k]);
    }
    f[0xED] = SmallCapital(f[0x9D]);
    f[0xF0] = f[0x85];  // Ё: Е with two dots
    AddDiaeresis(f[0xF0], -4);
    f[0xF1] = f[0xA5];  // ё
    AddDiaeresis(f[0xF1], 2);
    // Anything else the font lacks is an empty cell as wide as a space.
    for (StrokeGlyph& g : f) {
        if (g.advance == 0) g.advance = f[' '].advance;
    }
    return font;
}

}  // namespace

void SetFontRoot(std::string folder) { FontRoot() = std::move(folder); }

// Each font is read at its first use and kept for the rest of the process, outside the
// machine: it is read-only data from the disk, not state of the PC.
const Glyph8x8& Font8x8(uint8_t cp866) {
    static const auto font = LoadBitmapFont<8>(Font8x8File);
    return (*font)[cp866];
}

const Glyph8x16& Font8x16(uint8_t cp866) {
    static const auto font = LoadBitmapFont<16>(Font8x16File);
    return (*font)[cp866];
}

const StrokeGlyph& StrokedFont(uint8_t cp866) {
    static const auto font = LoadStrokedFont();
    return (*font)[cp866];
}

}  // namespace pc
