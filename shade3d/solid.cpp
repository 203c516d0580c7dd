/*
 * A fixed model is turned through angles that add up from call to call, and its view coordinates
 * are then projected to screen points. The view coordinates are zero until the first turn, so a
 * solid has to be turned once before it is projected.
 */
#include "shade3d/solid.h"

#include <cmath>

#include "boundary/pc/fixed_width.h"

namespace shade3d {

using pc::Round16;

Solid StartSolid() {
    Solid s;
    constexpr int16_t model[12][3] = {
        {0, -45, 0},    {33, -23, 23}, {0, 0, 46},    {-32, -23, 23}, {-32, -23, -22}, {0, 0, -45},
        {32, -23, -22}, {32, 23, 23},  {32, 23, -22}, {-32, 23, -22}, {0, 45, 0},      {-32, 23, 23},
    };
    for (size_t i = 0; i < s.vertices.size(); ++i) {
        s.vertices[i] = {model[i][0], model[i][1], model[i][2], 0, 0, 0};
    }
    s.faces = {{
        {0, 6, 1, Blue},   {1, 7, 2, Blue},    {2, 11, 3, Blue},  {3, 4, 0, Blue}, {4, 9, 5, Blue},
        {5, 8, 6, Blue},   {8, 10, 7, Blue},   {9, 11, 10, Blue}, {1, 2, 3, Red},  {1, 3, 0, Red},
        {4, 5, 6, Green},  {4, 6, 0, Green},   {6, 8, 7, Red},    {6, 7, 1, Red},  {5, 9, 10, Green},
        {5, 10, 8, Green}, {10, 11, 2, Green}, {10, 2, 7, Green}, {9, 4, 3, Red},  {9, 3, 11, Red},
    }};
    return s;
}

void TurnSolid(Solid& solid, double dX, double dY, double dZ) {
    solid.spinX += dX;
    solid.spinY += dY;
    solid.spinZ += dZ;
    const double cosA = std::cos(solid.spinX), sinA = std::sin(solid.spinX);
    const double cosB = std::cos(solid.spinY), sinB = std::sin(solid.spinY);
    const double cosC = std::cos(solid.spinZ), sinC = std::sin(solid.spinZ);
    // Rounded to whole units after each axis, as the program's 16-bit view coordinates were;
    // worked from the model every frame, so the roundings never add up.
    for (SolidVertex& v : solid.vertices) {
        v.VY = Round16(v.MY * cosA + v.MZ * sinA);
        v.VZ = Round16(v.MZ * cosA - v.MY * sinA);

        v.VX = Round16(v.MX * cosB + v.VZ * sinB);
        // MX still serves as the old x here: the turn about x leaves x alone, while VX has just
        // been overwritten.
        v.VZ = Round16(v.VZ * cosB - v.MX * sinB);

        // VY is overwritten before VX is worked out, and both need its old value.
        const int16_t t = v.VY;
        v.VY = Round16(t * cosC + v.VX * sinC);
        v.VX = Round16(v.VX * cosC - t * sinC);

        v.VZ = pc::Add16(v.VZ, solid.distance);
    }
}

ScreenPoint ProjectVertex(const SolidVertex& v) {
    // The factor is 1 at VZ = 0 and 0.5 at VZ = 180. The nearest distance of -50 and a reach of
    // about 46 units keep the divisor above 80, well clear of zero.
    const double f = 180.0 / pc::Add16(v.VZ, 180);
    return {Round16(v.VX * f + 160), Round16(100 - v.VY * f)};
}

}  // namespace shade3d
