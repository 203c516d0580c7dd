#include "boundary/run/program.h"
#include "shade3d/program.h"

namespace {

constexpr const char* HelpUtf8 =
    "shade3d: a flat-shaded solid that you turn, move and light with held keys.\n"
    "\n"
    "A solid of twenty flat-shaded triangles (a cuboctahedron) in the 320x200 256-colour mode,\n"
    "which the viewer sets itself. It first writes its key help to the console (in Russian) and\n"
    "waits for Enter. Then the viewer takes 70 steps a second of real time (headless: one step a\n"
    "frame); at every step each held key acts, and keys held together act together. The small\n"
    "green and red cross shows where the light is; faces are shaded by their angle to it.\n"
    "\n"
    "Keys:\n"
    "  Enter          leave the help screen\n"
    "  Left arrow     turn about the x axis (the turns go one way only)\n"
    "  Right arrow    turn about the y axis\n"
    "  Down arrow     turn about the z axis\n"
    "  A / Z          move the solid away (up to 300) / nearer (down to -50)\n"
    "  Del / PgDn     move the light left / right\n"
    "  Home / End     move the light up / down\n"
    "  Esc            end, after the step being drawn\n"
    "  The keypad keys and the grey cursor keys act alike. Headless scripts hold keys over\n"
    "  viewer steps with {down NAME}, {up NAME} and {frames N}, e.g.\n"
    "    {Enter}{down Left}{frames 157}{snap turned}{up Left}{down Esc}\n"
    "\n"
    "Files:\n"
    "  none are read or written.\n";

constexpr pc::ExitReason Exits[] = {
    {203, "heap overflow: too little memory for the 64,000-byte frame buffer"},
};

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"shade3d", HelpUtf8, Exits, false}, argc, argv, &shade3d::Program);
}
