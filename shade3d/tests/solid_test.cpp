#include "solid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace shade3d {
namespace {

struct Xyz {
    int16_t x, y, z;
    bool operator==(const Xyz&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Xyz& p) {
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

Xyz View(const Solid& s, int vertex) {
    const SolidVertex& v = s.vertices[size_t(vertex)];
    return {v.VX, v.VY, v.VZ};
}

// The turn a program makes after `frames` frames with the given arrows held.
Solid TurnedFrames(int frames, bool left, bool right, bool down) {
    Solid s = StartSolid();
    for (int i = 0; i < frames; ++i) {
        TurnSolid(s, double(left) * SpinStep, double(right) * SpinStep, double(down) * SpinStep);
    }
    return s;
}

TEST(Solid, StartsWithTheModelAndZeroViewCoordinates) {
    const Solid s = StartSolid();
    const std::array<Xyz, 12> model = {{{0, -45, 0}, {33, -23, 23}, {0, 0, 46}, {-32, -23, 23},
                                        {-32, -23, -22}, {0, 0, -45}, {32, -23, -22}, {32, 23, 23},
                                        {32, 23, -22}, {-32, 23, -22}, {0, 45, 0}, {-32, 23, 23}}};
    for (int i = 0; i < 12; ++i) {
        const SolidVertex& v = s.vertices[size_t(i)];
        EXPECT_EQ((Xyz{v.MX, v.MY, v.MZ}), model[size_t(i)]) << "vertex " << i;
        EXPECT_EQ(View(s, i), (Xyz{0, 0, 0})) << "vertex " << i;
    }
    EXPECT_EQ(s.distance, 0);
    EXPECT_EQ(s.spinX, 0.0);
}

TEST(Solid, FacesAreTwentyTrianglesInThreeFamilies) {
    const Solid s = StartSolid();
    const int16_t expected[20][4] = {
        {0, 6, 1, 160}, {1, 7, 2, 160}, {2, 11, 3, 160}, {3, 4, 0, 160}, {4, 9, 5, 160},
        {5, 8, 6, 160}, {8, 10, 7, 160}, {9, 11, 10, 160}, {1, 2, 3, 80}, {1, 3, 0, 80},
        {4, 5, 6, 0},   {4, 6, 0, 0},    {6, 8, 7, 80},   {6, 7, 1, 80},  {5, 9, 10, 0},
        {5, 10, 8, 0},  {10, 11, 2, 0},  {10, 2, 7, 0},   {9, 4, 3, 80},  {9, 3, 11, 80}};
    for (int k = 0; k < 20; ++k) {
        const SolidFace& f = s.faces[size_t(k)];
        EXPECT_EQ(f.I0, expected[k][0]) << "face " << k;
        EXPECT_EQ(f.I1, expected[k][1]) << "face " << k;
        EXPECT_EQ(f.I2, expected[k][2]) << "face " << k;
        EXPECT_EQ(f.ShadeBase, expected[k][3]) << "face " << k;
    }
}

TEST(TurnSolid, NoTurnGivesTheModelCoordinates) {
    const Solid s = TurnedFrames(1, false, false, false);
    for (int i = 0; i < 12; ++i) {
        const SolidVertex& v = s.vertices[size_t(i)];
        EXPECT_EQ(View(s, i), (Xyz{v.MX, v.MY, v.MZ})) << "vertex " << i;
    }
}

TEST(TurnSolid, OneFrameOfLeftArrowStillGivesTheModel) {
    const Solid s = TurnedFrames(1, true, false, false);
    EXPECT_DOUBLE_EQ(s.spinX, 0.01);
    for (int i = 0; i < 12; ++i) {
        const SolidVertex& v = s.vertices[size_t(i)];
        EXPECT_EQ(View(s, i), (Xyz{v.MX, v.MY, v.MZ})) << "vertex " << i;
    }
}

struct TurnCase {
    int frames;
    int vertex;
    Xyz view;
};

class LeftArrowTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(LeftArrowTurn, CarriesTheBottomAwayAndTheTopNear) {
    const TurnCase& c = GetParam();
    EXPECT_EQ(View(TurnedFrames(c.frames, true, false, false), c.vertex), c.view);
}

INSTANTIATE_TEST_SUITE_P(Frames, LeftArrowTurn,
                         testing::Values(TurnCase{2, 0, {0, -45, 1}}, TurnCase{2, 2, {0, 1, 46}},
                                         TurnCase{2, 5, {0, -1, -45}}, TurnCase{2, 10, {0, 45, -1}},
                                         TurnCase{157, 0, {0, 0, 45}}, TurnCase{157, 2, {0, 46, 0}},
                                         TurnCase{157, 5, {0, -45, 0}},
                                         TurnCase{157, 10, {0, 0, -45}}));

TEST(TurnSolid, RoundsAfterEveryTurn) {
    // With all three arrows held for one frame, each turn alone moves no coordinate by half a
    // unit; rounding only at the end would move vertex 1 to (33, -22, 23).
    const Solid s = TurnedFrames(1, true, true, true);
    for (int i = 0; i < 12; ++i) {
        const SolidVertex& v = s.vertices[size_t(i)];
        EXPECT_EQ(View(s, i), (Xyz{v.MX, v.MY, v.MZ})) << "vertex " << i;
    }
}

TEST(TurnSolid, TurnsAboutXThenYThenZOnTheTotals) {
    // Thirty frames with all three arrows held.
    const std::array<Xyz, 12> expected = {{{17, -40, 12}, {43, -3, 18}, {8, 17, 42}, {-17, -21, 37},
                                           {-25, -37, -4}, {-9, -16, -41}, {33, -19, -23}, {25, 38, 5},
                                           {17, 21, -36}, {-42, 3, -17}, {-17, 40, -12}, {-33, 20, 24}}};
    const Solid s = TurnedFrames(30, true, true, true);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(View(s, i), expected[size_t(i)]) << "vertex " << i;
}

TEST(TurnSolid, ComputesFromTheModelEveryTime) {
    // The same totals reached in one step or in many give the same picture: nothing accumulates.
    Solid many = TurnedFrames(100, false, true, false);
    Solid once = StartSolid();
    TurnSolid(once, 0, many.spinY, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(View(many, i), View(once, i)) << "vertex " << i;
}

TEST(TurnSolid, AddsTheDistanceToEveryViewZ) {
    Solid s = StartSolid();
    s.distance = 300;
    TurnSolid(s, 0, 0, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.vertices[size_t(i)].VZ, s.vertices[size_t(i)].MZ + 300);
}

TEST(ProjectVertex, StartPositionFigures) {
    const Solid s = TurnedFrames(1, false, false, false);
    const std::pair<int, ScreenPoint> cases[] = {
        {0, {160, 145}}, {5, {160, 100}}, {8, {196, 74}}, {4, {124, 126}}, {2, {160, 100}}};
    for (const auto& [vertex, point] : cases) {
        const ScreenPoint p = ProjectVertex(s.vertices[size_t(vertex)]);
        EXPECT_EQ(p.x, point.x) << "vertex " << vertex;
        EXPECT_EQ(p.y, point.y) << "vertex " << vertex;
    }
}

TEST(ProjectVertex, NearerIsBiggerAndFartherSmaller) {
    // The eye is 180 units in front of z = 0: at z = -90 a unit is two pixels, at z = 180 half.
    EXPECT_EQ(ProjectVertex({0, 0, 0, 10, 10, -90}), (ScreenPoint{180, 80}));
    EXPECT_EQ(ProjectVertex({0, 0, 0, 10, 10, 180}), (ScreenPoint{165, 95}));
    EXPECT_EQ(ProjectVertex({0, 0, 0, -10, -10, 0}), (ScreenPoint{150, 110}));
}

struct Extent {
    int left = 1000, right = -1000, top = 1000, bottom = -1000;
};

// The projected extent of the solid over many turns at one distance.
Extent ExtentOverTurns(int16_t distance) {
    Extent e;
    for (int a = 0; a < 63; a += 3) {
        for (int b = 0; b < 63; b += 3) {
            for (int c = 0; c < 63; c += 7) {
                Solid s = StartSolid();
                s.distance = distance;
                TurnSolid(s, a * 0.1, b * 0.1, c * 0.1);
                for (const SolidVertex& v : s.vertices) {
                    const ScreenPoint p = ProjectVertex(v);
                    e.left = std::min<int>(e.left, p.x);
                    e.right = std::max<int>(e.right, p.x);
                    e.top = std::min<int>(e.top, p.y);
                    e.bottom = std::max<int>(e.bottom, p.y);
                }
            }
        }
    }
    return e;
}

TEST(ProjectVertex, DistanceLimitsKeepTheSolidInsideItsBounds) {
    const Extent at0 = ExtentOverTurns(0);
    EXPECT_GE(at0.left, 111);
    EXPECT_LE(at0.right, 209);
    EXPECT_GE(at0.top, 51);
    EXPECT_LE(at0.bottom, 149);

    // Nearest: cut by the window's edges (columns 100..220, rows 50..150), inside the buffer.
    const Extent near = ExtentOverTurns(NearestDistance);
    EXPECT_GE(near.left, 90);
    EXPECT_LE(near.right, 230);
    EXPECT_GE(near.top, 30);
    EXPECT_LE(near.bottom, 170);
    EXPECT_LT(near.left, 100);
    EXPECT_GT(near.right, 220);
    EXPECT_LT(near.top, 50);
    EXPECT_GT(near.bottom, 150);

    const Extent far = ExtentOverTurns(FarthestDistance);
    EXPECT_GE(far.left, 142);
    EXPECT_LE(far.right, 178);
    EXPECT_GE(far.top, 82);
    EXPECT_LE(far.bottom, 118);
}

}  // namespace
}  // namespace shade3d
