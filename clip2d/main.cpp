// clip2d: clipping of segments by a typed window with four-character region codes.
#include "boundary/machine.h"
#include "clip2d/program.h"

namespace {

constexpr const char* kHelpUtf8 =
    "clip2d - clipping of segments by a rectangular window, with region codes\n"
    "\n"
    "Usage: clip2d            (no arguments; --help shows this text)\n"
    "\n"
    "On the graphics screen it asks for the window: type XMin, YMin, XMax and YMax (whole\n"
    "numbers, separated by spaces or Enter; Backspace edits the line). The window must satisfy\n"
    "0 <= XMin < XMax <= 639 and 0 <= YMin < YMax <= 479; otherwise a red error appears, any key\n"
    "dismisses it and the question comes again. Numbers keep their low 16 bits (65536 is 0);\n"
    "text that is not a whole number ends the program with run-time error 106.\n"
    "\n"
    "Then it reads the segments from data.txt in the current directory and shows:\n"
    "  1. the window in white and every segment whole in red;      any key goes on\n"
    "  2. the window and only the visible parts of the segments;  any key goes on\n"
    "  3. the text screen with one line per segment:               any key ends\n"
    "     X1 Y1 X2 Y2, start, end and common region codes, visibility (0 hidden, 1 clipped,\n"
    "     2 wholly inside) and the two stored window crossings.\n"
    "\n"
    "data.txt: every line is one segment, X1 Y1 X2 Y2 separated by spaces (decimal, or\n"
    "hexadecimal after $, with an optional sign); a missing number or one that does not convert\n"
    "counts as 0, an empty line is a segment from (0, 0) to (0, 0), Ctrl-Z ends the file.\n"
    "Lines are read up to 255 characters. There is no limit of 10 segments: every line of the\n"
    "file is shown (up to 32767). A missing data.txt ends the program with run-time error 2.\n"
    "\n"
    "Exit codes: 0 normal end, 1 graphics not initialized, 2 data.txt missing, 106 bad number,\n"
    "124 headless script ran out.\n";

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram({"clip2d", kHelpUtf8}, argc, argv, &clip2d::Program); }
