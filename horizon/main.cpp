#include "boundary/run/program.h"
#include "horizon/program.h"

namespace {

constexpr const char* HelpUtf8 =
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

constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: Graph Error! Can not find \"VGA.DRV\" on the console"},
};

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"horizon", HelpUtf8, Exits, true}, argc, argv, &horizon::Program);
}
