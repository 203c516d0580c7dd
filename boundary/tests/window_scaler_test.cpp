// The window's scaling of the picture, without a display: one-pixel lines and a circle keep
// every pixel and show no gaps in windows smaller than the picture; at a whole multiple each
// window pixel is the picture pixel under it, and between multiples no picture pixel is lost
// and only edges mix; the picture fills the window at 4:3; a repaint of changed rows comes out
// as a whole one would.
#include "boundary/frontends/window_scaler.h"

#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "boundary/frontends/window_magnifier.h"

namespace {

constexpr uint8_t Black = 0, Blue = 1, White = 15;

pc::Image Picture(int width, int height, uint8_t fill) {
    pc::Image p;
    p.width = width;
    p.height = height;
    p.index.assign(size_t(width) * size_t(height), fill);
    return p;
}

void Set(pc::Image& p, int x, int y, uint8_t c) { p.index[size_t(y) * size_t(p.width) + size_t(x)] = c; }

// A line of one-pixel steps, x or y moving by one at each.
void Line(pc::Image& p, int x0, int y0, int x1, int y1, uint8_t c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        Set(p, x0 + (x1 - x0) * i / std::max(steps, 1), y0 + (y1 - y0) * i / std::max(steps, 1), c);
}

// The circle of the midpoint method: eight-connected, one pixel wide.
void Circle(pc::Image& p, int cx, int cy, int r, uint8_t c) {
    for (int x = 0, y = r, d = 1 - r; x <= y; ++x) {
        for (auto [dx, dy] : {std::pair{x, y}, {y, x}})
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) Set(p, cx + sx * dx, cy + sy * dy, c);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
    }
}

// A window's pixels, each the palette entry itself.
struct Shown {
    int width, height;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct Entries {
    uint32_t of[256];
    Entries() { std::iota(std::begin(of), std::end(of), 0u); }
};
const Entries Identity;

Shown Scale(const pc::Image& p, int width, int height) {
    Shown s{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0xDEAD)};
    pc::ScalePicture(p, nullptr, Identity.of, {reinterpret_cast<uint8_t*>(s.pixels.data()), ptrdiff_t(width) * 4},
                     {0, 0, width, height});
    return s;
}

size_t Count(const std::vector<uint32_t>& pixels, uint32_t c) {
    return size_t(std::count(pixels.begin(), pixels.end(), c));
}
size_t Count(const std::vector<uint8_t>& pixels, uint8_t c) {
    return size_t(std::count(pixels.begin(), pixels.end(), c));
}

// The pixels of colour c reachable from (x, y) through neighbours of colour c (or, with
// other, through pixels of any colour but c); four or eight neighbours.
std::vector<bool> Reach(const Shown& s, int x, int y, uint32_t c, bool other, bool eight) {
    std::vector<bool> seen(s.pixels.size(), false);
    const auto fits = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < s.width && py < s.height && !seen[size_t(py * s.width + px)] &&
               (s.At(px, py) == c) != other;
    };
    std::deque<std::pair<int, int>> todo;
    if (fits(x, y)) todo.push_back({x, y}), seen[size_t(y * s.width + x)] = true;
    while (!todo.empty()) {
        const auto [px, py] = todo.front();
        todo.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && (eight || !(dx && dy)) && fits(px + dx, py + dy)) {
                    seen[size_t((py + dy) * s.width + px + dx)] = true;
                    todo.push_back({px + dx, py + dy});
                }
    }
    return seen;
}

// The pixels of colour c, and whether they hang together as one eight-connected piece.
bool OnePiece(const Shown& s, uint32_t c) {
    const auto first = std::find(s.pixels.begin(), s.pixels.end(), c);
    if (first == s.pixels.end()) return false;
    const int at = int(first - s.pixels.begin());
    const std::vector<bool> piece = Reach(s, at % s.width, at / s.width, c, false, true);
    return size_t(std::count(piece.begin(), piece.end(), true)) == Count(s.pixels, c);
}

struct Size {
    int width, height;
};

void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }

struct ShrunkWindow : ::testing::TestWithParam<Size> {
    int w = GetParam().width, h = GetParam().height;
};

