// The emulated screen's picture scaled into a window's pixels. Where the window shows the
// picture at a whole multiple of its size, each window pixel takes the picture pixel under its
// centre. Between multiples the picture is enlarged to the next whole multiple by repeating
// pixels and then brought down smoothly (bilinear): within a picture pixel the colour is its
// own, and only a window pixel across the edge of two picture pixels mixes them. Smaller than
// the picture, each window pixel covers an area of picture pixels and takes the one that stands
// out most from what is around it, so a one-pixel line keeps every pixel and shows no gaps.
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

// One window pixel along an axis of an enlarged picture: the picture pixel it shows, the next
// one, and how much of the next it takes, in 256ths (0: none, the pixel is the first's alone).
struct Blend {
    int first = 0, second = 0;
    uint32_t weight = 0;
};

// The whole multiple a picture of picturePixels is enlarged to before it is brought down to
// windowPixels (no fewer than picturePixels).
inline int Multiple(int windowPixels, int picturePixels) { return (windowPixels + picturePixels - 1) / picturePixels; }

// Window pixel i's centre, sampled bilinearly from the picture enlarged by the multiple m: the
// point (i + 1/2) * m * picture / window - 1/2 in enlarged pixels, kept in whole numbers as
// num / den. Its whole part is an enlarged pixel, which repeats picture pixel whole / m.
inline std::vector<Blend> Blends(int windowPixels, int picturePixels) {
    std::vector<Blend> blends(static_cast<size_t>(windowPixels));
    const int64_t m = Multiple(windowPixels, picturePixels);
    const int64_t den = 2 * int64_t(windowPixels), last = picturePixels - 1;
    for (int64_t i = 0; i < windowPixels; ++i) {
        const int64_t num = (2 * i + 1) * m * picturePixels - windowPixels;
        if (num < 0) {
            blends[size_t(i)] = {0, 0, 0};  // before the first pixel's middle: the first's own
            continue;
        }
        const int64_t enlarged = num / den;
        const int first = int(std::min(last, enlarged / m)), second = int(std::min(last, (enlarged + 1) / m));
        const uint32_t weight = first == second ? 0 : uint32_t((num % den) * 256 / den);
        blends[size_t(i)] = {first, weight == 0 ? first : second, weight};
    }
    return blends;
}

// a and b mixed, taking weight 256ths of b: each of the four bytes on its own.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t odd = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t even = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return odd | even;
}

inline bool SameRows(const Image& a, const Image& b, int first, int end) {
    const size_t from = size_t(first) * size_t(a.width), to = size_t(end) * size_t(a.width);
    return std::equal(a.index.begin() + ptrdiff_t(from), a.index.begin() + ptrdiff_t(to),
                      b.index.begin() + ptrdiff_t(from));
}

}  // namespace scaling

// The 4:3 picture of a VGA monitor filling a room wide by high pixels, its height or its width:
// the window's, or what the page leaves its canvas (in device pixels, which need not be whole).
// The scaling is crisp at any size, so the picture is never left at a smaller whole multiple.
struct PixelSize {
    int w = 0, h = 0;
};
inline PixelSize FillingSize(double wide, double high) {
    const int roomWidth = int(std::floor(wide)), roomHeight = int(std::floor(high));
    const int height = std::min(roomHeight, roomWidth * 3 / 4);
    return {std::min(roomWidth, (height * 4 + 1) / 3), height};
}

// That picture in a window of the given size, centred.
inline PixelRect PictureRect(int windowWidth, int windowHeight) {
    const PixelSize size = FillingSize(windowWidth, windowHeight);
    return {(windowWidth - size.w) / 2, (windowHeight - size.h) / 2, size.w, size.h};
}

// The tables of one scaling, a picture's size into a window rectangle's, made once for each.
struct Scaling {
    int pictureWidth = 0, pictureHeight = 0, width = 0, height = 0;
    bool enlarged = false;  // both ways: blends; else covers
    std::vector<scaling::Cover> columns, rows;
    std::vector<scaling::Blend> blendColumns, blendRows;

    bool Fits(const Image& picture, PixelRect to) const {
        return picture.width == pictureWidth && picture.height == pictureHeight && to.w == width && to.h == height;
    }
};

inline Scaling ScalingFor(const Image& picture, PixelRect to) {
    Scaling s{
        picture.width, picture.height, to.w, to.h, to.w >= picture.width && to.h >= picture.height, {}, {}, {}, {}};
    if (s.enlarged) {
        s.blendColumns = scaling::Blends(to.w, picture.width);
        s.blendRows = scaling::Blends(to.h, picture.height);
    } else {
        s.columns = scaling::Covers(to.w, picture.width);
        s.rows = scaling::Covers(to.h, picture.height);
    }
    return s;
}

