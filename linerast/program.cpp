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
    // Several numbers typed on one line serve the following calls too, so later prompts then
    // appear without a pause.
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
    while (!pc::KeyPressed()) {}
}

}  // namespace linerast
