// circrast: one fixed circle rasterized by Bresenham's method, drawn in yellow, with a step
// table of every plotted point written to "d:\lab\bin\result4.txt".
#pragma once

#include <cstdint>

#include "boundary/run/program.h"
#include "circrast/circle_steps.h"

namespace circrast {

inline constexpr Point Centre{240, 240};
inline constexpr int16_t Radius = 8;
inline constexpr uint16_t Colour = 14;  // yellow
inline constexpr const char* TablePath = "d:\\lab\\bin\\result4.txt";

// The whole method with its table; the table is closed after the Enter key.
void TraceCircle();
// The whole program: graphics start-up, the circle, then a key.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "circrast: Bresenham's circle, step by step, with its step table.\n"
    "\n"
    "Rasterizes the circle of radius 8 about (240, 240) on the 640x480 graphics screen with\n"
    "Bresenham's incremental method: one quadrant from the top point to the side point with\n"
    "integer decisions only, every point mirrored into the four quadrants and drawn in yellow.\n"
    "\n"
    "Keys:\n"
    "  Enter closes the step table; then any key ends the program.\n"
    "\n"
    "Files:\n"
    "  result4.txt  the step table, written in the current directory (d:\\lab\\bin\\result4.txt):\n"
    "               a title, a heading and one row per plotted point (step, x, y), 50 lines,\n"
    "               code page 866, CR LF; complete once Enter is pressed. When it cannot be\n"
    "               made, the program ends before anything is drawn.\n";

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: nothing is drawn or written"},
    {3, "path not found: the step table cannot be made (the current directory is gone)"},
    {5, "access denied: the step table cannot be made (no permission, or a directory of its name)"},
    {101, "disk write error: the step table does not fit on the disk"},
};

inline constexpr pc::ProgramInfo Info{"circrast", Help, Exits, true};

}  // namespace circrast
