// Painting the solid: faces sorted far to near, those turned away dropped, each of the rest
// filled as a triangle in one shade of its colour family, from the angle to the light.
#pragma once

#include <cstdint>

#include "shade3d/frame_buffer.h"
#include "shade3d/solid.h"

namespace shade3d {

// The light position the user moves: the marker's offset from the window's centre.
struct LightPosition {
    int16_t x = -30;  // -60..60, positive to the right
    int16_t y = -30;  // -50..50, positive downward on the screen
};

// The direction toward the light, scaled to length about 1000; z always negative.
struct LightDirection {
    int16_t x, y, z;
    bool operator==(const LightDirection&) const = default;
};

// The vector (x, -y, -50) of the light position, scaled to length 1000.
LightDirection AimLight(const LightPosition& light);

// Sorts solid.faces by falling depth (a bubble sort that starts from the previous frame's
// order), then shades and fills every face turned toward the viewer, far ones first.
void DrawSolid(Solid& solid, const LightDirection& light, FrameBuffer& fb);

// Fills the triangle row by row; each row's ends are computed from its own row number.
void FillTriangle(FrameBuffer& fb, ScreenPoint a, ScreenPoint b, ScreenPoint c, uint8_t colour);

}  // namespace shade3d
