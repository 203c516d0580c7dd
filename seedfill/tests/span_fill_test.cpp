// The span fill against a screen in memory: the order of its lines against the textbook's plain
// recursion (ReferenceFill), and regions whose recursion would be deeper than any stack.
#include "seedfill/span_fill.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "seedfill/reference_fill.h"
#include "seedfill/tests/painted.h"

namespace {

using seedfill::test::Painted;

constexpr uint16_t Border = 15;
constexpr uint16_t Fill = 1;

// A screen in memory that paints lines in the fill colour and keeps them in order. Outside its
// picture every pixel is border, so a faulty fill cannot run off.
class Grid : public seedfill::Surface {
public:
    Grid(int width, int height) : width_(width), height_(height), pixels_(size_t(width * height)) {}

    // Rows of text: '#' border, 'o' already filled, anything else unfilled.
    static Grid FromRows(const std::vector<std::string>& rows) {
        Grid g(int(rows[0].size()), int(rows.size()));
        for (int y = 0; y < g.height_; ++y)
            for (int x = 0; x < g.width_; ++x) {
                const char c = rows[size_t(y)][size_t(x)];
                g.Set(x, y, c == '#' ? Border : c == 'o' ? Fill : 0);
            }
        return g;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint16_t At(int x, int y) const { return pixels_[size_t(y * width_ + x)]; }
    void Set(int x, int y, uint16_t c) { pixels_[size_t(y * width_ + x)] = c; }
    const std::vector<Painted>& Runs() const { return runs_; }

    uint16_t GetPixel(int16_t x, int16_t y) override {
        ++reads;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return Border;
        return At(x, y);
    }
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override {
        runs_.push_back({x1, y1, x2, y2});
        EXPECT_EQ(y1, y2) << "the fill draws rows only";
        for (int x = x1; x <= x2; ++x) {
            EXPECT_NE(At(x, y1), Border) << "painted over the border at " << x << "," << y1;
            Set(x, y1, Fill);
        }
    }

    long reads = 0;

private:
    int width_, height_;
    std::vector<uint16_t> pixels_;
    std::vector<Painted> runs_;
};

TEST(SeedfillSpanFill, PaintsTheSeedRowThenAheadThenBack) {
    Grid g = Grid::FromRows({
        "######",
        "#....#",
        "#....#",
        "#....#",
        "######",
    });
    seedfill::SpanFill(g, Border, Fill).SeedFill(2, 2);
    const std::vector<Painted> expected = {{1, 2, 4, 2}, {1, 3, 4, 3}, {1, 1, 4, 1}};
    EXPECT_EQ(g.Runs(), expected);
}

TEST(SeedfillSpanFill, ReturnsTheRightEndOfItsSpan) {
    Grid g = Grid::FromRows({
        "##########",
        "#...#....#",
        "##########",
    });
    EXPECT_EQ(seedfill::SpanFill(g, Border, Fill).FillSpan(6, 1, 1, 6, 6), 8);
    EXPECT_EQ(g.At(3, 1), 0) << "the run beyond the border stays unfilled";
}

// Regions where the order of the scans, the skip past a returned end and the untested right
// column of a back scan all show; 'o' is fill colour already on the screen, which stops too.
struct Region {
    const char* name;
    std::vector<std::string> rows;
    int seedX, seedY;
};
void PrintTo(const Region& c, std::ostream* os) { *os << c.name; }

const Region Regions[] = {
    {"u_turns",
     {"##############", "#............#", "#.##########.#", "#.#........#.#", "#.#.######.#.#", "#.#.#....#.#.#",
      "#...#.##.#...#", "#####.##.#####", "#............#", "##############"},
     6,
     8},
    {"comb_from_below",
     {"#############", "#.#.#.#.#.#.#", "#.#.#.#.#.#.#", "#...........#", "#.#.#.#.#.#.#", "#############"},
     1,
     3},
    {"notch_and_hole",
     {"################", "#..............#", "#....####......#", "#...#....#.....#", "#...#....#.....#",
      "#....####......#", "#..............#", "#.....####.....#", "#.....#..#.....#", "################"},
     12,
     2},
    {"fill_colour_stops",
     {"############", "#....o.....#", "#....o.....#", "#ooooo.....#", "#..........#", "############"},
     8,
     4},
    {"back_scan_right_of_parent",
     {"###########", "#.........#", "#.#######.#", "#.#.....#.#", "###.....###", "#.........#", "###########"},
     5,
     3},
};

class SeedfillOrder : public testing::TestWithParam<Region> {};

TEST_P(SeedfillOrder, PaintsTheLinesOfTheRecursionInItsOrder) {
    const Region& r = GetParam();
    Grid loop = Grid::FromRows(r.rows);
    Grid recursion = Grid::FromRows(r.rows);
    seedfill::SpanFill(loop, Border, Fill).SeedFill(int16_t(r.seedX), int16_t(r.seedY));
    seedfill::ReferenceFill(recursion, Border, Fill).SeedFill(int16_t(r.seedX), int16_t(r.seedY));
    ASSERT_GT(recursion.Runs().size(), 2u);
    EXPECT_EQ(loop.Runs(), recursion.Runs());
    EXPECT_EQ(loop.reads, recursion.reads) << "the same pixels are read back";
}

INSTANTIATE_TEST_SUITE_P(Regions, SeedfillOrder, testing::ValuesIn(Regions),
                         [](const auto& info) { return std::string(info.param.name); });

// Random rooms with scattered walls and a few pixels already filled.
TEST(SeedfillOrder, MatchesTheRecursionOnRandomRooms) {
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int room = 0; room < 200; ++room) {
        const int w = 8 + int(next() % 40), h = 6 + int(next() % 30);
        Grid loop(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const uint32_t roll = next() % 100;
                loop.Set(x, y, edge || roll < 30 ? Border : roll < 33 ? Fill : roll < 36 ? 4 : 0);
            }
        const int sx = 1 + int(next() % uint32_t(w - 2)), sy = 1 + int(next() % uint32_t(h - 2));
        loop.Set(sx, sy, 0);
        Grid recursion = loop;
        seedfill::SpanFill(loop, Border, Fill).SeedFill(int16_t(sx), int16_t(sy));
        seedfill::ReferenceFill(recursion, Border, Fill).SeedFill(int16_t(sx), int16_t(sy));
        ASSERT_EQ(loop.Runs(), recursion.Runs()) << "room " << room;
    }
}

// One-pixel corridors up and down the whole 640x480 screen, joined alternately at the bottom and
// the top: every row of every corridor is a span of its own, found from the one before, so the
// recursion would go as deep as the screen has corridor rows. The path runs right to left: at a
// turn the next corridor lies at the left end of the joining span, where the back scan looks
// (it leaves the right end untested).
TEST(SeedfillDepth, FillsASerpentineAsBigAsTheScreen) {
    constexpr int w = 640, h = 480;
    Grid g(w, h);
    long inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool wall = x == 0 || y == 0 || x >= w - 2 || y == h - 1;
            if (!wall && x % 2 == 0) {
                const bool openAtBottom = ((w - 4 - x) / 2) % 2 == 0;
                wall = y != (openAtBottom ? h - 2 : 1);
            }
            g.Set(x, y, wall ? Border : 0);
            inside += !wall;
        }

