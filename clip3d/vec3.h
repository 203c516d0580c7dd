// Whole-number points and vectors in space, with the 32-bit arithmetic that wraps on overflow.
#pragma once

#include <cstdint>

#include "boundary/pc/fixed_width.h"

namespace clip3d {

// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct Vec3 {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};
// NOLINTEND(readability-identifier-naming)

// Coordinate by coordinate, wrapping.
inline Vec3 operator+(Vec3 a, Vec3 b) { return {pc::Add32(a.X, b.X), pc::Add32(a.Y, b.Y), pc::Add32(a.Z, b.Z)}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {pc::Sub32(a.X, b.X), pc::Sub32(a.Y, b.Y), pc::Sub32(a.Z, b.Z)}; }

// A.X*B.X + A.Y*B.Y + A.Z*B.Z, wrapping.
int32_t Dot(Vec3 a, Vec3 b);
// A x B, wrapping.
Vec3 Cross(Vec3 a, Vec3 b);

// A if A < B, else B.
double MinReal(double a, double b);
// B if A <= B, else A.
double MaxReal(double a, double b);

}  // namespace clip3d
