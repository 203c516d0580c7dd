#include "boundary/machine.h"
#include "show.h"

namespace {
const char* const kHelpUtf8 =
    "horizon: seven surfaces z = f(u, v) drawn one after another by the floating-horizon\n"
    "method, seen obliquely from above with hidden lines removed, each with its axis lines,\n"
    "on a dark blue 640x480 screen:\n"
    "  sin(q)/q and -sin(q)/q with q = u*u + v*v, the same of q*q, cos(u*v),\n"
    "  u*v*(u - v)*(u + v) and 0.5*sin(2u)*sin(2v).\n"
    "\n"
    "Keys: any key shows the next surface; after the seventh, any key ends the program.\n"
    "A cursor or function key counts as two presses (it also skips the next surface).\n"
    "\n"
    "Files: none. Takes no arguments. Exit code 0; 1 when the graphics start-up fails\n"
    "(the message Graph Error! Can not find \"VGA.DRV\" on the console).\n"
    "\n"
    "Headless example: printf '{snap s1}x{snap s2}x{snap s3}x{snap s4}x{snap s5}x{snap s6}x{snap s7}x' |\n"
    "  RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS=out horizon\n";
}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"horizon", kHelpUtf8}, argc, argv, &horizon::Program);
}
