// The magnifier: a lens by the mouse pointer over the picture the window shows. It enlarges the
// picture pixels around the one under the pointer, with a grid between them, and reads out that
// pixel's coordinates, palette entry and colour. It is drawn from the picture alone and changes
// nothing of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/fonts.h"
#include "boundary/pc/screen.h"

namespace pc::lens {

constexpr int Columns = 32;  // picture pixels across the lens
constexpr int Rows = 24;     // and down it
constexpr int Zoom = 8;      // window pixels per picture pixel, the grid line included
constexpr int Margin = 4;    // around the readout's lines
constexpr int LineHeight = 10;
constexpr int Width = Columns * Zoom + 1;
constexpr int GridHeight = Rows * Zoom + 1;
constexpr int Height = GridHeight + 2 * Margin + 2 * LineHeight - 2;
constexpr int Gap = 16;  // between the pointer and the lens

constexpr uint32_t Grid = 0x606060;
constexpr uint32_t Marker = 0xFFFFFF;    // the frame of the pixel under the pointer
constexpr uint32_t LastStep = 0xFFFF55;  // the frame of the pixel of the last step
constexpr uint32_t Outside = 0x202020;   // where the lens reaches past the picture's edge
constexpr uint32_t Ink = 0xFFFFFF;
constexpr uint32_t Paper = 0x000000;

struct Point {
    int x = 0, y = 0;
};

// One picture pixel: where it is, its palette entry and the colour the entry shows.
struct Readout {
    int x = 0, y = 0;
    uint8_t entry = 0;
    Rgb8 colour;
};

// The lens as 0xRRGGBB pixels, Width by Height, row by row.
struct Picture {
    std::vector<uint32_t> rgb;
};

// A lens and where its top left corner goes in the window.
struct Placed {
    Picture picture;
    Point at;
};

inline uint32_t Packed(Rgb8 c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

inline bool Inside(const Image& p, int x, int y) { return x >= 0 && y >= 0 && x < p.width && y < p.height; }

inline std::optional<Readout> ReadoutAt(const Image& p, int x, int y) {
    if (!Inside(p, x, y)) return std::nullopt;
    const uint8_t entry = p.index[size_t(y) * size_t(p.width) + size_t(x)];
    return Readout{x, y, entry, entry < p.palette.size() ? p.palette[entry] : Rgb8{}};
}

// The readout's two lines: where the pixel is with its entry, then its colour.
inline std::string WhereLine(const Readout& r) {
    return std::string("(") + std::to_string(r.x) + ", " + std::to_string(r.y) + ") entry " + std::to_string(r.entry);
}
inline std::string ColourLine(const Readout& r) {
    return "rgb (" + std::to_string(r.colour.r) + ", " + std::to_string(r.colour.g) + ", " +
           std::to_string(r.colour.b) + ")";
}
inline std::string Text(const Readout& r) { return WhereLine(r) + " " + ColourLine(r); }

// The picture pixel a window pixel shows, as the scaler chose it; nullopt off the picture.
inline std::optional<Point> PicturePixelAt(const Image& p, PixelRect shown, Point window) {
    const int x = window.x - shown.x, y = window.y - shown.y;
    if (x < 0 || y < 0 || x >= shown.w || y >= shown.h) return std::nullopt;
    return Point{scaling::Covers(shown.w, p.width)[size_t(x)].first,
                 scaling::Covers(shown.h, p.height)[size_t(y)].first};
}

// Where the lens goes: below and right of the pointer, or on the other side where the window
// has no room there, and inside the window as far as it fits.
inline Point Place(int windowWidth, int windowHeight, Point pointer) {
    const auto along = [](int at, int size, int room) {
        int from = at + Gap;
        if (from + size > room) from = at - Gap - size;
        return std::max(0, std::min(from, room - size));
    };
    return {along(pointer.x, Width, windowWidth), along(pointer.y, Height, windowHeight)};
}

namespace detail {

inline void Fill(Picture& lens, int x, int y, int w, int h, uint32_t colour) {
    for (int row = y; row < y + h; ++row) std::fill_n(lens.rgb.begin() + ptrdiff_t(row) * Width + x, w, colour);
}

inline void Write(Picture& lens, const std::string& text, int x, int y) {
    for (size_t i = 0; i < text.size() && x + 8 <= Width; ++i, x += 8) {
        const Glyph8x8& glyph = Font8x8(uint8_t(text[i]));
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[size_t(row)] & (0x80 >> col)) lens.rgb[size_t(y + row) * Width + size_t(x + col)] = Ink;
    }
}

// The frame of one cell: the grid lines around it.
inline void Frame(Picture& lens, int column, int row, uint32_t colour) {
    const int x = column * Zoom, y = row * Zoom;
    Fill(lens, x, y, Zoom + 1, 1, colour);
    Fill(lens, x, y + Zoom, Zoom + 1, 1, colour);
    Fill(lens, x, y, 1, Zoom + 1, colour);
    Fill(lens, x + Zoom, y, 1, Zoom + 1, colour);
}

}  // namespace detail

// The lens around picture pixel at: the pixel itself in the cell right and below the middle,
// framed; the readout of it underneath. The pixel of the last step, when given and in the lens,
// is framed too.
inline Picture Draw(const Image& p, Point at, std::optional<Point> lastStep = std::nullopt) {
    Picture lens{std::vector<uint32_t>(size_t(Width) * Height, Paper)};
    detail::Fill(lens, 0, 0, Width, GridHeight, Grid);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const std::optional<Readout> r = ReadoutAt(p, at.x - Columns / 2 + column, at.y - Rows / 2 + row);
            detail::Fill(lens, column * Zoom + 1, row * Zoom + 1, Zoom - 1, Zoom - 1, r ? Packed(r->colour) : Outside);
        }
    detail::Frame(lens, Columns / 2, Rows / 2, Marker);
    if (lastStep) {
        const int column = lastStep->x - at.x + Columns / 2, row = lastStep->y - at.y + Rows / 2;
        if (column >= 0 && row >= 0 && column < Columns && row < Rows) detail::Frame(lens, column, row, LastStep);
    }
    if (const std::optional<Readout> r = ReadoutAt(p, at.x, at.y)) {
        detail::Write(lens, WhereLine(*r), Margin, GridHeight + Margin);
        detail::Write(lens, ColourLine(*r), Margin, GridHeight + Margin + LineHeight);
    }
    return lens;
}

}  // namespace pc::lens
