#include "clip3d/objects.h"

#include <cmath>
#include <cstddef>

#include "boundary/pc/fixed_width.h"
#include "boundary/pc/real.h"

namespace clip3d {

namespace {
// One degree in radians, as the 6-byte real holds pi/180.
constexpr double Degree = 0.017453292519945762;
}  // namespace

void TurnPoint::Init(Vec3 p) {
    BaseX = p.X;
    BaseY = p.Y;
    BaseZ = p.Z;
    Reset();
}

void TurnPoint::Reset() {
    AngleX = AngleY = AngleZ = 0;
    X = BaseX;
    Y = BaseY;
    Z = BaseZ;
}

// Each axis rounds its results before the next one takes them, as the program's whole-number
// points did (the textbook turns once by the product of the three); the show's pixels depend on
// it. pc::Round stops the program with run-time error 207 when a coordinate leaves 32 bits.
void TurnPoint::Turn(Vec3 delta, Vec3 pivot) {
    AngleX = pc::Add32(AngleX, delta.X) % 360;
    AngleY = pc::Add32(AngleY, delta.Y) % 360;
    AngleZ = pc::Add32(AngleZ, delta.Z) % 360;
    const double a = AngleX * Degree;
    const double b = AngleY * Degree;
    const double c = AngleZ * Degree;

    const double x = pc::Sub32(BaseX, pivot.X);
    const double y = pc::Sub32(BaseY, pivot.Y);
    const double z = pc::Sub32(BaseZ, pivot.Z);

    // About X: +Y goes toward -Z.
    X = int32_t(x);
    Y = pc::Round(y * std::cos(a) + z * std::sin(a));
    Z = pc::Round(z * std::cos(a) - y * std::sin(a));

    // About Y: +X goes toward +Z.
    const int32_t xb = pc::Round(X * std::cos(b) - Z * std::sin(b));
    const int32_t zb = pc::Round(X * std::sin(b) + Z * std::cos(b));
    X = xb;
    Z = zb;

    // About Z: +X goes toward -Y.
    const int32_t xc = pc::Round(X * std::cos(c) + Y * std::sin(c));
    const int32_t yc = pc::Round(Y * std::cos(c) - X * std::sin(c));
    X = xc;
    Y = yc;

    X = pc::Add32(X, pivot.X);
    Y = pc::Add32(Y, pivot.Y);
    Z = pc::Add32(Z, pivot.Z);
}

void Body::Init(Vec3 left, Vec3 right) {
    const std::array<Vec3, 8> corners = {{
        {left.X, left.Y, left.Z},
        {left.X, right.Y, left.Z},
        {right.X, right.Y, left.Z},
        {right.X, left.Y, left.Z},
        {left.X, left.Y, right.Z},
        {left.X, right.Y, right.Z},
        {right.X, right.Y, right.Z},
        {right.X, left.Y, right.Z},
    }};
    for (std::size_t v = 0; v < Vertex.size(); ++v) Vertex[v].Init(corners[v]);

    Faces = FaceTable;
    for (std::size_t i = 0; i < Normal.size(); ++i) {
        const Vec3 a = Vertex[Faces[i][1]].Base() - Vertex[Faces[i][0]].Base();
        const Vec3 b = Vertex[Faces[i][2]].Base() - Vertex[Faces[i][1]].Base();
        Normal[i].Init(Cross(a, b));
    }

    // Half the diagonal vector: the centre only when the left corner is the origin.
    const Vec3 diagonal = right - left;
    Pivot = {diagonal.X / 2, diagonal.Y / 2, diagonal.Z / 2};
    Reset();
}

void Body::Reset() {
    for (TurnPoint& v : Vertex) v.Reset();
    for (TurnPoint& n : Normal) n.Reset();
}

// Normals turn like points, about the same pivot: only the sign of their Z is used.
void Body::Turn(Vec3 delta) {
    for (TurnPoint& v : Vertex) v.Turn(delta, Pivot);
    for (TurnPoint& n : Normal) n.Turn(delta, Pivot);
}

void SpaceSegment::Init(Vec3 first, Vec3 second) {
    P1.Init(first);
    Q1.Init(first);
    P2.Init(second);
    Q2.Init(second);
    Reset();
}

void SpaceSegment::Reset() {
    P1.Reset();
    Q1.Reset();
    P2.Reset();
    Q2.Reset();
    Inner = true;
    Clipped = false;
    TIn = 0;
    TOut = 1;
    Crossings = {};
}

void SpaceSegment::Turn(Vec3 delta, Vec3 pivot) {
    P1.Turn(delta, pivot);
    Q1.Turn(delta, pivot);
    P2.Turn(delta, pivot);
    Q2.Turn(delta, pivot);
}

}  // namespace clip3d
