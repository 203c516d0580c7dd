// The emulated screen's picture scaled into a window's pixels. Where the window shows the
// picture at its own size or larger, each window pixel takes the picture pixel under its centre.
// Smaller, each window pixel covers an area of picture pixels and takes the one that stands out
// most from what is around it, so a one-pixel line keeps every pixel and shows no gaps.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "boundary/pc/screen.h"

namespace pc {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A window's memory: 32-bit pixels, rows `pitch` bytes apart.
struct PixelTarget {
    uint8_t* pixels;
    ptrdiff_t pitch;
};

namespace scaling {

// The picture pixels [first, end) along one axis that a window pixel covers. Magnified, that is
// the one pixel under the window pixel's centre; shrunk, the pixels from its left (or top) edge
// up to the next window pixel's, so that every picture pixel falls to exactly one window pixel.
struct Cover {
    int first = 0, end = 0;
};

inline std::vector<Cover> Covers(int windowPixels, int picturePixels) {
    std::vector<Cover> covers(static_cast<size_t>(windowPixels));
    const int64_t n = windowPixels, size = picturePixels;
    for (int64_t i = 0; i < n; ++i) {
        if (n >= size) {
            const int centre = int((2 * i + 1) * size / (2 * n));
            covers[size_t(i)] = {centre, centre + 1};
        } else {
            covers[size_t(i)] = {int(i * size / n), int((i + 1) * size / n)};
        }
    }
    return covers;
}

// The entry that stands out most in the area xs by ys: of the entries in it, the one least
// often found in the area and the ring of pixels around it. A line through a fill is rarer than
// the fill, a dot rarer than the background. Ties go to an entry other than 0 (the background),
// then to the first one met.
inline uint8_t StandingOut(const Image& p, Cover xs, Cover ys) {
    const auto at = [&p](int x, int y) { return p.index[size_t(y) * size_t(p.width) + size_t(x)]; };
    struct Count {
        uint8_t entry;
        int seen;
    };
    // The area's entries, in the order met; it is never empty.
    Count counts[256];
    counts[0] = {at(xs.first, ys.first), 0};
    int distinct = 1;
    for (int y = ys.first; y < ys.end; ++y)
        for (int x = xs.first; x < xs.end; ++x)
            if (std::none_of(counts, counts + distinct, [e = at(x, y)](Count c) { return c.entry == e; }))
                counts[distinct++] = {at(x, y), 0};
    if (distinct == 1) return counts[0].entry;

    for (int y = std::max(0, ys.first - 1); y < std::min(p.height, ys.end + 1); ++y)
        for (int x = std::max(0, xs.first - 1); x < std::min(p.width, xs.end + 1); ++x)
            for (Count* c = counts; c < counts + distinct; ++c)
                if (c->entry == at(x, y)) ++c->seen;
    const auto rarer = [](Count a, Count b) {
        if (a.seen != b.seen) return a.seen < b.seen;
        return a.entry != 0 && b.entry == 0;
    };
    return std::min_element(counts, counts + distinct, rarer)->entry;
}

inline bool SameRows(const Image& a, const Image& b, int first, int end) {
    const size_t from = size_t(first) * size_t(a.width), to = size_t(end) * size_t(a.width);
    return std::equal(a.index.begin() + ptrdiff_t(from), a.index.begin() + ptrdiff_t(to),
                      b.index.begin() + ptrdiff_t(from));
}

}  // namespace scaling

// The width of the 4:3 picture of a VGA monitor in a room wide by high pixels (the window's,
// or what the page leaves the canvas): as wide as a whole multiple of the picture's width where
// the room allows, and a multiple of 4 so that its height is whole.
inline int FitWidth(double wide, double high, int pictureWidth) {
    int width = int(std::floor(std::min(wide, high * 4 / 3)));
    if (pictureWidth > 0 && width >= pictureWidth) width = width / pictureWidth * pictureWidth;
    width -= width % 4;
    return width;
}

// That picture in a window of the given size, centred.
inline PixelRect PictureRect(int windowWidth, int windowHeight, int pictureWidth) {
    const int width = FitWidth(windowWidth, windowHeight, pictureWidth);
    const int height = width * 3 / 4;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

// Writes picture into the rectangle `to` of target, each palette entry as colours[entry].
// Given the picture shown before (of the same size), window rows that would come out the same
// are left as they are. Returns the rows written, as a part of `to` (of height 0 when none).
inline PixelRect ScalePicture(const Image& picture, const Image* previous, const uint32_t (&colours)[256],
                              PixelTarget target, PixelRect to) {
    const std::vector<scaling::Cover> columns = scaling::Covers(to.w, picture.width);
    const std::vector<scaling::Cover> rows = scaling::Covers(to.h, picture.height);
    // Shrunk, a window pixel also depends on the ring of picture pixels around its area.
    const int ring = to.w < picture.width || to.h < picture.height ? 1 : 0;
    const bool comparable = previous && previous->width == picture.width && previous->height == picture.height &&
                            previous->index.size() == picture.index.size();

    int first = to.h, last = -1;
    const uint32_t* copied = nullptr;  // the row just written, and what it covers
    scaling::Cover copiedCover{-1, -1};
    for (int y = 0; y < to.h; ++y) {
        const scaling::Cover ys = rows[size_t(y)];
        if (comparable && scaling::SameRows(picture, *previous, std::max(0, ys.first - ring),
                                            std::min(picture.height, ys.end + ring))) {
            copied = nullptr;
            continue;
        }
        auto* row = reinterpret_cast<uint32_t*>(target.pixels + ptrdiff_t(to.y + y) * target.pitch) + to.x;
        if (copied && copiedCover.first == ys.first && copiedCover.end == ys.end) {
            std::copy(copied, copied + to.w, row);
        } else {
            const uint8_t* from = picture.index.data() + size_t(ys.first) * size_t(picture.width);
            for (int x = 0; x < to.w; ++x) {
                const scaling::Cover xs = columns[size_t(x)];
                const bool single = xs.end - xs.first == 1 && ys.end - ys.first == 1;
                row[x] = colours[single ? from[xs.first] : scaling::StandingOut(picture, xs, ys)];
            }
        }
        copied = row;
        copiedCover = ys;
        first = std::min(first, y);
        last = y;
    }
    if (last < 0) return {to.x, to.y, to.w, 0};
    return {to.x, to.y + first, to.w, last - first + 1};
}

}  // namespace pc
