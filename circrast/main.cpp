#include "boundary/machine.h"
#include "circrast/circrast.h"

namespace {

constexpr const char* kHelpUtf8 =
    "circrast: Bresenham's circle, step by step.\n"
    "\n"
    "Rasterizes the circle of radius 8 about (240, 240) on the 640x480 graphics screen with\n"
    "Bresenham's incremental method: one quadrant from the top point to the side point with\n"
    "integer decisions only, every point mirrored into the four quadrants and drawn in yellow.\n"
    "\n"
    "Keys: Enter closes the step table; then any key ends the program.\n"
    "Files: writes the step table result4.txt in the current directory (the program's\n"
    "  d:\\lab\\bin\\result4.txt): a title, a heading and one row per plotted point\n"
    "  (step, x, y), 50 lines ended by CR LF, code page 866. It is complete once Enter is pressed.\n"
    "  When it cannot be made the program ends with the run-time error report.\n"
    "\n"
    "Exit codes: 0 done, 1 graphics start-up failed, a run-time error number when the table\n"
    "cannot be written, 124 headless script used up.\n";

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"circrast", kHelpUtf8}, argc, argv, &circrast::Program);
}
