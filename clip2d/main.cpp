// clip2d: clipping of segments by a typed window with four-character region codes.
#include "boundary/run/program.h"
#include "clip2d/program.h"

namespace {

constexpr const char* HelpUtf8 =
    "clip2d: segments clipped by a typed rectangular window, with four-character region codes.\n"
    "\n"
    "On the graphics screen it asks for the window, XMin, YMin, XMax and YMax, in four boxes. The\n"
    "window must satisfy 0 <= XMin < XMax <= 639 and 0 <= YMin < YMax <= 479; otherwise a red error\n"
    "appears, any key dismisses it and the question comes again. Numbers keep their low 16 bits\n"
    "(65536 is 0). Then it reads the segments from data.txt and shows:\n"
    "  1. the window in white and every segment whole in red;\n"
    "  2. the window and only the visible parts of the segments;\n"
    "  3. the text screen with one line per segment: X1 Y1 X2 Y2, start, end and common region\n"
    "     codes, visibility (0 hidden, 1 clipped, 2 wholly inside) and the two stored crossings.\n"
    "\n"
    "Keys:\n"
    "  Type each window value in its box and press Enter; Backspace edits. A space does not move\n"
    "  to the next box: values typed on one line with spaces are taken in turn, all in the first\n"
    "  box. Then any key goes from one picture to the next, and after the table ends the program.\n"
    "\n"
    "Files:\n"
    "  data.txt  read from the current directory: one segment per line, X1 Y1 X2 Y2 separated by\n"
    "            spaces (decimal, or hexadecimal after $, with an optional sign). A missing number\n"
    "            or one that does not convert counts as 0, an empty line is a segment from (0, 0)\n"
    "            to (0, 0), Ctrl-Z ends the file; lines are read up to 255 characters. There is no\n"
    "            limit of 10 segments: every line of the file is shown (up to 32767).\n";

constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: \"Graphics error: graphics not initialized (use InitGraph)\""},
    {2, "file not found: no data.txt in the current directory"},
    {3, "path not found: data.txt is a link in a loop"},
    {5, "access denied: data.txt cannot be opened (no permission, a directory, not a plain file)"},
    {100, "disk read error: data.txt cannot be read to its end"},
    {106, "invalid numeric format: a typed window value is no whole number"},
};

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram({"clip2d", HelpUtf8, Exits, true}, argc, argv, &clip2d::Program); }
