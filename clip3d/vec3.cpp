/*
 * Wrapping 32-bit products of vectors, and the smaller and larger of two reals.
 */
#include "clip3d/vec3.h"

namespace clip3d {

using pc::Add32;
using pc::Mul32;
using pc::Sub32;

int32_t Dot(Vec3 a, Vec3 b) { return Add32(Add32(Mul32(a.X, b.X), Mul32(a.Y, b.Y)), Mul32(a.Z, b.Z)); }

Vec3 Cross(Vec3 a, Vec3 b) {
    return {Sub32(Mul32(a.Y, b.Z), Mul32(a.Z, b.Y)), Sub32(Mul32(a.Z, b.X), Mul32(a.X, b.Z)),
            Sub32(Mul32(a.X, b.Y), Mul32(a.Y, b.X))};
}

double MinReal(double a, double b) { return a < b ? a : b; }

// If either is NaN this gives A, while MinReal gives B.
double MaxReal(double a, double b) { return a <= b ? b : a; }

}  // namespace clip3d
