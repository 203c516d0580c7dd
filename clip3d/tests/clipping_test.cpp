/*
 * Checks the clipping arithmetic, the choice of drawn pieces and the mode keys, without opening
 * the graphics show. The clipping tests build a segment and a box, call Clip and compare the
 * parameters and the rounded points Q1 and Q2 with numbers worked out by hand; some turn, reset or
 * clip a second time to see which state survives. The rules for pieces and keys depend on the
 * flags Clipped and Inner, which their tests also set directly.
 */
#include "clip3d/clipping.h"

#include <cmath>
#include <gtest/gtest.h>

namespace clip3d {
namespace {

Body Cube() {
    Body b;
    b.Init({0, 0, 0}, {100, 100, 100});
    return b;
}

SpaceSegment Segment(Vec3 a, Vec3 b) {
    SpaceSegment s;
    s.Init(a, b);
    return s;
}

TEST(Clip3dVectors, DotWraps) {
    EXPECT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12);
    // 65536 * 65536 is 2^32, whose low 32 bits are 0.
    EXPECT_EQ(Dot({65536, 0, 0}, {65536, 0, 0}), 0);
    EXPECT_EQ(Dot({INT32_MAX, 1, 0}, {1, 1, 0}), INT32_MIN);
}

TEST(Clip3dVectors, MinRealAndMaxRealTakeBOnTies) {
    EXPECT_EQ(MinReal(0.25, 0.75), 0.25);
    EXPECT_EQ(MinReal(0.75, 0.25), 0.25);
    EXPECT_EQ(MaxReal(0.25, 0.75), 0.75);
    EXPECT_EQ(MaxReal(0.75, 0.25), 0.75);
    // Ties are told apart only by the sign of a zero.
    EXPECT_TRUE(std::signbit(MinReal(0.0, -0.0)));
    // EXPECT_EQ cannot serve here, since 0.0 == -0.0. Clip meets such zeros: a segment starting on
    // a face it enters has wn = 0, which makes t = -0.0.
    EXPECT_FALSE(std::signbit(MinReal(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(MaxReal(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(MaxReal(0.0, -0.0)));
}

struct ClipCase {
    const char* what;
    Vec3 p1, p2;
    bool clipped;
    double tIn, tOut;
    Vec3 q1, q2;
};

TEST(Clip3dClip, CasesAgainstTheCube) {
    // In the first case D.X = 200 and the X normals are 10000 and -10000, so t = -(-500000 /
    // 2000000) = 0.25 on entry and -(1500000 / -2000000) = 0.75 on exit; the Y and Z faces are
    // parallel and skipped. Beyond X = 100 the crossings at -2 and -1 leave 0 and 1 standing, and
    // the middle point (250, 50, 50) rejects the segment.
    const ClipCase cases[] = {
        {"through faces X=0 and X=100", {-50, 50, 50}, {150, 50, 50}, true, 0.25, 0.75, {0, 50, 50}, {100, 50, 50}},
        {"backwards through the same faces",
         {150, 50, 50},
         {-50, 50, 50},
         true,
         0.25,
         0.75,
         {100, 50, 50},
         {0, 50, 50}},
        {"wholly beyond X=100", {200, 50, 50}, {300, 50, 50}, false, 0, 1, {200, 50, 50}, {300, 50, 50}},
        {"parallel to the Y faces, outside",
         {-50, 150, 50},
         {150, 150, 50},
         false,
         0,
         1,
         {-50, 150, 50},
         {150, 150, 50}},
        {"wholly inside", {10, 50, 50}, {90, 50, 50}, true, 0, 1, {10, 50, 50}, {90, 50, 50}},
        {"along the edge X=0, Y=0", {0, 0, -50}, {0, 0, 150}, true, 0.25, 0.75, {0, 0, 0}, {0, 0, 100}},
        {"in the face Z=0", {50, -50, 0}, {50, 150, 0}, true, 0.25, 0.75, {50, 0, 0}, {50, 100, 0}},
        {"diagonal, from a corner outward",
         {50, 50, 50},
         {250, 250, 250},
         true,
         0,
         0.25,
         {50, 50, 50},
         {100, 100, 100}},
        {"point inside", {50, 50, 50}, {50, 50, 50}, true, 0, 1, {50, 50, 50}, {50, 50, 50}},
        {"point on a face", {100, 20, 30}, {100, 20, 30}, true, 0, 1, {100, 20, 30}, {100, 20, 30}},
        {"point outside", {101, 20, 30}, {101, 20, 30}, false, 0, 1, {101, 20, 30}, {101, 20, 30}},
        // The middle point rounds halves away from zero: -1 + 0.5 -> 0, on the face.
        {"half a unit before the face", {-1, 50, 50}, {0, 50, 50}, true, 0, 1, {-1, 50, 50}, {0, 50, 50}},
        {"half a unit beyond the far face", {101, 50, 50}, {100, 50, 50}, true, 0, 1, {101, 50, 50}, {100, 50, 50}},
        {"a unit and a half before", {-2, 50, 50}, {-1, 50, 50}, false, 0, 1, {-2, 50, 50}, {-1, 50, 50}},
    };
    const Body cube = Cube();
    for (const ClipCase& c : cases) {
        SpaceSegment s = Segment(c.p1, c.p2);
        s.Clip(cube);
        EXPECT_EQ(s.Clipped, c.clipped) << c.what;
        // Exact comparison works because the expected parameters are 0, 1 and quarters, which a
        // double holds exactly.
        EXPECT_EQ(s.TIn, c.tIn) << c.what;
        EXPECT_EQ(s.TOut, c.tOut) << c.what;
        EXPECT_EQ(s.Q1.Base(), c.q1) << c.what;
        EXPECT_EQ(s.Q2.Base(), c.q2) << c.what;
        EXPECT_EQ(s.Q1.Current(), c.q1) << c.what;
        EXPECT_EQ(s.Q2.Current(), c.q2) << c.what;
        EXPECT_EQ(s.P1.Base(), c.p1) << c.what;
        EXPECT_EQ(s.P2.Base(), c.p2) << c.what;
    }
}

TEST(Clip3dClip, RoundsTheClipPoints) {
    // D.X = 201; entry at t = 50/201 gives exactly 0 again, exit at 150/201 gives 100.
    SpaceSegment s = Segment({-50, 50, 50}, {151, 50, 50});
    s.Clip(Cube());
    ASSERT_TRUE(s.Clipped);
    EXPECT_DOUBLE_EQ(s.TIn, 50.0 / 201);
    EXPECT_DOUBLE_EQ(s.TOut, 150.0 / 201);
    EXPECT_EQ(s.Q1.Base(), (Vec3{0, 50, 50}));
    EXPECT_EQ(s.Q2.Base(), (Vec3{100, 50, 50}));
}

TEST(Clip3dClip, ABoxWithReversedCornersNeverClips) {
    Body reversed;
    // Swapping the corners on one axis turns all six normals outward. Being inside would then mean
    // X >= 100 and X <= 0 at once, which no middle point meets.
    reversed.Init({100, 0, 0}, {0, 100, 100});
    for (const auto& [a, b] : {std::pair<Vec3, Vec3>{{-50, 50, 50}, {150, 50, 50}},
                               {{10, 50, 50}, {90, 50, 50}},
                               {{50, 50, -50}, {50, 50, 150}}}) {
        SpaceSegment s = Segment(a, b);
        s.Clip(reversed);
        EXPECT_FALSE(s.Clipped);
        EXPECT_EQ(s.Q1.Base(), a);
        EXPECT_EQ(s.Q2.Base(), b);
    }
}

TEST(Clip3dClip, WorksOnBaseCoordinatesAndKeepsTheMode) {
    Body cube = Cube();
    SpaceSegment s = Segment({-50, 50, 50}, {150, 50, 50});
    cube.Turn({30, 40, 50});
    // Box and segment are turned by different angles, so a Clip that used current coordinates
    // would not find the same points.
    s.Turn({10, 20, 30}, cube.Pivot);
    s.Inner = false;
    s.Clip(cube);
    EXPECT_TRUE(s.Clipped);
    EXPECT_FALSE(s.Inner);
    EXPECT_EQ(s.Q1.Current(), (Vec3{0, 50, 50}));  // clip points start unturned
    EXPECT_EQ(s.Q1.AngleX, 0);
    EXPECT_NE(s.P1.Current(), s.P1.Base());  // the ends stay where the turn put them
    // The body is only read.
    EXPECT_EQ(cube.Vertex[0].AngleX, 30);
}

TEST(Clip3dClip, ResetDropsTheResultButKeepsTheClipPoints) {
    SpaceSegment s = Segment({-50, 50, 50}, {150, 50, 50});
    s.Clip(Cube());
    s.Inner = false;
    // Moves Q1 and Q2 off their base, so the checks below show that Reset brings them back to the
    // clip points and not to the segment's ends.
    s.Turn({5, 5, 5}, {0, 0, 0});
    s.Reset();
    EXPECT_FALSE(s.Clipped);
    EXPECT_TRUE(s.Inner);
    EXPECT_EQ(s.TIn, 0);
    EXPECT_EQ(s.TOut, 1);
    EXPECT_EQ(s.Q1.Base(), (Vec3{0, 50, 50}));
    EXPECT_EQ(s.Q1.Current(), (Vec3{0, 50, 50}));
    EXPECT_EQ(s.Q2.Current(), (Vec3{100, 50, 50}));
    EXPECT_EQ(s.P1.Current(), (Vec3{-50, 50, 50}));
}

TEST(Clip3dClip, AFailedClipPutsTheClipPointsBackOnTheEnds) {
    SpaceSegment s = Segment({-50, 50, 50}, {150, 50, 50});
    s.Clip(Cube());
    Body far;
    far.Init({1000, 1000, 1000}, {1100, 1100, 1100});
    // Entry and exit at t = 5.25 and 5.75 both lie beyond P2, so tIn and tOut stay 0 and 1 and the
    // middle point (50, 50, 50) fails. Q1 and Q2 are then rebuilt at 0 and 1, that is on P1 and
    // P2.
    s.Clip(far);
    EXPECT_FALSE(s.Clipped);
    EXPECT_EQ(s.Q1.Base(), (Vec3{-50, 50, 50}));
    EXPECT_EQ(s.Q2.Base(), (Vec3{150, 50, 50}));
}

TEST(Clip3dClip, OverflowingProductsGiveSomeResultWithoutFailing) {
    Body big;
    big.Init({0, 0, 0}, {1000, 1000, 1000});
    // A side of 1000 gives normals 1000000 long, and D.X = 3000 makes 3000000000, past the limit
    // of 2147483647. The bounds below hold all the same: tIn starts at 0 and never falls, tOut
    // starts at 1 and never rises, and if tIn ends up above tOut the result is reported as 0 and
    // 1.
    SpaceSegment s = Segment({-1000, 500, 500}, {2000, 500, 500});
    s.Clip(big);  // dot products leave 32 bits and wrap: the result has no meaning
    EXPECT_LE(0, s.TIn);
    EXPECT_LE(s.TIn, s.TOut);
    EXPECT_LE(s.TOut, 1);
}

TEST(Clip3dDisplayRule, PiecesFromCurrentCoordinates) {
    SpaceSegment s = Segment({-50, 50, 50}, {150, 50, 50});
    s.Clip(Cube());
    s.Turn({0, 0, 90}, {0, 0, 0});  // current coordinates differ from the base ones
    const Vec3 p1 = s.P1.Current(), p2 = s.P2.Current(), q1 = s.Q1.Current(), q2 = s.Q2.Current();
    // 90 degrees about Z takes (x, y) to (y, -x): P1 goes from (-50, 50) to (50, 50), Q2 from
    // (100, 50) to (50, -100).
    ASSERT_EQ(p1, (Vec3{50, 50, 50}));
    ASSERT_EQ(q2, (Vec3{50, -100, 50}));

    EXPECT_EQ(VisiblePieces(s), (std::vector<Piece>{{q1, q2, Dotted}}));
    s.Inner = false;
    EXPECT_EQ(VisiblePieces(s), (std::vector<Piece>{{p1, q1, Solid}, {q2, p2, Solid}}));
    s.Clipped = false;
    EXPECT_EQ(VisiblePieces(s), (std::vector<Piece>{{p1, p2, Solid}}));
    s.Inner = true;
    EXPECT_EQ(VisiblePieces(s), (std::vector<Piece>{{p1, p2, Solid}}));
}

TEST(Clip3dModeRule, KeysActOnlyOnAClippedExistingSegment) {
    struct Case {
        bool exists, clipped;
        bool innerBefore;
        char key;
        bool innerAfter;
    };
    // The key d is among the cases because Show passes each key it reads through ApplyModeKey
    // before acting on it.
    const Case cases[] = {
        {true, true, true, 's', false},   {true, true, true, 'S', false},   {true, true, false, 'a', true},
        {true, true, false, 'A', true},   {true, true, true, 'd', true},    {true, true, false, 'x', false},
        {true, false, true, 's', true},   {true, false, false, 'a', false}, {false, true, true, 's', true},
        {false, true, false, 'A', false},
    };
    for (const Case& c : cases) {
        // No clipping is needed: ApplyModeKey reads nothing of the segment but Clipped.
        SpaceSegment s;
        s.Clipped = c.clipped;
        s.Inner = c.innerBefore;
        ApplyModeKey(s, c.exists, c.key);
        EXPECT_EQ(s.Inner, c.innerAfter) << c.key << " exists=" << c.exists << " clipped=" << c.clipped;
        EXPECT_EQ(s.Clipped, c.clipped);
    }
}

}  // namespace
}  // namespace clip3d
