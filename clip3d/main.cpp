// clip3d: a segment clipped by a box in space, shown from inside or from outside.
#include "boundary/machine.h"
#include "clip3d/menu.h"

namespace {

constexpr const char* kHelpUtf8 =
    "clip3d - a segment clipped by a box in space, from inside or from outside.\n"
    "\n"
    "A text menu (in Russian) builds an axis-aligned box from two opposite corners and a\n"
    "segment from its two end points (whole numbers, 32 bits), clips the segment by the box and\n"
    "shows both in a 640x480 graphics show, turning about three axes. Inner clipping shows the\n"
    "part inside the box dotted, outer clipping the parts outside it solid.\n"
    "\n"
    "Menu: type the item's digit and Enter.\n"
    "  1 build the box      2 build the segment     3 clip the segment by the box\n"
    "  4 show in graphics   5 leave\n"
    "A number that is not valid is refused and asked again.\n"
    "\n"
    "Keys in the show (one per frame, ten frames a second):\n"
    "  g / b   turn faster / slower about X        a   inner clipping (after item 3)\n"
    "  h / n   turn faster / slower about Y        s   outer clipping (after item 3)\n"
    "  j / m   turn faster / slower about Z        d   reset turns and clipping (box and segment)\n"
    "  Esc     back to the menu (the show's end also drops the clipping)\n"
    "\n"
    "Files: none.\n"
    "\n"
    "Exit codes: 0 after item 5; a run-time error number (207 when a turned coordinate leaves\n"
    "32 bits); 124 when a headless script runs out while the program waits.\n";

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram({"clip3d", kHelpUtf8}, argc, argv, &clip3d::Program); }
