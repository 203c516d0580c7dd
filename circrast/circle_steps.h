// Bresenham's incremental circle over one quadrant, from the top point (0, r) to the side point
// (r, 0), with integer decisions only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "boundary/pc/fixed_width.h"

namespace circrast {

enum class Move : uint8_t { Start, Horizontal, Diagonal, Vertical };

// The start point or one move, with the values after it; k is the pass that made it.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct Step {
    int16_t k;
    Move move;
    int16_t x, y, D;
    bool operator==(const Step&) const = default;
};
// NOLINTEND(readability-identifier-naming)

// The start point and every move of the method, in order.
std::vector<Step> QuadrantSteps(int16_t radius);

// How the move after a point is chosen: the test its D passes ("D < 0", "D > 0" or "D = 0"),
// the second decision value d that test works out (none at D = 0) and the move it makes.
struct Decision {
    const char* test;
    std::optional<int16_t> d;
    Move move;
};
Decision DecisionAt(int16_t x, int16_t y, int16_t D);  // NOLINT(readability-identifier-naming): the program's own names

// The word for a move, as a note tells it.
const char* MoveName(Move move);

using Point = pc::ScreenPoint;

// The four screen images of a step's point about the centre, in the order they are plotted:
// the start point has the first pair the other way round, as the program had it (at x = 0 the
// two coincide).
std::array<Point, 4> Images(const Step& step, Point centre);

}  // namespace circrast
