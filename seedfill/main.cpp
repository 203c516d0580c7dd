#include "boundary/run/program.h"
#include "seedfill/program.h"

namespace {

constexpr const char* HelpUtf8 =
    "seedfill: the line-by-line seed fill of a drawn outline.\n"
    "\n"
    "Draws a fixed outline in white on the 640x480 graphics screen: a frame, an arch with a\n"
    "notch in its bottom, and a circle inside the arch. Then fills the arch around the circle in\n"
    "blue from the seed (245, 110), span by span: each run of a row is painted as one line, and\n"
    "further runs are found on the rows above and below by reading the screen back. The inside\n"
    "of the circle and the frame outside the arch stay black.\n"
    "\n"
    "Keys:\n"
    "  Enter ends the program (the graphics screen stays up until then).\n"
    "\n"
    "Files:\n"
    "  none.\n";

constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: nothing is drawn"},
};

}  // namespace

int main(int argc, char** argv) {
    return pc::RunProgram({"seedfill", HelpUtf8, Exits, true}, argc, argv, &seedfill::Program);
}
