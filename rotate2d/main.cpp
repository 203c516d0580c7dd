#include "boundary/run/program.h"
#include "rotate2d/program.h"

namespace {

constexpr const char* HelpUtf8 =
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

constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: nothing is drawn"},
};

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"rotate2d", HelpUtf8, Exits, true}, argc, argv, &rotate2d::Program);
}
