/*
 * Checks the solid's model, its turning and its projection onto the screen. StartSolid supplies
 * vertices with model coordinates and empty view coordinates; TurnSolid adds angles to the running
 * totals and writes the view coordinates from the model; ProjectVertex makes a screen point of
 * those. A test must therefore turn the solid, if only by zero, before it looks at view
 * coordinates or projects them. The model tests treat faces as directed edges and normals, and the
 * turning tests compare with fixed figures or with a separate calculation by hand.
 */
#include "shade3d/solid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>

namespace shade3d {
namespace {

struct Xyz {
    int16_t x, y, z;
    bool operator==(const Xyz&) const = default;
};
// Lets gtest print the coordinates when two points differ.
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
        // A held arrow counts as 1.0 and gives one SpinStep, an idle one gives 0. TurnSolid runs
        // even when none is held, which fills the view coordinates.
        TurnSolid(s, double(left) * SpinStep, double(right) * SpinStep, double(down) * SpinStep);
    }
    return s;
}

Xyz Model(const Solid& s, int vertex) {
    const SolidVertex& v = s.vertices[size_t(vertex)];
    return {v.MX, v.MY, v.MZ};
}

struct Vec {
    double x, y, z;
};
// The subtraction is done in int, to which int16_t is promoted, so it cannot overflow.
Vec Minus(const Xyz& a, const Xyz& b) { return {double(a.x - b.x), double(a.y - b.y), double(a.z - b.z)}; }
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }

// (v1 - v0) x (v2 - v0) in model coordinates. The back-face test takes the opposite product,
// the one that points into the solid.
Vec OutwardNormal(const Solid& s, const SolidFace& f) {
    // The direction depends on the order of the corners: swapping two of them would turn the
    // normal inward.
    const Xyz v0 = Model(s, f.I0);
    return Cross(Minus(Model(s, f.I1), v0), Minus(Model(s, f.I2), v0));
}

using Edge = std::pair<int16_t, int16_t>;
// Keeps the face's own direction and closes the loop with the edge from the last corner back to
// the first.
std::array<Edge, 3> EdgesOf(const SolidFace& f) { return {{{f.I0, f.I1}, {f.I1, f.I2}, {f.I2, f.I0}}}; }

// How many faces go round each edge in that direction.
std::map<Edge, int> DirectedEdges(const Solid& s) {
    std::map<Edge, int> edges;
    for (const SolidFace& f : s.faces)
        for (const Edge& e : EdgesOf(f)) ++edges[e];
    return edges;
}

bool ShareAnEdge(const SolidFace& a, const SolidFace& b) {
    // Exactly two common corners make a shared edge. A face compared with itself has three and
    // does not count.
    const std::set<int16_t> corners = {b.I0, b.I1, b.I2};
    return corners.count(a.I0) + corners.count(a.I1) + corners.count(a.I2) == 2;
}

TEST(Solid, StartsUnturnedAtDistanceZeroWithZeroViewCoordinates) {
    const Solid s = StartSolid();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(View(s, i), (Xyz{0, 0, 0})) << "vertex " << i;
    EXPECT_EQ(s.distance, 0);
    EXPECT_EQ(s.spinX, 0.0);
    EXPECT_EQ(s.spinY, 0.0);
    EXPECT_EQ(s.spinZ, 0.0);
}

TEST(Solid, EveryEdgeBelongsToTwoFacesThatGoRoundItInOppositeDirections) {
    const Solid s = StartSolid();
    for (const SolidFace& f : s.faces) {
        // A repeated corner would shrink the set below three.
        EXPECT_EQ((std::set<int16_t>{f.I0, f.I1, f.I2}).size(), 3u) << "a face of three corners";
        for (const int16_t i : {f.I0, f.I1, f.I2}) EXPECT_TRUE(i >= 0 && i < 12) << i;
    }
    const std::map<Edge, int> edges = DirectedEdges(s);
    for (const auto& [edge, faces] : edges) {
        // On a closed surface whose faces all go round the same way, neighbours run along their
        // common edge in opposite directions. Each directed edge then occurs once, with its
        // reverse in the neighbour. A flipped face would repeat its neighbours' directions.
        EXPECT_EQ(faces, 1) << edge.first << "->" << edge.second << " in more than one face";
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
            << edge.first << "->" << edge.second << " has no face on its other side";
    }
}