    seedfill::SpanFill(g, Border, Fill).SeedFill(w - 3, 1);

    long filled = 0, unfilled = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            filled += g.At(x, y) == Fill;
            unfilled += g.At(x, y) == 0;
        }
    EXPECT_EQ(filled, inside);
    EXPECT_EQ(unfilled, 0);
    EXPECT_GT(long(g.Runs().size()), 150000) << "each corridor row is its own span";
}

// Teeth of one-pixel corridors hanging from a spine along the top, over the whole screen: as
// many spans, each tooth its own chain of calls.
TEST(SeedfillDepth, FillsACombAsBigAsTheScreen) {
    constexpr int w = 640, h = 480;
    Grid g(w, h);
    long inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool wall = edge || (y > 1 && x % 2 == 0);
            g.Set(x, y, wall ? Border : 0);
            inside += !wall;
        }
    seedfill::SpanFill(g, Border, Fill).SeedFill(320, 1);
    long filled = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) filled += g.At(x, y) == Fill;
    EXPECT_EQ(filled, inside);
    EXPECT_GT(long(g.Runs().size()), 150000);
}

// The recursion itself on a serpentine big enough to show its order, but small enough for the
// machine's stack.
TEST(SeedfillOrder, MatchesTheRecursionOnASerpentine) {
    constexpr int w = 40, h = 30;
    Grid loop(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool wall = x == 0 || y == 0 || x >= w - 2 || y == h - 1;
            if (!wall && x % 2 == 0) wall = y != (((w - 4 - x) / 2) % 2 == 0 ? h - 2 : 1);
            loop.Set(x, y, wall ? Border : 0);
        }
    Grid recursion = loop;
    seedfill::SpanFill(loop, Border, Fill).SeedFill(w - 3, 1);
    seedfill::ReferenceFill(recursion, Border, Fill).SeedFill(w - 3, 1);
    EXPECT_EQ(loop.Runs(), recursion.Runs());
    // 19 corridors of 28 rows, each of the 18 turns one span across two corridors.
    EXPECT_EQ(loop.Runs().size(), size_t(19 * 28 - 18));
}

}  // namespace
