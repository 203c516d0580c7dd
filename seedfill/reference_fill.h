// The seed fill as the textbook gives it: a plain recursion, one call for every span. A call
// finds the run of its row around its seed, paints it as one line, and calls itself for every
// unfilled run it meets on the row ahead and, beside its parent's span, on the row back.
//
// The program does not use this form: every row change is one call deeper, and on a 640x480
// screen a winding region has a span for every row of every corridor, over a hundred thousand
// calls deep, more than a machine stack holds. SpanFill (span_fill.h) makes the same calls in
// the same order on a stack of its own; the tests hold the two side by side.
#pragma once

#include <cstdint>

#include "seedfill/span_fill.h"

namespace seedfill {

class ReferenceFill {
public:
    // A pixel of borderColour or fillColour stops the fill; the screen's current colour is
    // expected to be fillColour.
    ReferenceFill(Surface& screen, uint16_t borderColour, uint16_t fillColour);

    void SeedFill(int16_t x, int16_t y);
    // Paints the span through (x, y) and every span reached from it; returns its right end.
    int FillSpan(int x, int y, int dir, int parentLeft, int parentRight);

private:
    bool Stops(int x, int y);

    Surface& screen_;
    uint16_t borderColour_;
    uint16_t fillColour_;
};

}  // namespace seedfill
