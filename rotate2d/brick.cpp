#include "rotate2d/brick.h"

#include <cmath>

#include "boundary/real.h"

namespace rotate2d {

namespace {

int16_t I16(int v) { return static_cast<int16_t>(v); }

}  // namespace

void BuildBrick(int16_t a, int16_t b, int16_t w, int16_t h, int16_t hh, int16_t d, Brick& brick) {
    brick(1) = {a, b};
    brick(2) = {I16(a + w), b};
    brick(3) = {I16(a + w - d), I16(b + h)};
    brick(4) = {I16(a - d), I16(b + h)};
    brick(5) = {I16(a - d), I16(b + h + hh)};
    brick(6) = {I16(a + w - d), I16(b + h + hh)};
    brick(7) = {I16(a + w), I16(b + hh)};
    brick(8) = {a, I16(b + hh)};
    brick(9) = brick(1);
}

void TurnBrick(Brick& brick, double angle, int16_t cx, int16_t cy) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    for (Point& p : brick.points) {
        const double X = p.x, Y = p.y;
        // The sums go from left to right, as the rounding of each step depends on it.
        p.x = I16(pc::Round(X * c - Y * s - cx * c + cy * s + cx));
        p.y = I16(pc::Round(X * s + Y * c - cx * s - cy * c + cy));
    }
}

}  // namespace rotate2d
