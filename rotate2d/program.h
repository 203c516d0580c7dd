// rotate2d: a box's wire frame turned about a fixed point, 0.2 radian every 2 seconds, pass
// after pass of 31 steps, until a key.
#pragma once

#include <cstdint>

#include "boundary/pc/real.h"
#include "rotate2d/brick.h"

namespace rotate2d {

inline constexpr uint16_t FigureColour = 3;   // cyan
inline constexpr uint16_t MarkColour = 4;     // red
inline constexpr int16_t StepsPerPass = 31;
inline constexpr uint32_t ShowMs = 30000;
inline constexpr uint32_t StepMs = 2000;

// The turn of one step: 0.2 as the 6-byte real holds it.
inline double StepAngle() { return pc::Real48(0.2); }

// The figure and its centre of rotation, from the screen's size.
void BuildScreenBrick(Brick& figure);
Point RotationCentre();

void DrawBrick(const Brick& brick);    // in cyan
void EraseBrick(const Brick& brick);   // in the background colour

// The whole program.
void Program();

}  // namespace rotate2d
