// The solid: a cuboctahedron of twelve vertices stored as twenty triangles, turned about three
// axes from its model coordinates every frame, moved in depth and put on the screen.
#pragma once

#include <array>
#include <cstdint>

#include "boundary/pc/fixed_width.h"

namespace shade3d {

// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct SolidVertex {
    int16_t MX, MY, MZ;  // model coordinates: x right, y up, z away from the viewer
    int16_t VX, VY, VZ;  // view coordinates, rewritten by every TurnSolid
};
// NOLINTEND(readability-identifier-naming)

// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct SolidFace {
    int16_t I0, I1, I2;  // vertex indices, counter-clockwise as seen when the face is shown
    int16_t ShadeBase;   // first palette entry of the face's colour family
};
// NOLINTEND(readability-identifier-naming)

constexpr int16_t Blue = 160, Red = 80, Green = 0;

constexpr double SpinStep = 0.01;  // radians per frame while a turning key is held
constexpr int16_t NearestDistance = -50;
constexpr int16_t FarthestDistance = 300;

struct Solid {
    std::array<SolidVertex, 12> vertices{};
    std::array<SolidFace, 20> faces{};  // kept in the last frame's depth order
    double spinX = 0, spinY = 0, spinZ = 0;
    int16_t distance = 0;
};

// The solid at start-up: the model tables filled, no turn, distance 0, view coordinates 0.
Solid StartSolid();

// Adds the increments to the total turns and computes every vertex's view coordinates afresh
// from its model coordinates: about x, then y, then z, each rounded before the next.
void TurnSolid(Solid& solid, double dX, double dY, double dZ);

using pc::ScreenPoint;

// Perspective from an eye 180 units in front of the plane z = 0, through the screen's centre.
ScreenPoint ProjectVertex(const SolidVertex& v);

}  // namespace shade3d
