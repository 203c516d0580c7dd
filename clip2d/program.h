// The clip2d program: the window dialog on the graphics screen, the two pictures and the table.
#pragma once

#include <cstdint>
#include <string>

#include "boundary/run/program.h"
#include "clip2d/clipping.h"

namespace clip2d {

// Draws text in the colour and stroked font given, then puts the drawing colour back.
void ShowCaption(int16_t x, int16_t y, uint16_t colour, uint16_t font, uint16_t size, const std::string& cp866);

// The limits are the mode's size as constants, not asked of the device.
bool WindowAccepted(const Window& w);
// Asks for the window until an acceptable one is typed; each retry shows the red error first.
Window AskWindow();

void DrawSegments(const Window& w, const SegmentTable& segments);
void DrawVisibleParts(const Window& w, const SegmentTable& segments);
void PrintSegmentTable(const SegmentTable& segments);

// The whole run: dialog, first picture, second picture, table.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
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

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: \"Graphics error: graphics not initialized (use InitGraph)\""},
    {2, "file not found: no data.txt in the current directory"},
    {3, "path not found: data.txt is a link in a loop"},
    {5, "access denied: data.txt cannot be opened (no permission, a directory, not a plain file)"},
    {100, "disk read error: data.txt cannot be read to its end"},
    {106, "invalid numeric format: a typed window value is no whole number"},
};

inline constexpr pc::ProgramInfo Info{"clip2d", Help, Exits, true};

}  // namespace clip2d
