#include "boundary/machine.h"
#include "scale2d/scale2d.h"

namespace {

constexpr const char* kHelpUtf8 =
    "scale2d: scaling a plane figure.\n"
    "\n"
    "Asks at the console for two scale factors, for x and for y (reals, such as 2 or 1.5), then\n"
    "draws a five-point figure (a box with a roof) in red on the 640x480 graphics screen. After\n"
    "20 seconds it erases the figure and draws it scaled about the screen's top-left corner:\n"
    "every coordinate times its factor, rounded, halves away from zero. A factor above 1 also\n"
    "moves the figure away from the corner; a negative one mirrors it out of sight.\n"
    "\n"
    "Keys: type each factor and press Enter. At the end any key, then Enter, ends the program\n"
    "  (Enter alone ends it at once).\n"
    "Files: none.\n"
    "A reply that is no number ends the program with run-time error 106; a factor so large that\n"
    "a product leaves the 32-bit range, with run-time error 207.\n"
    "\n"
    "Exit codes: 0 done, 1 graphics start-up failed, 106 or 207 as above, 124 headless script\n"
    "used up.\n";

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"scale2d", kHelpUtf8}, argc, argv, &scale2d::Program);
}
