// The five-point figure of scale2d and its scaling about the screen origin.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "boundary/pc/fixed_width.h"

namespace scale2d {

using Point = pc::ScreenPoint;

// Five points, numbered 1 to 5; point 5 joins back to point 1.
struct Pentagon {
    std::array<Point, 5> points{};

    Point& operator()(int i) { return points[std::size_t(i - 1)]; }
    const Point& operator()(int i) const { return points[std::size_t(i - 1)]; }
    bool operator==(const Pentagon&) const = default;
};

// The fixed figure: a rectangle 90 wide and 80 high under a roof whose top is point 3.
Pentagon Shape();

// Each coordinate times its factor, rounded with halves away from zero, kept in 16 bits.
// A product beyond the 32-bit range ends the program with run-time error 207.
void ScalePentagon(double kx, double ky, Pentagon source, Pentagon& result);

}  // namespace scale2d