// Lines on black and through a blue fill, as the tracers and the seed fill draw them.
TEST_P(ShrunkWindow, KeepsOnePixelLinesWholeAndThin) {
    struct Case {
        int x0, y0, x1, y1;
    };
    for (uint8_t ground : {Black, Blue})
        for (Case c : {Case{20, 100, 620, 100}, Case{300, 10, 300, 470}, Case{10, 20, 630, 330}, Case{40, 470, 400, 5},
                       Case{100, 300, 300, 299}}) {
            SCOPED_TRACE(::testing::Message()
                         << "line " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " on " << int(ground));
            pc::Image p = Picture(640, 480, ground);
            Line(p, c.x0, c.y0, c.x1, c.y1, White);
            const Shown s = Scale(p, w, h);
            EXPECT_TRUE(OnePiece(s, White)) << "the line has gaps";
            // Every picture pixel falls to one window pixel: the line is no thicker than it was.
            EXPECT_LE(Count(s.pixels, White), Count(p.index, White));
            // Its ends are still where they were, to a window pixel.
            int left = w, right = -1, top = h, bottom = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (s.At(x, y) == White)
                        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                        bottom = std::max(bottom, y);
            EXPECT_NEAR(left, std::min(c.x0, c.x1) * w / 640, 1);
            EXPECT_NEAR(right, std::max(c.x0, c.x1) * w / 640, 1);
            EXPECT_NEAR(top, std::min(c.y0, c.y1) * h / 480, 1);
            EXPECT_NEAR(bottom, std::max(c.y0, c.y1) * h / 480, 1);
            EXPECT_EQ(Count(s.pixels, White) + Count(s.pixels, ground), s.pixels.size());
        }
}

// The seed fill's circle: a hole of black in a blue fill, ringed by a white line that must
// stay closed.
TEST_P(ShrunkWindow, KeepsACircleInAFillClosed) {
    pc::Image p = Picture(640, 480, Blue);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x - 200) * (x - 200) + (y - 100) * (y - 100) < 30 * 30) Set(p, x, y, Black);
    Circle(p, 200, 100, 30, White);
    const Shown s = Scale(p, w, h);
    EXPECT_TRUE(OnePiece(s, White));
    // From the middle of the hole, nothing but the ring: the outside is not reached.
    const std::vector<bool> inside = Reach(s, 200 * w / 640, 100 * h / 480, White, true, false);
    EXPECT_GT(std::count(inside.begin(), inside.end(), true), 0);
    EXPECT_FALSE(inside[0]) << "the ring has a gap";
    for (size_t i = 0; i < inside.size(); ++i)
        if (inside[i]) {
            EXPECT_EQ(s.pixels[i], Black) << "window pixel " << i % size_t(w) << "," << i / size_t(w);
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrunkWindow,
                         ::testing::Values(Size{636, 477}, Size{600, 450}, Size{560, 420}, Size{480, 360},
                                           Size{400, 300}, Size{320, 240}, Size{256, 192}));

// The text screen's 640x400 shrunk across and stretched down, as in a 600x450 window.
TEST(ScalerText, ShrinksOneWayAndStretchesTheOther) {
    pc::Image p = Picture(640, 400, Black);
    Line(p, 0, 200, 639, 201, 7);
    Line(p, 321, 0, 321, 399, 7);
    const Shown s = Scale(p, 600, 450);
    EXPECT_TRUE(OnePiece(s, 7));
    for (int x = 0; x < 600; ++x) EXPECT_TRUE(s.At(x, 225) == 7 || s.At(x, 226) == 7) << x;
    for (int y = 0; y < 450; ++y)
        EXPECT_TRUE(s.At(299, y) == 7 || s.At(300, y) == 7 || s.At(301, y) == 7 || s.At(302, y) == 7) << y;
}

