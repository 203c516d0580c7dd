// linerast: a typed segment drawn three ways, each with its step table.
#pragma once

#include "boundary/run/program.h"

namespace linerast {

// The whole run: five values typed at the console, the three drawings with their step
// tables, the wait for a key.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "linerast: a segment becomes pixels three ways, with a step table for each.\n"
    "\n"
    "Asks at the console for the segment's two ends (x1, y1, x2, y2, in a frame whose origin is the\n"
    "screen's centre, y upward) and a colour (0-15). Then it draws the segment on the 640x480\n"
    "graphics screen with the digital differential analyser (in your colour), then with the\n"
    "step-by-step method and with Bresenham's method (both in magenta, over it), and writes one step\n"
    "table per method, each right after its drawing.\n"
    "\n"
    "Keys:\n"
    "  Type each value and press Enter, or several on one line separated by spaces or tabs\n"
    "  (Backspace edits the line). When the drawings are done, any key ends the program.\n"
    "\n"
    "Files:\n"
    "  Written in the current directory, code page 866, lines ended by CR LF:\n"
    "  result1.txt  the digital differential analyser's steps (D:\\lab\\bin\\result1.txt)\n"
    "  result.txt   the step-by-step method's steps (D:\\lab\\bin\\result.txt)\n"
    "  result2.txt  Bresenham's steps (D:\\lab\\bin\\result2.txt)\n"
    "  A table that cannot be written ends the program after its method's drawing; the tables\n"
    "  before it stay.\n";

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed, after the five values: nothing is drawn or written"},
    {3, "path not found: a step table cannot be made (the current directory is gone)"},
    {5, "access denied: a step table cannot be made (no permission, or a directory of its name)"},
    {101, "disk write error: a step table does not fit on the disk"},
    {106, "invalid numeric format: a typed value is no whole number"},
};

inline constexpr pc::ProgramInfo Info{"linerast", Help, Exits, true};

}  // namespace linerast