TEST(Solid, IsOneClosedSurfaceWithVMinusEPlusFOfTwo) {
    const Solid s = StartSolid();
    std::set<int16_t> vertices;
    std::set<Edge> edges;  // either way round
    for (const SolidFace& f : s.faces) {
        vertices.insert({f.I0, f.I1, f.I2});
        // Puts the smaller index first, so that 0->3 and 3->0 count as one edge.
        for (const auto& [from, to] : EdgesOf(f)) edges.insert(std::minmax(from, to));
    }
    const int v = int(vertices.size()), e = int(edges.size()), f = int(s.faces.size());
    EXPECT_EQ(v, 12);
    EXPECT_EQ(e, 30);
    // 12 - 30 + 20 = 2, the figure for a surface without holes; a ring would give 0.
    EXPECT_EQ(v - e + f, 2);
}

TEST(Solid, EveryFaceNormalPointsOutward) {
    const Solid s = StartSolid();
    Vec centre{0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        const Xyz m = Model(s, i);
        // The mean of the twelve vertices, so the test does not rely on the solid sitting exactly
        // round the origin.
        centre = {centre.x + m.x / 12.0, centre.y + m.y / 12.0, centre.z + m.z / 12.0};
    }
    for (size_t k = 0; k < s.faces.size(); ++k) {
        const SolidFace& f = s.faces[k];
        const Xyz a = Model(s, f.I0), b = Model(s, f.I1), c = Model(s, f.I2);
        const Vec middle{(a.x + b.x + c.x) / 3.0 - centre.x, (a.y + b.y + c.y) / 3.0 - centre.y,
                         (a.z + b.z + c.z) / 3.0 - centre.z};
        // The middle of the face, seen from the centre, points outward on a convex solid, so a
        // positive product means that the normal does too.
        EXPECT_GT(Dot(OutwardNormal(s, f), middle), 0) << "face " << k;
    }
}

TEST(Solid, ACuboctahedronOfRadiusAbout45WithItsLandmarks) {
    const Solid s = StartSolid();
    for (int i = 0; i < 12; ++i) {
        // Coordinates are whole numbers, so the radius varies a little: vertex 0 at (0, -45, 0)
        // has 45, vertex 2 at (0, 0, 46) has 46.
        const double r = Length(Minus(Model(s, i), Xyz{0, 0, 0}));
        EXPECT_TRUE(r >= 44.5 && r <= 47) << "vertex " << i << " at " << r;
    }
    // Returns the index of the vertex with the smallest value, the first one on a tie. Passing a
    // negated coordinate finds the largest instead.
    const auto lowest = [&](auto coordinate) {
        int best = 0;
        for (int i = 1; i < 12; ++i)
            if (coordinate(Model(s, i)) < coordinate(Model(s, best))) best = i;
        return best;
    };
    EXPECT_EQ(lowest([](const Xyz& m) { return m.y; }), 0) << "the bottom";
    EXPECT_EQ(lowest([](const Xyz& m) { return -m.y; }), 10) << "the top";
    // A smaller z is nearer the viewer, and y grows upward.
    EXPECT_EQ(lowest([](const Xyz& m) { return m.z; }), 5) << "nearest the viewer";
    EXPECT_EQ(lowest([](const Xyz& m) { return -m.z; }), 2) << "the farthest";
}

