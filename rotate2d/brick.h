// The figure of rotate2d: the wire frame of a box in oblique projection, and its turn about a
// point on rounded screen points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "boundary/pc/fixed_width.h"

namespace rotate2d {

using Point = pc::ScreenPoint;

// Nine points, numbered 1 to 9; point 9 equals point 1 and closes the outline.
struct Brick {
    std::array<Point, 9> points{};

    Point& operator()(int i) { return points[std::size_t(i - 1)]; }
    const Point& operator()(int i) const { return points[std::size_t(i - 1)]; }
    bool operator==(const Brick&) const = default;
};

// Front face (points 1, 2, 7, 8) w wide and hh high at (a, b); the back face (4, 3, 6, 5)
// shifted by (-d, +h).
void BuildBrick(int16_t a, int16_t b, int16_t w, int16_t h, int16_t hh, int16_t d, Brick& brick);

// Turns every point by angle (radians; clockwise on the screen for a positive angle) about
// (cx, cy), each from its rounded position before this step.
void TurnBrick(Brick& brick, double angle, int16_t cx, int16_t cy);

}  // namespace rotate2d
