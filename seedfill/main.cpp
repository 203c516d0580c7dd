#include "boundary/machine.h"
#include "seedfill/seedfill.h"

namespace {

constexpr const char* kHelpUtf8 =
    "seedfill: the line-by-line seed fill.\n"
    "\n"
    "Draws a fixed outline in white on the 640x480 graphics screen: a frame, an arch with a\n"
    "notch in its bottom, and a circle inside the arch. Then fills the arch around the circle in\n"
    "blue from the seed (245, 110), span by span: each run of a row is painted as one line, and\n"
    "further runs are found on the rows above and below by reading the screen back. The inside\n"
    "of the circle and the frame outside the arch stay black.\n"
    "\n"
    "Keys: Enter ends the program (the graphics screen stays up until then).\n"
    "Files: none.\n"
    "\n"
    "Exit codes: 0 done, 1 graphics start-up failed, 124 headless script used up.\n";

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"seedfill", kHelpUtf8}, argc, argv, &seedfill::Program);
}
