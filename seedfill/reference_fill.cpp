#include "seedfill/reference_fill.h"

namespace seedfill {

ReferenceFill::ReferenceFill(Surface& screen, uint16_t borderColour, uint16_t fillColour)
    : screen_(screen), borderColour_(borderColour), fillColour_(fillColour) {}

void ReferenceFill::SeedFill(int16_t x, int16_t y) { FillSpan(x, y, 1, x, x); }

bool ReferenceFill::Stops(int x, int y) {
    const uint16_t colour = screen_.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
    return colour == borderColour_ || colour == fillColour_;
}

int ReferenceFill::FillSpan(int x, int y, int dir, int parentLeft, int parentRight) {
    // The span: the run between the nearest stopping pixels left and right of the seed, which
    // itself is not tested.
    int left = x, right = x;
    do --left;
    while (!Stops(left, y));
    do ++right;
    while (!Stops(right, y));
    ++left;
    --right;
    screen_.Line(static_cast<int16_t>(left), static_cast<int16_t>(y), static_cast<int16_t>(right),
                 static_cast<int16_t>(y));

    // Ahead, over the whole span. A call returns the right end of what it painted, and the scan
    // goes on past it.
    int c = left;
    while (c <= right) {
        if (!Stops(c, y + dir)) c = FillSpan(c, y + dir, dir, left, right);
        ++c;
    }
    // Back, left of the parent's span and right of it: the parent looked at the columns between.
    c = left;
    while (c < parentLeft) {
        if (!Stops(c, y - dir)) c = FillSpan(c, y - dir, -dir, left, right);
        ++c;
    }
    c = parentRight;
    while (c < right) {
        if (!Stops(c, y - dir)) c = FillSpan(c, y - dir, -dir, left, right);
        ++c;
    }
    return right;
}

}  // namespace seedfill