// At a whole multiple of the picture's size: the picture pixel under each window pixel's centre.
TEST(ScalerAtWholeMultiples, IsNearestNeighbour) {
    pc::Image p = Picture(320, 200, 0);
    for (size_t i = 0; i < p.index.size(); ++i) p.index[i] = uint8_t(i * 7 % 251);
    for (Size size : {Size{320, 200}, Size{640, 400}, Size{960, 600}, Size{1280, 800}, Size{640, 200}}) {
        const Shown s = Scale(p, size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(s.At(x, y), p.index[size_t((2 * y + 1) * 200 / (2 * size.height)) * 320 +
                                              size_t((2 * x + 1) * 320 / (2 * size.width))])
                    << size.width << "x" << size.height << " at " << x << "," << y;
    }
}

// Each of the eight colours of full channels, as 0x00RRGGBB.
uint32_t Corner(uint8_t entry) {
    return (entry & 4 ? 0xFF0000u : 0) | (entry & 2 ? 0x00FF00u : 0) | (entry & 1 ? 0x0000FFu : 0);
}

// What a mixed pixel is nearest to among those colours: each channel to 0 or 255.
uint32_t NearestCorner(uint32_t c) {
    uint32_t corner = 0;
    for (int shift : {0, 8, 16})
        if ((c >> shift & 0xFF) >= 128) corner |= 0xFFu << shift;
    return corner;
}

// Between multiples every picture pixel still shows: the window pixel under its centre is
// nearest its colour, along each way at every size (there it takes more than half of the
// pixel) and both ways together from 1.4 times up; only a window pixel across an edge mixes,
// one at most along each way.
TEST(ScalerBetweenMultiples, LosesNoPixelAndSoftensEdgesByOnePixelAtMost) {
    struct Pattern {
        int across, down;  // entry (across * x + down * y) % 8: no two neighbours alike
        bool bothWays;
    };
    uint32_t colours[256] = {};
    for (int e = 0; e < 8; ++e) colours[e] = Corner(uint8_t(e));
    for (Size size : {Size{1024, 768}, Size{933, 700}, Size{700, 525}, Size{644, 483}, Size{1270, 953}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        for (Pattern pattern : {Pattern{1, 0, false}, Pattern{0, 1, false}, Pattern{1, 3, true}}) {
            if (pattern.bothWays && size.width < 640 * 14 / 10) continue;
            pc::Image p = Picture(640, 480, 0);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) Set(p, x, y, uint8_t((pattern.across * x + pattern.down * y) % 8));
            std::vector<uint32_t> shown(size_t(size.width) * size_t(size.height));
            pc::ScalePicture(p, nullptr, colours, {reinterpret_cast<uint8_t*>(shown.data()), ptrdiff_t(size.width) * 4},
                             {0, 0, size.width, size.height});
            int lost = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const int wx = (2 * x + 1) * size.width / 1280, wy = (2 * y + 1) * size.height / 960;
                    const uint32_t got = NearestCorner(shown[size_t(wy) * size_t(size.width) + size_t(wx)]);
                    if (got != colours[p.index[size_t(y) * 640 + size_t(x)]] && ++lost <= 5)
                        ADD_FAILURE() << "pattern " << pattern.across << "," << pattern.down << ": picture pixel " << x
                                      << "," << y << " is lost at " << wx << "," << wy;
                }
        }
        for (const auto& [windowPixels, picturePixels] : {std::pair{size.width, 640}, {size.height, 480}}) {
            const std::vector<pc::scaling::Blend> blends = pc::scaling::Blends(windowPixels, picturePixels);
            for (size_t i = 0; i < blends.size(); ++i) {
                const pc::scaling::Blend b = blends[i];
                EXPECT_TRUE(b.weight == 0 ? b.second == b.first : b.second == b.first + 1) << i;
                if (i == 0) continue;
                EXPECT_FALSE(b.weight > 0 && blends[i - 1].weight > 0 && blends[i - 1].first == b.first) << i;
                EXPECT_GE(b.first, blends[i - 1].first) << i;
            }
            EXPECT_EQ(blends.back().first, picturePixels - 1);
        }
    }
}

// The magnifier reads out, under each window pixel between multiples, the picture pixel that the
// window pixel takes most of.
TEST(ScalerBetweenMultiples, MixesMostOfThePixelTheMagnifierReadsOut) {
    for (Size size : {Size{1024, 768}, Size{933, 700}, Size{700, 525}}) {
        for (Size picture : {Size{640, 480}, Size{320, 200}, Size{640, 400}}) {
            const pc::PixelRect shown = pc::PictureRect(size.width, size.height);
            const pc::Image p = Picture(picture.width, picture.height, 0);
            const std::vector<pc::scaling::Blend> columns = pc::scaling::Blends(shown.w, picture.width);
            const std::vector<pc::scaling::Blend> rows = pc::scaling::Blends(shown.h, picture.height);
            const auto most = [](pc::scaling::Blend b) { return b.weight < 128 ? b.first : b.second; };
            // Each way on its own: along the top row, and down the left column.
            for (int x = 0; x < shown.w; ++x) {
                const std::optional<pc::lens::Point> read = pc::lens::PicturePixelAt(p, shown, {shown.x + x, shown.y});
                ASSERT_TRUE(read);
                ASSERT_EQ(read->x, most(columns[size_t(x)])) << size.width << "x" << size.height << " at " << x;
            }
            for (int y = 0; y < shown.h; ++y) {
                const std::optional<pc::lens::Point> read = pc::lens::PicturePixelAt(p, shown, {shown.x, shown.y + y});
                ASSERT_TRUE(read);
                ASSERT_EQ(read->y, most(rows[size_t(y)])) << size.width << "x" << size.height << " at " << y;
            }
        }
    }
}