namespace scaling {

// Picture row k enlarged across, as colours: the last two made are kept, for the window rows
// that mix two picture rows go down the picture a row at a time.
class EnlargedRows {
public:
    EnlargedRows(const Image& picture, const uint32_t (&colours)[256], const std::vector<Blend>& columns)
        : picture_(picture), colours_(colours), columns_(columns) {
        for (std::vector<uint32_t>& row : rows_) row.resize(columns.size());
    }

    const uint32_t* Row(int k) {
        for (size_t i = 0; i < 2; ++i)
            if (made_[i] == k) return rows_[i].data();
        next_ = 1 - next_;
        made_[next_] = k;
        uint32_t* row = rows_[next_].data();
        const uint8_t* from = picture_.index.data() + size_t(k) * size_t(picture_.width);
        for (size_t x = 0; x < columns_.size(); ++x) {
            const Blend c = columns_[x];
            row[x] = c.weight == 0 ? colours_[from[c.first]]
                                   : Mix(colours_[from[c.first]], colours_[from[c.second]], c.weight);
        }
        return row;
    }

private:
    const Image& picture_;
    const uint32_t (&colours_)[256];
    const std::vector<Blend>& columns_;
    std::vector<uint32_t> rows_[2];
    int made_[2] = {-1, -1};
    size_t next_ = 1;
};

}  // namespace scaling

// Writes picture into the rectangle `to` of target, each palette entry as colours[entry], with
// the tables made for them. Given the picture shown before (of the same size), window rows that
// would come out the same are left as they are. Returns the rows written, as a part of `to` (of
// height 0 when none).
inline PixelRect ScalePicture(const Image& picture, const Image* previous, const uint32_t (&colours)[256],
                              PixelTarget target, PixelRect to, const Scaling& tables) {
    // Shrunk, a window pixel also depends on the ring of picture pixels around its area.
    const int ring = tables.enlarged ? 0 : 1;
    const bool comparable = previous && previous->width == picture.width && previous->height == picture.height &&
                            previous->index.size() == picture.index.size();
    scaling::EnlargedRows enlarged(picture, colours, tables.blendColumns);

    int first = to.h, last = -1;
    const uint32_t* copied = nullptr;  // the row just written, and what it covers
    scaling::Blend copiedRows{-1, -1, 0};
    for (int y = 0; y < to.h; ++y) {
        const scaling::Blend ys = tables.enlarged
                                      ? tables.blendRows[size_t(y)]
                                      : scaling::Blend{tables.rows[size_t(y)].first, tables.rows[size_t(y)].end - 1, 0};
        if (comparable && scaling::SameRows(picture, *previous, std::max(0, ys.first - ring),
                                            std::min(picture.height, ys.second + 1 + ring))) {
            copied = nullptr;
            continue;
        }
        auto* row = reinterpret_cast<uint32_t*>(target.pixels + ptrdiff_t(to.y + y) * target.pitch) + to.x;
        if (copied && copiedRows.first == ys.first && copiedRows.second == ys.second &&
            copiedRows.weight == ys.weight) {
            std::copy(copied, copied + to.w, row);
        } else if (tables.enlarged) {
            const uint32_t* upper = enlarged.Row(ys.first);
            if (ys.weight == 0) {
                std::copy(upper, upper + to.w, row);
            } else {
                const uint32_t* lower = enlarged.Row(ys.second);
                for (int x = 0; x < to.w; ++x) row[x] = scaling::Mix(upper[x], lower[x], ys.weight);
            }
        } else {
            const scaling::Cover cover{ys.first, ys.second + 1};
            const uint8_t* from = picture.index.data() + size_t(cover.first) * size_t(picture.width);
            for (int x = 0; x < to.w; ++x) {
                const scaling::Cover xs = tables.columns[size_t(x)];
                const bool single = xs.end - xs.first == 1 && cover.end - cover.first == 1;
                row[x] = colours[single ? from[xs.first] : scaling::StandingOut(picture, xs, cover)];
            }
        }
        copied = row;
        copiedRows = ys;
        first = std::min(first, y);
        last = y;
    }
    if (last < 0) return {to.x, to.y, to.w, 0};
    return {to.x, to.y + first, to.w, last - first + 1};
}

// The same with tables made for this one call.
inline PixelRect ScalePicture(const Image& picture, const Image* previous, const uint32_t (&colours)[256],
                              PixelTarget target, PixelRect to) {
    return ScalePicture(picture, previous, colours, target, to, ScalingFor(picture, to));
}

}  // namespace pc
