#include "clip3d/vec3.h"

namespace clip3d {

int32_t Dot(Vec3 a, Vec3 b) {
    return WrapAdd(WrapAdd(WrapMul(a.X, b.X), WrapMul(a.Y, b.Y)), WrapMul(a.Z, b.Z));
}

Vec3 Cross(Vec3 a, Vec3 b) {
    return {WrapSub(WrapMul(a.Y, b.Z), WrapMul(a.Z, b.Y)),
            WrapSub(WrapMul(a.Z, b.X), WrapMul(a.X, b.Z)),
            WrapSub(WrapMul(a.X, b.Y), WrapMul(a.Y, b.X))};
}

double MinReal(double a, double b) { return a < b ? a : b; }

double MaxReal(double a, double b) { return a <= b ? b : a; }

}  // namespace clip3d
