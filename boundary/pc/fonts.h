// The bitmap and stroked fonts, read at run time from Debian's font packages
// (console-setup-linux, hershey-fonts-data). Glyphs are indexed by code page 866 byte. The PC
// draws with them; reading the package files is a file format's (boundary/formats/fonts.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// A bitmap glyph: one byte per row, the top bit the leftmost pixel.
using Glyph8x8 = std::array<uint8_t, 8>;
using Glyph8x16 = std::array<uint8_t, 16>;

const Glyph8x8& Font8x8(uint8_t cp866);
const Glyph8x16& Font8x16(uint8_t cp866);

// A stroked glyph: pen strokes in font units, y downward from the top of a capital (0) to the
// baseline (21), and the advance width. Used by the graphics device's font 8.
struct StrokePoint {
    int8_t x, y;
};
struct StrokeGlyph {
    std::vector<std::vector<StrokePoint>> strokes;
    int advance = 0;
};
const StrokeGlyph& StrokedFont(uint8_t cp866);

// Thrown when a font file cannot be read; the runner reports it and ends the program.
struct FontMissing {
    std::string what;
};

// For tests: the folder the font packages' consolefonts/ and hershey-fonts/ are looked for in
// (ending in '/'; Debian's /usr/share/ unless set), taken by each font not yet read.
void SetFontRoot(std::string folder);

}  // namespace pc
