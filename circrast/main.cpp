#include "boundary/run/program.h"
#include "circrast/program.h"

namespace {

constexpr const char* HelpUtf8 =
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

constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: nothing is drawn or written"},
    {3, "path not found: the step table cannot be made (the current directory is gone)"},
    {5, "access denied: the step table cannot be made (no permission, or a directory of its name)"},
    {101, "disk write error: the step table does not fit on the disk"},
};

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"circrast", HelpUtf8, Exits, true}, argc, argv, &circrast::Program);
}
