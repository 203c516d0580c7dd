#include "boundary/machine.h"
#include "rotate2d/rotate2d.h"

namespace {

constexpr const char* kHelpUtf8 =
    "rotate2d: a plane figure turning about a point.\n"
    "\n"
    "Draws the wire frame of a box in oblique projection in cyan on the 640x480 graphics screen,\n"
    "sized from the screen, with a red mark on the centre of rotation at the right edge of its\n"
    "front face. After 30 seconds it writes a hint and turns the figure clockwise by 0.2 radian\n"
    "every 2 seconds: 31 steps, just short of a full turn, then back to the start and again.\n"
    "Each step turns the rounded points of the step before, so the rounding errors add up.\n"
    "\n"
    "Keys: any key ends the program after the step under way (a key pressed during the first\n"
    "  30 seconds: after the first step).\n"
    "Files: none.\n"
    "\n"
    "Exit codes: 0 done, 1 graphics start-up failed, 124 headless script used up.\n";

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"rotate2d", kHelpUtf8}, argc, argv, &rotate2d::Program);
}
