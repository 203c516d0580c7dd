// scale2d: the five-point figure shown for 20 seconds, then scaled by two typed factors.
#pragma once

#include <cstdint>

#include "boundary/run/program.h"
#include "scale2d/pentagon.h"

namespace scale2d {

inline constexpr uint16_t FigureColour = 4;  // red
inline constexpr uint32_t ShowMs = 20000;

void DrawPentagon(Pentagon p);   // in red
void ErasePentagon(Pentagon p);  // in black

// The whole program.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "scale2d: a plane figure scaled by two typed factors.\n"
    "\n"
    "Asks at the console for two scale factors, for x and for y (reals, such as 2 or 1.5), then\n"
    "draws a five-point figure (a box with a roof) in red on the 640x480 graphics screen. After\n"
    "20 seconds it erases the figure and draws it scaled about the screen's top-left corner:\n"
    "every coordinate times its factor, rounded, halves away from zero. A factor above 1 also\n"
    "moves the figure away from the corner; a negative one mirrors it out of sight.\n"
    "\n"
    "Keys:\n"
    "  Type each factor and press Enter. At the end any key, then Enter, ends the program\n"
    "  (Enter alone ends it at once).\n"
    "\n"
    "Files:\n"
    "  none.\n";

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed, after the two factors: nothing is drawn"},
    {106, "invalid numeric format: a reply is no number"},
    {207, "invalid floating point operation: a factor so large that a product leaves 32 bits"},
};

inline constexpr pc::ProgramInfo Info{"scale2d", Help, Exits, true};

}  // namespace scale2d
