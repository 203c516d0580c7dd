// Whole-number points and vectors in space, with the 32-bit arithmetic that wraps on overflow.
#pragma once

#include <cstdint>

namespace clip3d {

struct Vec3 {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Wrapping 32-bit arithmetic, done in unsigned so that overflow is defined.
inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

inline Vec3 operator+(Vec3 a, Vec3 b) { return {WrapAdd(a.X, b.X), WrapAdd(a.Y, b.Y), WrapAdd(a.Z, b.Z)}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {WrapSub(a.X, b.X), WrapSub(a.Y, b.Y), WrapSub(a.Z, b.Z)}; }

// A.X*B.X + A.Y*B.Y + A.Z*B.Z, wrapping.
int32_t Dot(Vec3 a, Vec3 b);
// A x B, wrapping.
Vec3 Cross(Vec3 a, Vec3 b);

// A if A < B, else B.
double MinReal(double a, double b);
// B if A <= B, else A.
double MaxReal(double a, double b);

}  // namespace clip3d
