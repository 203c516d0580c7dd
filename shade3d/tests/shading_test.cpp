/*
 * Checks the light's direction, the filling of triangles and the drawing of the whole solid, all
 * in memory without a fake machine. Triangle tests draw into a patterned buffer, collect the
 * pixels that changed and compare them with rows written out by hand. Whole-frame tests turn the
 * solid, clear the window and then draw, because drawing works from the view coordinates that the
 * turn writes. DrawSolid also sorts the solid's faces in place, so their order carries over from
 * one frame to the next, and several tests rest on that.
 */
#include "shade3d/shading.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shade3d {
namespace {

struct Pixel {
    int x, y;
    // Gives std::set its ordering, by x and then y, and the equality that comparing two sets
    // needs.
    auto operator<=>(const Pixel&) const = default;
};
// gtest finds this by its name and argument type and uses it to print pixels when a comparison of
// sets fails.
void PrintTo(const Pixel& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

// A buffer holding a pattern, so that every written byte shows.
std::unique_ptr<FrameBuffer> PatternBuffer() {
    auto fb = std::make_unique<FrameBuffer>();
    // The values are 250 to 252. The tests paint in lower colours, so a painted pixel cannot look
    // like the pattern.
    for (size_t i = 0; i < fb->size(); ++i) (*fb)[i] = uint8_t(250 + i % 3);
    return fb;
}

// The pixels of fb that differ from the pattern.
std::set<Pixel> Written(const FrameBuffer& fb) {
    const auto pattern = PatternBuffer();
    std::set<Pixel> written;
    for (int x = 0; x < BufferColumns; ++x) {
        for (int y = 0; y < BufferRows; ++y) {
            if (BufferPixel(fb, x, y) != BufferPixel(*pattern, x, y)) written.insert({x, y});
        }
    }
    return written;
}

// Rows given as (row, first column, last column).
using Rows = std::vector<std::array<int, 3>>;
// Both end columns are included, so {77, 123, 123} is a single pixel.
std::set<Pixel> Spans(const Rows& rows) {
    std::set<Pixel> pixels;
    for (const auto& [y, from, to] : rows) {
        for (int x = from; x <= to; ++x) pixels.insert({x, y});
    }
    return pixels;
}

// The figures fit the vector (x, -y, -50) scaled to length 1000. For (-30, -30) the length is
// sqrt(4300) = 65.574, and 30000 / 65.574 = 457.496 gives 457. The sign of y flips because rows
// grow downward while the solid's y grows upward.
TEST(AimLight, StartPosition) { EXPECT_EQ(AimLight({-30, -30}), (LightDirection{-457, 457, -762})); }

TEST(AimLight, FollowsTheMarker) {
    // Straight ahead, and the far corners of the light's range.
    EXPECT_EQ(AimLight({0, 0}), (LightDirection{0, 0, -1000}));
    // Rounded, not cut off: the length is sqrt(8600) = 92.736, and 60000 / 92.736 = 646.997
    // becomes 647.
    EXPECT_EQ(AimLight({60, 50}), (LightDirection{647, -539, -539}));
    EXPECT_EQ(AimLight({-60, -50}), (LightDirection{-647, 539, -539}));
}

struct TriangleCase {
    const char* name;
    std::array<int16_t, 6> corners;  // xa, ya, xb, yb, xc, yc
    uint8_t colour;
    Rows rows;
};
void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

// Each edge's column is worked out per row and rounded by itself. In FlatBottomEndsFromBToC the
// left edge goes from 150 to 140 in four rows, 2.5 a row: 147.5, 145, 142.5 and 140 become 148,
// 145, 143 and 140.
const TriangleCase Triangles[] = {
    // Long edge at rows 102 and 103: 100.5 -> 101, 100.75 -> 101; short edge at 103: 102.5 -> 103.
    {"RowEndsRoundHalvesAwayFromZero",
     {100, 100, 104, 102, 101, 104},
     7,
     {{100, 100, 100}, {101, 100, 102}, {102, 101, 104}, {103, 101, 103}, {104, 101, 101}}},
    {"Mirrored",
     {110, 100, 106, 102, 109, 104},
     9,
     {{100, 110, 110}, {101, 108, 110}, {102, 106, 110}, {103, 108, 109}, {104, 109, 109}}},
    // Three corners in one row span the first two only, whichever way round.
    {"InOneRowRightward", {110, 80, 114, 80, 130, 80}, 3, {{80, 110, 114}}},
    {"InOneRowLeftward", {130, 80, 114, 80, 105, 80}, 3, {{80, 114, 130}}},
    {"FlatBottomEndsFromBToC",
     {150, 90, 140, 94, 160, 94},
     4,
     {{90, 150, 150}, {91, 148, 153}, {92, 145, 155}, {93, 143, 158}, {94, 140, 160}}},
    {"FlatTopStartsFromAToB",
     {140, 90, 160, 90, 150, 94},
     4,
     {{90, 140, 160}, {91, 143, 158}, {92, 145, 155}, {93, 148, 153}, {94, 150, 150}}},
    {"OnePixel", {123, 77, 123, 77, 123, 77}, 42, {{77, 123, 123}}},
    // Outside the view window the buffer still takes the pixels.
    {"DoesNotClip", {90, 30, 99, 30, 90, 32}, 1, {{30, 90, 99}, {31, 90, 95}, {32, 90, 90}}},
};

class FillTriangleRows : public testing::TestWithParam<TriangleCase> {};

TEST_P(FillTriangleRows, FillsExactlyItsRowsInItsColour) {
    const TriangleCase& t = GetParam();
    auto fb = PatternBuffer();
    const auto& c = t.corners;
    FillTriangle(*fb, {c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, t.colour);
    const std::set<Pixel> written = Written(*fb);
    // Comparing the sets both ways catches a missing pixel as well as one too many.
    EXPECT_EQ(written, Spans(t.rows));
    for (const Pixel& p : written) EXPECT_EQ(BufferPixel(*fb, p.x, p.y), t.colour) << p.x << "," << p.y;
}

// The case names become part of the test names, so gtest needs them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Triangles, FillTriangleRows, testing::ValuesIn(Triangles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FillTriangle, CornerOrderDoesNotMatterWhenRowsDiffer) {
    const std::array<pc::ScreenPoint, 3> corners = {{{120, 60}, {190, 95}, {135, 140}}};
    auto reference = PatternBuffer();
    FillTriangle(*reference, corners[0], corners[1], corners[2], 5);
    std::array<int, 3> order = {0, 1, 2};
    // Starting from the sorted order, next_permutation visits the other five orders and then
    // returns false; the first order is the reference. The corners lie in rows 60, 95 and 140, so
    // sorting them by row leaves no tie.
    while (std::next_permutation(order.begin(), order.end())) {
        auto fb = PatternBuffer();
        FillTriangle(*fb, corners[size_t(order[0])], corners[size_t(order[1])], corners[size_t(order[2])], 5);
        EXPECT_EQ(*fb, *reference) << order[0] << order[1] << order[2];
    }
}

struct PaintedFace {
    std::array<int16_t, 6> corners;
    uint8_t colour;
};

// The first frame: no key held, distance 0, the light at its start.
struct FirstFrame : testing::Test {
    Solid solid = StartSolid();
    std::unique_ptr<FrameBuffer> fb = std::make_unique<FrameBuffer>();
    void Draw() {
        // A turn by nothing is still needed: StartSolid leaves the view coordinates at zero, and
        // without this call all vertices would fall in one point.
        TurnSolid(solid, 0, 0, 0);
        ClearWindow(*fb, WindowBackground);
        DrawSolid(solid, AimLight({-30, -30}), *fb);
    }
};

TEST_F(FirstFrame, SortsTheFacesFarToNear) {
    fb->fill(0);
    Draw();
    const int16_t order[20][3] = {{1, 7, 2},  {2, 11, 3}, {1, 2, 3},  {10, 11, 2}, {10, 2, 7},  {1, 3, 0}, {6, 7, 1},
                                  {9, 3, 11}, {0, 6, 1},  {3, 4, 0},  {8, 10, 7},  {9, 11, 10}, {6, 8, 7}, {9, 4, 3},
                                  {4, 6, 0},  {5, 9, 10}, {5, 10, 8}, {4, 9, 5},   {5, 8, 6},   {4, 5, 6}};
    for (int k = 0; k < 20; ++k) {
        // DrawSolid leaves the faces in the order it painted them, so place 0 is the farthest.
        const SolidFace& f = solid.faces[size_t(k)];
        EXPECT_EQ((std::array{f.I0, f.I1, f.I2}), (std::array{order[k][0], order[k][1], order[k][2]})) << "place " << k;
    }
}

TEST_F(FirstFrame, PaintsEightFacesInTheirShades) {
    // ClearWindow leaves the rest of the buffer alone, so both buffers start from 0 to be
    // comparable byte by byte.
    fb->fill(0);
    Draw();
    // What the eight faces that pass the back-face test paint, far ones first.
    const PaintedFace painted[] = {
        {{196, 126, 188, 80, 189, 120}, 100},   // 6 7 1, a sliver seen edge-on
        {{160, 145, 196, 126, 189, 120}, 180},  // 0 6 1
        {{124, 126, 196, 126, 160, 145}, 33},   // 4 6 0
        {{160, 100, 124, 74, 160, 55}, 71},     // 5 9 10
        {{160, 100, 160, 55, 196, 74}, 71},     // 5 10 8
        {{124, 126, 124, 74, 160, 100}, 232},   // 4 9 5
        {{160, 100, 196, 74, 196, 126}, 201},   // 5 8 6
        {{124, 126, 160, 100, 196, 126}, 33},   // 4 5 6
    };
    auto expected = std::make_unique<FrameBuffer>();
    expected->fill(0);
    ClearWindow(*expected, WindowBackground);
    // The order of the list matters, since a later face covers an earlier one. The colours 100 and
    // 180 are the lowest that red and blue faces get, 80 + 20 and 160 + 20.
    for (const PaintedFace& f : painted) {
        const auto& c = f.corners;
        FillTriangle(*expected, {c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, f.colour);
    }
    EXPECT_EQ(*fb, *expected);
}

TEST_F(FirstFrame, KeepsTheOrderIntoTheNextFrame) {
    Draw();
    const auto first = solid.faces;
    // The second frame starts from the sorted faces with the same depths, so a sort that swapped
    // equal depths could change the order here.
    Draw();
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(solid.faces[size_t(k)].I0, first[size_t(k)].I0) << "place " << k;
        EXPECT_EQ(solid.faces[size_t(k)].I1, first[size_t(k)].I1) << "place " << k;
        EXPECT_EQ(solid.faces[size_t(k)].I2, first[size_t(k)].I2) << "place " << k;
    }
}

TEST_F(FirstFrame, EqualDepthsKeepThePreviousOrder) {
    // Faces 1, 2 and 8 of the start order have depth 92 each; started in the reverse order,
    // they come out reversed.
    std::swap(solid.faces[1], solid.faces[8]);
    Draw();
    // Without the swap the first three places read 1 7 2, then 2 11 3, then 1 2 3.
    EXPECT_EQ((std::array{solid.faces[0].I0, solid.faces[0].I1, solid.faces[0].I2}), (std::array<int16_t, 3>{1, 2, 3}));
    EXPECT_EQ((std::array{solid.faces[1].I0, solid.faces[1].I1, solid.faces[1].I2}),
              (std::array<int16_t, 3>{2, 11, 3}));
    EXPECT_EQ((std::array{solid.faces[2].I0, solid.faces[2].I1, solid.faces[2].I2}), (std::array<int16_t, 3>{1, 7, 2}));
}

TEST(DrawSolid, FacesSeenExactlyEdgeOnAreSkipped) {
    // Every vertex in one point: every normal is zero, and no face passes the test.
    Solid solid = StartSolid();
    // Set by hand in place of TurnSolid, which would write the view coordinates anew from the
    // model.
    for (SolidVertex& v : solid.vertices) {
        v.VX = 5;
        v.VY = -5;
        v.VZ = 10;
    }
    auto fb = PatternBuffer();
    DrawSolid(solid, AimLight({-30, -30}), *fb);
    EXPECT_TRUE(Written(*fb).empty());
}

TEST(DrawSolid, ShadesStayInTheUpperSixtyOfEachFamily) {
    Solid solid = StartSolid();
    auto fb = std::make_unique<FrameBuffer>();
    for (int16_t lx = -60; lx <= 60; lx += 20) {
        for (int16_t ly = -50; ly <= 50; ly += 25) {
            for (int frame = 0; frame < 40; ++frame) {
                // The spin totals keep growing across light positions as well, so the 7 * 5 * 40 =
                // 1400 drawings go on through new turns instead of repeating the same forty.
                TurnSolid(solid, 0.07, 0.05, 0.03);
                // Fills the whole buffer, not just the window: bytes left at 0 outside it would
                // count as colours below 20.
                fb->fill(WindowBackground);
                DrawSolid(solid, AimLight({lx, ly}), *fb);
                for (uint8_t c : *fb) {
                    if (c == WindowBackground) continue;
                    // The families start at 0, 80 and 160, so the remainder is the place within
                    // one: 232 gives 72.
                    const int inFamily = c % 80;
                    EXPECT_GE(inFamily, 20) << int(c);
                    EXPECT_LT(c, 240) << int(c);
                }
            }
        }
    }
}

}  // namespace
}  // namespace shade3d
