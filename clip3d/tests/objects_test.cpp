/*
 * Checks the integer geometry of TurnPoint, Body and SpaceSegment without drawing anything.
 * Objects are built with Init and turned by whole degrees about a pivot; Current then gives the
 * turned position, while Base keeps the one given to Init. Turns add up as angles and the position
 * is worked out afresh from the base, so rounding does not pile up. Only the overflow test starts
 * the headless machine, since it needs the run to end with an error code.
 */
#include "clip3d/objects.h"

#include <gtest/gtest.h>
#include <sstream>

#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"

namespace clip3d {
namespace {

TurnPoint PointAt(Vec3 p) {
    TurnPoint t;
    t.Init(p);
    return t;
}

// delta is an angle in degrees for each axis, not a shift.
struct TurnCase {
    Vec3 point, delta, pivot, expected;
};

// The axes are applied in the order X, Y, Z, each on the rounded result of the one before. The
// last row shows it: X gives (0, 7, -7), Y gives (5, 7, -5), then Z gives X = 12 * 0.707 = 8.49 ->
// 8 and Y = 2 * 0.707 = 1.41 -> 1.
TEST(Clip3dTurnPoint, TurnsByTheSignsOfEachAxis) {
    const TurnCase cases[] = {
        {{0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {0, 0, -10}},
        {{10, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0, 0, 10}},
        {{10, 0, 0}, {0, 0, 90}, {0, 0, 0}, {0, -10, 0}},
        {{0, 0, 10}, {90, 0, 0}, {0, 0, 0}, {0, 10, 0}},
        {{0, 0, 10}, {0, 90, 0}, {0, 0, 0}, {-10, 0, 0}},
        {{0, 10, 0}, {0, 0, 90}, {0, 0, 0}, {10, 0, 0}},
        // About a pivot: the point is turned relative to it.
        {{50, 60, 50}, {90, 0, 0}, {50, 50, 50}, {50, 50, 40}},
        {{100, 0, 0}, {0, 0, 180}, {50, 50, 50}, {0, 100, 0}},
        // Every axis rounds on its own: 10*cos 45 = 7.07 -> 7, then the next axis takes 7.
        {{0, 10, 0}, {45, 0, 0}, {0, 0, 0}, {0, 7, -7}},
        {{0, 10, 0}, {45, 45, 0}, {0, 0, 0}, {5, 7, -5}},
        {{0, 10, 0}, {45, 45, 45}, {0, 0, 0}, {8, 1, -5}},
    };
    for (const TurnCase& c : cases) {
        TurnPoint p = PointAt(c.point);
        p.Turn(c.delta, c.pivot);
        EXPECT_EQ(p.Current(), c.expected) << c.point.X << "," << c.point.Y << "," << c.point.Z << " by " << c.delta.X
                                           << "," << c.delta.Y << "," << c.delta.Z;
        EXPECT_EQ(p.Base(), c.point);
    }
}

TEST(Clip3dTurnPoint, DegreeIsTheHeldValueNotThePrecisePi) {
    // With k as held, cos 60 degrees is a hair below 1/2, so 3*cos rounds to 1, not 2.
    TurnPoint q = PointAt({0, 3, 0});
    // 1.5 is a rounding tie, so a tiny change in the degree factor shows in Y, while Z = -2.598
    // gives -3 either way.
    q.Turn({60, 0, 0}, {0, 0, 0});
    EXPECT_EQ(q.Current(), (Vec3{0, 1, -3}));
    TurnPoint r = PointAt({0, -3, -3});
    r.Turn({60, 0, 0}, {0, 0, 0});
    // Y = round(-1.5 - 2.598) = -4; Z = round(-1.5 + 2.598) = 1
    EXPECT_EQ(r.Current(), (Vec3{0, -4, 1}));
}

TEST(Clip3dTurnPoint, ZeroTurnKeepsTheBase) {
    TurnPoint p = PointAt({-123456, 7, 2000000000});
    // The pivot is subtracted and added back, so even a coordinate of 2000000000 has to return
    // exactly.
    p.Turn({0, 0, 0}, {3, -4, 5});
    EXPECT_EQ(p.Current(), p.Base());
    p.Turn({17, 0, 0}, {0, 0, 0});
    p.Reset();
    EXPECT_EQ(p.Current(), p.Base());
    EXPECT_EQ(p.AngleX, 0);
}

TEST(Clip3dTurnPoint, AnglesAreTakenRem360FromTheBase) {
    TurnPoint p = PointAt({13, 27, -41});
    // If each step turned the already rounded position, 360 steps would drift; the last step
    // brings the angle to 0 and the exact base back.
    for (int i = 0; i < 359; ++i) p.Turn({1, 0, 0}, {5, 5, 5});
    EXPECT_EQ(p.AngleX, 359);
    EXPECT_NE(p.Current(), p.Base());
    p.Turn({1, 0, 0}, {5, 5, 5});
    EXPECT_EQ(p.AngleX, 0);
    EXPECT_EQ(p.Current(), p.Base());

    TurnPoint q = PointAt({0, 10, 0});
    q.Turn({-1, 0, 0}, {0, 0, 0});
    EXPECT_EQ(q.AngleX, -1);
    // The remainder keeps the sign of the angle: 365 becomes 5, and -725 becomes -5, not 355.
    q.Turn({0, 365, -725}, {0, 0, 0});
    EXPECT_EQ(q.AngleY, 5);
    EXPECT_EQ(q.AngleZ, -5);

    TurnPoint a = PointAt({0, 1000, 0});
    a.Turn({-1, 0, 0}, {0, 0, 0});
    EXPECT_EQ(a.Current(), (Vec3{0, 1000, 17}));
}

TEST(Clip3dTurnPoint, ACoordinateBeyond32BitsEndsWithError207) {
    std::ostringstream transcript, notices;
    // The machine has to be started before RunBody, which hands back the error as its return code,
    // so the test can go on to read the transcript.
    pc::StartMachine(pc::MakeHeadless({"", "", &transcript, &notices}));
    const int code = pc::RunBody([] {
        TurnPoint p;
        p.Init({0, 2147483647, 2147483647});
        p.Turn({45, 0, 0}, {0, 0, 0});  // Y = 2^31 * 1.414...
    });
    EXPECT_EQ(code, 207);
    EXPECT_NE(transcript.str().find("Runtime error 207"), std::string::npos) << transcript.str();
}

TEST(Clip3dTurnPoint, DifferencesFromThePivotWrap) {
    TurnPoint p = PointAt({INT32_MIN, 0, 0});
    // The difference becomes 2147483647. Unlike a turned coordinate that is too large, it wraps
    // without error 207.
    p.Turn({0, 0, 0}, {1, 0, 0});  // INT32_MIN - 1 wraps, then + 1 wraps back
    EXPECT_EQ(p.Current(), p.Base());
}

TEST(Clip3dBody, FaceNormalsAndPivotOfAnOrderedBox) {
    Body b;
    b.Init({0, 0, 0}, {100, 60, 40});
    const int32_t dx = 100, dy = 60, dz = 40;
    // A normal points into the box and is as long as its face's area: face 0, at Z = 0, gets 100 *
    // 60 = 6000 towards +Z. Opposite faces are 0 and 2, 1 and 3, 4 and 5.
    const Vec3 normals[6] = {{0, 0, dx * dy}, {-dy * dz, 0, 0}, {0, 0, -dx * dy},
                             {dy * dz, 0, 0}, {0, -dx * dz, 0}, {0, dx * dz, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.Normal[i].Base(), normals[i]) << "face " << i;
        EXPECT_EQ(b.Normal[i].Current(), normals[i]) << "face " << i;
    }
    EXPECT_EQ(b.Pivot, (Vec3{50, 30, 20}));
    EXPECT_EQ(b.Faces, FaceTable);
    // Vertices 0 to 3 go round the face at Left.Z; adding 4 gives the same corner at Right.Z.
    const Vec3 corners[8] = {{0, 0, 0},  {0, 60, 0},  {100, 60, 0},  {100, 0, 0},
                             {0, 0, 40}, {0, 60, 40}, {100, 60, 40}, {100, 0, 40}};
    for (int v = 0; v < 8; ++v) EXPECT_EQ(b.Vertex[v].Current(), corners[v]) << "vertex " << v;
}

TEST(Clip3dBody, EveryFaceLiesInItsPlane) {
    Body b;
    // All six coordinates differ, so a vertex on the wrong plane cannot match by chance.
    b.Init({-5, 3, 11}, {20, 40, 70});
    // Each face's corners share the coordinate its plane names.
    const int axis[6] = {2, 0, 2, 0, 1, 1};
    const int32_t value[6] = {11, 20, 70, -5, 40, 3};
    for (int i = 0; i < 6; ++i)
        for (uint8_t v : b.Faces[i]) {
            const Vec3 p = b.Vertex[v].Base();
            const int32_t c = axis[i] == 0 ? p.X : axis[i] == 1 ? p.Y : p.Z;
            EXPECT_EQ(c, value[i]) << "face " << i;
        }
}

// The pivot is half of right minus left, not the midpoint: corners at -50 and 50 give 50, not 0.
// Halves are cut towards zero, so -7 gives -3.
TEST(Clip3dBody, PivotIsHalfTheDiagonalTruncated) {
    struct Case {
        Vec3 left, right, pivot;
    };
    const Case cases[] = {
        {{0, 0, 0}, {100, 60, 40}, {50, 30, 20}},
        {{-50, -50, -50}, {50, 50, 50}, {50, 50, 50}},
        {{0, 0, 0}, {7, -7, 0}, {3, -3, 0}},
        {{10, 10, 10}, {3, 17, 10}, {-3, 3, 0}},
    };
    for (const Case& c : cases) {
        Body b;
        b.Init(c.left, c.right);
        EXPECT_EQ(b.Pivot, c.pivot);
    }
}

TEST(Clip3dBody, ReversedCornersGiveOutwardNormalsAndCoincidentOnesZero) {
    Body b;
    // One reversed axis flips every normal: dx = -100 changes the sign on the Y and Z faces, while
    // the two X faces swap sides and keep their signs.
    b.Init({100, 0, 0}, {0, 100, 100});                   // reversed on X only
    EXPECT_EQ(b.Normal[0].Base(), (Vec3{0, 0, -10000}));  // face Z = Left.Z now points to -Z
    EXPECT_EQ(b.Normal[3].Base(), (Vec3{10000, 0, 0}));   // face X = Left.X = 100 points out
    Body same;
    same.Init({4, 4, 4}, {4, 4, 4});
    for (const TurnPoint& n : same.Normal) EXPECT_EQ(n.Base(), (Vec3{}));
}

TEST(Clip3dBody, NormalProductsWrapIn32Bits) {
    Body b;
    b.Init({0, 0, 0}, {70000, 70000, 1});
    EXPECT_EQ(b.Normal[0].Z, pc::Mul32(70000, 70000));  // 4.9e9 wraps
    EXPECT_EQ(b.Normal[0].Z, 605032704);
}

// A turned normal is a position, not a bare direction. Here the origin moves to (100, 0, 0), and
// taking that from (-9900, 0, 0) leaves the direction (-10000, 0, 0).
TEST(Clip3dBody, TurnMovesNormalsLikePointsAboutThePivot) {
    Body b;
    b.Init({0, 0, 0}, {100, 100, 100});
    b.Turn({0, 90, 0});
    // Normal of face 0 is (0,0,10000); as a point about (50,50,50), a quarter about Y:
    // (x, z) = (-50, 9950) -> (x cos - z sin, x sin + z cos) = (-9950, -50), plus the pivot.
    EXPECT_EQ(b.Normal[0].Current(), (Vec3{-9900, 0, 0}));
    // Vertex 0 (0,0,0) -> (-50,-50,-50) -> (50, -50, -50) + pivot.
    EXPECT_EQ(b.Vertex[0].Current(), (Vec3{100, 0, 0}));
    b.Reset();
    for (const TurnPoint& v : b.Vertex) EXPECT_EQ(v.Current(), v.Base());
    for (const TurnPoint& n : b.Normal) EXPECT_EQ(n.Current(), n.Base());
}

// P1 and P2 are the ends, Q1 and Q2 the clip points. Before clipping they coincide, and TIn to
// TOut spans the whole segment.
TEST(Clip3dSpaceSegment, InitBuildsUnclippedInner) {
    SpaceSegment s;
    s.Init({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(s.P1.Current(), (Vec3{1, 2, 3}));
    EXPECT_EQ(s.Q1.Base(), (Vec3{1, 2, 3}));
    EXPECT_EQ(s.P2.Current(), (Vec3{4, 5, 6}));
    EXPECT_EQ(s.Q2.Base(), (Vec3{4, 5, 6}));
    EXPECT_TRUE(s.Inner);
    EXPECT_FALSE(s.Clipped);
    EXPECT_EQ(s.TIn, 0);
    EXPECT_EQ(s.TOut, 1);
}

TEST(Clip3dSpaceSegment, TurnsAllFourPointsAboutTheGivenPivot) {
    SpaceSegment s;
    s.Init({0, 10, 0}, {0, 20, 0});
    // P1 lies on the pivot and stays; P2 is (0, 10, 0) from it, which turns to (0, 0, -10). The
    // clip points must turn too, or they would leave the segment.
    s.Turn({90, 0, 0}, {0, 10, 0});
    EXPECT_EQ(s.P1.Current(), (Vec3{0, 10, 0}));
    EXPECT_EQ(s.P2.Current(), (Vec3{0, 10, -10}));
    EXPECT_EQ(s.Q1.Current(), s.P1.Current());
    EXPECT_EQ(s.Q2.Current(), s.P2.Current());
}

// Reset is allowed before Init, so the members need zero starting values.
TEST(Clip3dSpaceSegment, ResetOfANeverBuiltObjectKeepsItsPointsAtZero) {
    SpaceSegment s;
    Body b;
    s.Reset();
    b.Reset();
    EXPECT_EQ(s.P1.Current(), (Vec3{}));
    EXPECT_EQ(s.Q2.Current(), (Vec3{}));
    EXPECT_EQ(b.Pivot, (Vec3{}));
    EXPECT_EQ(b.Vertex[6].Current(), (Vec3{}));
}

}  // namespace
}  // namespace clip3d
