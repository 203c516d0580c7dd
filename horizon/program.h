// The program: graphics start-up, then the seven surfaces one after another, a key after each.
#pragma once

#include <array>

#include "boundary/run/program.h"
#include "horizon/renderer.h"

namespace horizon {

struct ShowStep {
    SurfaceFunction function;
    Real scaleX, scaleY, scaleZ;  // held as Reals: the nearest Real to each decimal
    const char* prompt;           // ASCII, drawn at (0, 10) after the surface
};
extern const std::array<ShowStep, 7> Show;

// Starts the graphics device (on failure: the message on the console, exit code 1), sets the
// dark blue background and runs the show to its end.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "horizon: seven surfaces z = f(u, v) by the floating-horizon method.\n"
    "\n"
    "Draws the surfaces one after another, seen obliquely from above with hidden lines removed,\n"
    "each with its axis lines, on a dark blue 640x480 screen:\n"
    "  sin(q)/q and -sin(q)/q with q = u*u + v*v, the same of q*q, cos(u*v),\n"
    "  u*v*(u - v)*(u + v) and 0.5*sin(2u)*sin(2v).\n"
    "\n"
    "Keys:\n"
    "  Any key shows the next surface; after the seventh, any key ends the program.\n"
    "  A cursor or function key counts as two presses (it also skips the next surface).\n"
    "\n"
    "Files:\n"
    "  none.\n";

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: Graph Error! Can not find \"VGA.DRV\" on the console"},
};

inline constexpr pc::ProgramInfo Info{"horizon", Help, Exits, true};

}  // namespace horizon
