#include "boundary/machine.h"
#include "viewer.h"

namespace {

constexpr const char* kHelpUtf8 =
    "shade3d: a solid of twenty flat-shaded triangles (a cuboctahedron) that you turn, move and\n"
    "light with held keys, in the 320x200 256-colour mode.\n"
    "\n"
    "It first writes its key help to the console (in Russian) and waits for Enter. Then, once\n"
    "per frame, every held key acts; keys held together act together:\n"
    "  Left arrow     turn about the x axis (the turns go one way only)\n"
    "  Right arrow    turn about the y axis\n"
    "  Down arrow     turn about the z axis\n"
    "  A / Z          move the solid away (up to 300) / nearer (down to -50)\n"
    "  Del / PgDn     move the light left / right\n"
    "  Home / End     move the light up / down\n"
    "  Esc            end, after the frame being drawn\n"
    "The small green and red cross shows where the light is; faces are shaded by their angle\n"
    "to it. The keypad keys and the grey cursor keys act alike.\n"
    "\n"
    "Files: none are read or written. Exit code 0.\n"
    "\n"
    "Headless scripts hold keys over frames with {down NAME}, {up NAME} and {frames N}, e.g.\n"
    "  {Enter}{down Left}{frames 157}{snap turned}{up Left}{down Esc}\n"
    "RASTERLAB_GRAPHICS has no effect here: the viewer sets its video mode itself.\n";

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"shade3d", kHelpUtf8}, argc, argv, &shade3d::Program);
}
