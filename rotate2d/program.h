// rotate2d: a box's wire frame turned about a fixed point, 0.2 radian every 2 seconds, pass
// after pass of 31 steps, until a key.
#pragma once

#include <cstdint>

#include "boundary/pc/real.h"
#include "boundary/run/program.h"
#include "rotate2d/brick.h"

namespace rotate2d {

inline constexpr uint16_t FigureColour = 3;  // cyan
inline constexpr uint16_t MarkColour = 4;    // red
inline constexpr int16_t StepsPerPass = 31;
inline constexpr uint32_t ShowMs = 30000;
inline constexpr uint32_t StepMs = 2000;

// The turn of one step: 0.2 as the 6-byte real holds it.
inline double StepAngle() { return pc::Real48(0.2); }

// The figure and its centre of rotation, from the screen's size.
void BuildScreenBrick(Brick& figure);
Point RotationCentre();

void DrawBrick(const Brick& brick);   // in cyan
void EraseBrick(const Brick& brick);  // in the background colour

// The whole program.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "rotate2d: a plane figure turning about a point, step by step.\n"
    "\n"
    "Draws the wire frame of a box in oblique projection in cyan on the 640x480 graphics screen,\n"
    "sized from the screen, with a red mark on the centre of rotation at the right edge of its\n"
    "front face. After 30 seconds it writes a hint and turns the figure clockwise by 0.2 radian\n"
    "every 2 seconds: 31 steps, just short of a full turn, then back to the start and again.\n"
    "Each step turns the rounded points of the step before, so the rounding errors add up.\n"
    "\n"
    "Keys:\n"
    "  Any key ends the program after the step under way (a key pressed during the first\n"
    "  30 seconds: after the first step).\n"
    "\n"
    "Files:\n"
    "  none.\n";

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: nothing is drawn"},
};

inline constexpr pc::ProgramInfo Info{"rotate2d", Help, Exits, true};

}  // namespace rotate2d
