// The inspector's band under the window's picture: the notes in the 8x16 font, the newest last
// and the one in force highlighted, and the outline the view draws round the pixel of the last
// step, on the display pixels just outside it. Drawn from the inspector's lines alone; the
// emulated screen never sees them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boundary/frontends/window_magnifier.h"
#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/fonts.h"
#include "boundary/pc/text.h"

namespace pc::band {

constexpr int Lines = 7;  // five notes, "no note in force" and the last step
constexpr int LineHeight = 16;
constexpr int Margin = 4;
constexpr int Height = Lines * LineHeight + 2 * Margin;
constexpr size_t Indent = 4;  // of the rows a wrapped note goes on in

constexpr uint32_t Ink = 0xAAAAAA;
constexpr uint32_t Paper = 0x000000;
constexpr uint32_t CurrentInk = 0xFFFF55;
constexpr uint32_t CurrentPaper = 0x0000AA;
constexpr uint32_t Outline = 0xFFFF55;

// What the view shows beside the picture: the inspector's lines, which of them is the note in
// force (-1: none), and the pixel of the last step.
struct View {
    std::vector<std::string> lines;
    int current = -1;
    std::optional<lens::Point> pixel;
};

// The band as 0xRRGGBB pixels, width by Height, row by row.
struct Picture {
    int width = 0;
    std::vector<uint32_t> rgb;
};

// The room the picture fills in a window with the band under it.
inline PixelRect PictureRoom(int windowWidth, int windowHeight, bool withBand) {
    return PictureRect(windowWidth, withBand ? std::max(0, windowHeight - Height) : windowHeight);
}

// The display pixels [from, to) that show picture pixel at of size picture in shown.
inline std::pair<int, int> Span(int at, int picture, int shownAt, int shown) {
    const int64_t from = int64_t(at) * shown / picture, to = (int64_t(at + 1) * shown + picture - 1) / picture;
    return {shownAt + int(from), shownAt + int(std::max(to, from + 1))};
}

// The frame round picture pixel at: a rectangle one display pixel outside the pixel's own.
inline PixelRect OutlineAround(const Image& p, PixelRect shown, lens::Point at) {
    const auto [left, right] = Span(at.x, p.width, shown.x, shown.w);
    const auto [top, bottom] = Span(at.y, p.height, shown.y, shown.h);
    return {left - 1, top - 1, right - left + 2, bottom - top + 2};
}

namespace detail {

inline void Write(Picture& band, const std::string& cp866, int y, uint32_t ink) {
    int x = Margin;
    for (size_t i = 0; i < cp866.size() && x + 8 <= band.width; ++i, x += 8) {
        const Glyph8x16& glyph = Font8x16(uint8_t(cp866[i]));
        for (int row = 0; row < LineHeight; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[size_t(row)] & (0x80 >> col))
                    band.rgb[size_t(y + row) * size_t(band.width) + size_t(x + col)] = ink;
    }
}

// A line of the band as written: its text and whether it belongs to the note in force.
struct Row {
    std::string text;
    bool current = false;
};

// The line cut at blanks into rows of at most columns characters, the rows after the first
// indented; a word longer than a row is cut where the row ends.
inline std::vector<std::string> Wrapped(const std::string& line, size_t columns) {
    std::vector<std::string> rows;
    std::string rest = line;
    while (columns > Indent && rest.size() > columns - (rows.empty() ? 0 : Indent)) {
        const size_t room = columns - (rows.empty() ? 0 : Indent);
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0) cut = room;
        rows.push_back((rows.empty() ? "" : std::string(Indent, ' ')) + rest.substr(0, cut));
        rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
    }
    rows.push_back((rows.empty() ? "" : std::string(Indent, ' ')) + rest);
    return rows;
}

}  // namespace detail

// The rows of the band: the note in force wrapped whole, every other line on one row; the last
// Lines of them, the newest at the bottom.
inline std::vector<detail::Row> Rows(const View& view, int width) {
    const size_t columns = size_t(std::max(0, width - 2 * Margin) / 8);
    std::vector<detail::Row> rows;
    for (size_t i = 0; i < view.lines.size(); ++i) {
        if (int(i) != view.current) {
            rows.push_back({view.lines[i], false});
            continue;
        }
        for (std::string& r : detail::Wrapped(view.lines[i], columns)) rows.push_back({std::move(r), true});
    }
    if (rows.size() > Lines) rows.erase(rows.begin(), rows.end() - Lines);
    return rows;
}

// The band for a window width wide.
inline Picture Draw(const View& view, int width) {
    Picture band{std::max(0, width), {}};
    band.rgb.assign(size_t(band.width) * Height, Paper);
    const std::vector<detail::Row> rows = Rows(view, band.width);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int y = Margin + int(i) * LineHeight;
        if (rows[i].current)
            std::fill_n(band.rgb.begin() + ptrdiff_t(y) * band.width, ptrdiff_t(LineHeight) * band.width, CurrentPaper);
        detail::Write(band, ToCp866(rows[i].text), y, rows[i].current ? CurrentInk : Ink);
    }
    return band;
}

}  // namespace pc::band
