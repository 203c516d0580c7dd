// The program: graphics start-up, then the seven surfaces one after another, a key after each.
#pragma once

#include <array>

#include "horizon/renderer.h"

namespace horizon {

struct ShowStep {
    SurfaceFunction function;
    Real scaleX, scaleY, scaleZ;   // held as Reals: the nearest Real to each decimal
    const char* prompt;            // ASCII, drawn at (0, 10) after the surface
};
extern const std::array<ShowStep, 7> Show;

// Starts the graphics device (on failure: the message on the console, exit code 1), sets the
// dark blue background and runs the show to its end.
void Program();

}  // namespace horizon