TEST(Solid, EightBlueTrianglesAndSixSquaresOfTwoHalvesInRedAndGreen) {
    const Solid s = StartSolid();
    std::map<int16_t, int> family;
    for (const SolidFace& f : s.faces) ++family[f.ShadeBase];
    EXPECT_EQ(family, (std::map<int16_t, int>{{Green, 6}, {Red, 6}, {Blue, 8}}));
    for (size_t k = 0; k < s.faces.size(); ++k) {
        const SolidFace& f = s.faces[k];
        int halves = 0;
        for (const SolidFace& g : s.faces) {
            if (&g == &f || !ShareAnEdge(f, g)) continue;
            // The cosine of the angle between the two normals: 1 for faces in one plane. In an
            // exact cuboctahedron it is 0.577 between a triangle and a square, so the limits 0.99
            // and 0.9 leave room for the rounded coordinates.
            const double inOnePlane = Dot(OutwardNormal(s, f), OutwardNormal(s, g)) /
                                      (Length(OutwardNormal(s, f)) * Length(OutwardNormal(s, g)));
            // Squares border only on triangles in this solid, so a neighbour of the same colour
            // can only be the other half of the same square.
            const bool sameSquare = g.ShadeBase == f.ShadeBase;
            halves += sameSquare;
            if (sameSquare) EXPECT_GT(inOnePlane, 0.99) << "face " << k << ": the halves of a square lie in one plane";
            else EXPECT_LT(inOnePlane, 0.9) << "face " << k << ": a triangle meets a square at an angle";
        }
        EXPECT_EQ(halves, f.ShadeBase == Blue ? 0 : 1) << "face " << k;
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
    // One step of 0.01 moves a coordinate by at most about 46 * 0.01 = 0.46, less than half a
    // unit, so rounding brings back the model value.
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

// After two frames the total is 0.02 and vertex 2 gets y = 46 * sin 0.02 = 0.92, rounded to 1.
// After 157 frames it is 1.57, just short of a quarter turn of 1.5708, so y and z have changed
// places, one with its sign reversed.
INSTANTIATE_TEST_SUITE_P(Frames, LeftArrowTurn,
                         testing::Values(TurnCase{2, 0, {0, -45, 1}}, TurnCase{2, 2, {0, 1, 46}},
                                         TurnCase{2, 5, {0, -1, -45}}, TurnCase{2, 10, {0, 45, -1}},
                                         TurnCase{157, 0, {0, 0, 45}}, TurnCase{157, 2, {0, 46, 0}},
                                         TurnCase{157, 5, {0, -45, 0}}, TurnCase{157, 10, {0, 0, -45}}));

TEST(TurnSolid, RoundsAfterEveryTurn) {
    // With all three arrows held for one frame, each turn alone moves no coordinate by half a
    // unit; rounding only at the end would move vertex 1 to (33, -22, 23).
    const Solid s = TurnedFrames(1, true, true, true);
    for (int i = 0; i < 12; ++i) {
        const SolidVertex& v = s.vertices[size_t(i)];
        EXPECT_EQ(View(s, i), (Xyz{v.MX, v.MY, v.MZ})) << "vertex " << i;
    }
}

// The turn of the pair (p, q) by angle: p cos + q sin and q cos - p sin, each rounded.
std::pair<int16_t, int16_t> TurnPair(int16_t p, int16_t q, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Both results use the unturned p and q. lround takes halves away from zero, also for negative
    // values.
    return {int16_t(std::lround(p * c + q * s)), int16_t(std::lround(q * c - p * s))};
}

// A vertex turned about x by a, then about y by b, then about z by c, from its model position.
Xyz TurnedByHand(const Xyz& m, double a, double b, double c) {
    // Each turn works on the rounded results of the one before, so the order of the three lines
    // matters.
    const auto [y1, z1] = TurnPair(m.y, m.z, a);
    const auto [x2, z2] = TurnPair(m.x, z1, b);
    // Here y comes first in the pair: y cos + x sin, and x cos - y sin. Passing x first would turn
    // the other way.
    const auto [y3, x3] = TurnPair(y1, x2, c);
    return {x3, y3, z2};
}

TEST(TurnSolid, TurnsAboutXThenYThenZOnTheTotals) {
    // Thirty frames with all three arrows held: each total is 0.01 added thirty times.
    double total = 0;
    // Added up step by step as the solid's totals are, so that both carry the same floating-point
    // error; 30 * SpinStep could differ in the last bits.
    for (int frame = 0; frame < 30; ++frame) total += SpinStep;
    const Solid s = TurnedFrames(30, true, true, true);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(View(s, i), TurnedByHand(Model(s, i), total, total, total)) << "vertex " << i;
}

TEST(TurnSolid, ComputesFromTheModelEveryTime) {
    // The same totals reached in one step or in many give the same picture: nothing accumulates.
    Solid many = TurnedFrames(100, false, true, false);
    Solid once = StartSolid();
    // Takes the total that the hundred steps really reached instead of 1.0, so both solids turn by
    // exactly the same angle.
    TurnSolid(once, 0, many.spinY, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(View(many, i), View(once, i)) << "vertex " << i;
}

TEST(TurnSolid, AddsTheDistanceToEveryViewZ) {
    Solid s = StartSolid();
    // Set before the turn, since it reaches the view coordinates only when TurnSolid writes them.
    s.distance = 300;
    TurnSolid(s, 0, 0, 0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.vertices[size_t(i)].VZ, s.vertices[size_t(i)].MZ + 300);
}

TEST(ProjectVertex, StartPositionFigures) {
    const Solid s = TurnedFrames(1, false, false, false);
    // Vertices 2 and 5 lie on the line of sight, one far and one near, so both fall on the centre
    // (160, 100) whatever their depth.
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
    // The last three numbers are the view coordinates. The scale is 180 / (180 + 180) = 0.5, so 10
    // units become 5 pixels: column 160 + 5, and row 100 - 5 because rows grow downward.
    EXPECT_EQ(ProjectVertex({0, 0, 0, 10, 10, 180}), (ScreenPoint{165, 95}));
    EXPECT_EQ(ProjectVertex({0, 0, 0, -10, -10, 0}), (ScreenPoint{150, 110}));
}

struct Extent {
    // Starts inside out, so the first point replaces all four values.
    int left = 1000, right = -1000, top = 1000, bottom = -1000;
};

// The projected extent of the solid over many turns at one distance.
Extent ExtentOverTurns(int16_t distance) {
    Extent e;
    // The angles run from 0 to 6.0 in steps of 0.3 for x and y, and to 5.6 in steps of 0.7 for z,
    // nearly a full turn each: 21 * 21 * 9 = 3969 positions.
    for (int a = 0; a < 63; a += 3) {
        for (int b = 0; b < 63; b += 3) {
            for (int c = 0; c < 63; c += 7) {
                // A fresh solid each time, because TurnSolid adds to the totals and the angles
                // would otherwise pile up.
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
    // A ball of radius 47, the largest the model test allows, seen from 180 units reaches 47 * 180
    // / sqrt(180 * 180 - 47 * 47) = 48.7 pixels from the centre. That matches bounds of 49 either
    // way, inside the window's edges.
    EXPECT_GE(at0.left, 111);
    EXPECT_LE(at0.right, 209);
    EXPECT_GE(at0.top, 51);
    EXPECT_LE(at0.bottom, 149);

    // Nearest: cut by the window's edges (columns 100..220, rows 50..150), inside the buffer.
    const Extent near = ExtentOverTurns(NearestDistance);
    // FillTriangle does not clip to the window, so the points themselves must stay within the 320
    // by 200 buffer. At distance -50 the eye is 130 units away and the same ball reaches 69.8
    // pixels, which fits 160 and 100 plus or minus 70.
    EXPECT_GE(near.left, 90);
    EXPECT_LE(near.right, 230);
    EXPECT_GE(near.top, 30);
    EXPECT_LE(near.bottom, 170);
    // These four ask for the opposite, that the solid really does pass every edge of the window at
    // this distance.
    EXPECT_LT(near.left, 100);
    EXPECT_GT(near.right, 220);
    EXPECT_LT(near.top, 50);
    EXPECT_GT(near.bottom, 150);

    const Extent far = ExtentOverTurns(FarthestDistance);
    // At distance 300 the eye is 480 units away and the ball reaches 17.7 pixels, within 18 of the
    // centre.
    EXPECT_GE(far.left, 142);
    EXPECT_LE(far.right, 178);
    EXPECT_GE(far.top, 82);
    EXPECT_LE(far.bottom, 118);
}

}  // namespace
}  // namespace shade3d
