#include "linerast/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/fixed_width.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/text.h"
#include "linerast/line_methods.h"

namespace linerast {

namespace {

// A typed number is read as 32 bits and stored in its variable's width.
int32_t Ask(const char* promptUtf8) {
    pc::WriteLn(pc::CP(promptUtf8));
    int32_t value = 0;
    pc::ReadInt32(value);
    return value;
}

}  // namespace

void Program() {
    pc::ClrScr();
    // The p of "отpезка" and the y of prompts 2 and 4 are Latin; the х of 1 and 3 Cyrillic.
    Segment s{};
    s.x1 = pc::Wrap16(Ask("Ведите начало отpезка по х"));
    s.y1 = pc::Wrap16(Ask("Ведите начало отpезка по y"));
    s.x2 = pc::Wrap16(Ask("Ведите конец отpезка по х"));
    s.y2 = pc::Wrap16(Ask("Ведите конец отpезка по y"));
    const uint8_t colour = static_cast<uint8_t>(Ask("Ведите цвет отpезка"));

    pc::StartGraphicsOrExit();
    DdaLine(s, colour);
    StepwiseLine(s, 5);
    BresenhamLine(s, 5);
    while (!pc::KeyPressed()) {
    }
}

const char* const Help =
    "linerast: a segment becomes pixels three ways, with a step table for each.\n"
    "\n"
    "Asks at the console for the segment's two ends (x1, y1, x2, y2, in a frame whose origin is the\n"
    "screen's centre, y upward) and a colour (0-15). Then it draws the segment on the 640x480\n"
    "graphics screen with the digital differential analyser (in your colour), then with the\n"
    "step-by-step method and with Bresenham's method (both in magenta, over it), and writes one step\n"
    "table per method, each right after its drawing.\n"
    "\n"
    "Keys:\n"
    "  Type each value and press Enter, or several on one line separated by spaces or tabs\n"
    "  (Backspace edits the line). When the drawings are done, any key ends the program.\n"
    "\n"
    "Files:\n"
    "  Written in the current directory, code page 866, lines ended by CR LF:\n"
    "  result1.txt  the digital differential analyser's steps (D:\\lab\\bin\\result1.txt)\n"
    "  result.txt   the step-by-step method's steps (D:\\lab\\bin\\result.txt)\n"
    "  result2.txt  Bresenham's steps (D:\\lab\\bin\\result2.txt)\n"
    "  A table that cannot be written ends the program after its method's drawing; the tables\n"
    "  before it stay.\n";

}  // namespace linerast
