#include "rotate2d/brick.h"

#include <cmath>

#include "boundary/pc/fixed_width.h"

namespace rotate2d {

using pc::Wrap16;

void BuildBrick(int16_t a, int16_t b, int16_t w, int16_t h, int16_t hh, int16_t d, Brick& brick) {
    brick(1) = {a, b};
    brick(2) = {Wrap16(a + w), b};
    brick(3) = {Wrap16(a + w - d), Wrap16(b + h)};
    brick(4) = {Wrap16(a - d), Wrap16(b + h)};
    brick(5) = {Wrap16(a - d), Wrap16(b + h + hh)};
    brick(6) = {Wrap16(a + w - d), Wrap16(b + h + hh)};
    brick(7) = {Wrap16(a + w), Wrap16(b + hh)};
    brick(8) = {a, Wrap16(b + hh)};
    // TurnBrick puts points 1 and 9 through the same sums, so the outline stays closed after each
    // turn.
    brick(9) = brick(1);
}

void TurnBrick(Brick& brick, double angle, int16_t cx, int16_t cy) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    // Turns the points the step before rounded, not the start figure by the whole angle as the
    // textbook would: the roundings add up over a pass, as in the program (each pass starts
    // afresh).
    for (Point& p : brick.points) {
        const double X = p.x, Y = p.y;  // NOLINT(readability-identifier-naming): the program's own names
        // The sums go from left to right, as the rounding of each step depends on it.
        p.x = pc::Round16(X * c - Y * s - cx * c + cy * s + cx);
        p.y = pc::Round16(X * s + Y * c - cx * s - cy * c + cy);
    }
}

}  // namespace rotate2d