// A repaint given the picture shown before writes only rows that change, and the window then
// shows what a whole repaint would: a pixel's change reaches the rows of its neighbours.
TEST(ScalerRepaint, OfChangedRowsEqualsAWholeOne) {
    for (Size size : {Size{600, 450}, Size{400, 300}, Size{640, 480}, Size{1280, 960}}) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        pc::Image before = Picture(640, 480, Blue);
        Line(before, 0, 0, 639, 479, White);
        pc::Image after = before;
        Set(after, 300, 200, White);
        Set(after, 301, 200, Black);
        Shown shown = Scale(before, size.width, size.height);
        const pc::PixelRect rows = pc::ScalePicture(after, &before, Identity.of,
                                                    {reinterpret_cast<uint8_t*>(shown.pixels.data()), size.width * 4},
                                                    {0, 0, size.width, size.height});
        EXPECT_EQ(shown.pixels, Scale(after, size.width, size.height).pixels);
        EXPECT_GT(rows.h, 0);
        EXPECT_LE(rows.h, 4 * size.height / 480 + 2);

        const pc::PixelRect none = pc::ScalePicture(after, &after, Identity.of,
                                                    {reinterpret_cast<uint8_t*>(shown.pixels.data()), size.width * 4},
                                                    {0, 0, size.width, size.height});
        EXPECT_EQ(none.h, 0);
    }
}

// Where the picture lands: 4:3, filling the window's height or width, centred; the multiple it
// is enlarged to before it is brought down to that size.
TEST(ScalerPictureRect, Fills4To3AndEnlargesToTheNextWholeMultiple) {
    struct Case {
        int w, h;
        pc::PixelRect expected;
        int multipleOf640x480;
    };
    for (Case c : {Case{1280, 960, {0, 0, 1280, 960}, 2}, Case{1024, 768, {0, 0, 1024, 768}, 2},
                   Case{1000, 700, {33, 0, 933, 700}, 2}, Case{700, 600, {0, 37, 700, 525}, 2},
                   Case{600, 700, {0, 125, 600, 450}, 1}, Case{1400, 960, {60, 0, 1280, 960}, 2},
                   Case{1920, 1080, {240, 0, 1440, 1080}, 3}, Case{640, 480, {0, 0, 640, 480}, 1},
                   Case{333, 250, {0, 0, 332, 249}, 1}}) {
        const pc::PixelRect r = pc::PictureRect(c.w, c.h);
        EXPECT_EQ(std::vector({r.x, r.y, r.w, r.h}),
                  std::vector({c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << c.w << "x" << c.h;
        if (r.w >= 640) {
            EXPECT_EQ(pc::scaling::Multiple(r.w, 640), c.multipleOf640x480) << c.w << "x" << c.h;
            EXPECT_EQ(pc::scaling::Multiple(r.h, 480), c.multipleOf640x480) << c.w << "x" << c.h;
        }
    }
}

// The page asks in device pixels, which need not be whole: the room is cut to whole pixels
// before the fill, and the picture never leaves it.
TEST(ScalerFillingSize, CutsAFractionalRoomToWholePixelsFirst) {
    struct Case {
        double wide, high;
        int w, h;
    };
    for (Case c : {Case{639.9, 600, 639, 479}, Case{1300.5, 975.75, 1300, 975}, Case{2000, 480.6, 640, 480},
                   Case{961.5, 2000, 960, 720}, Case{1024, 768, 1024, 768}, Case{1170, 2532, 1169, 877}}) {
        const pc::PixelSize size = pc::FillingSize(c.wide, c.high);
        EXPECT_EQ(size.w, c.w) << c.wide << "x" << c.high;
        EXPECT_EQ(size.h, c.h) << c.wide << "x" << c.high;
    }
}

}  // namespace
