// The line-by-line seed fill: finds the run of a row around a seed, paints it as one line and
// looks for further runs on the rows above and below by reading the screen back. The screen is
// its only record of what is filled.
//
// The textbook form, a plain recursion, is ReferenceFill (reference_fill.h). SpanFill makes the
// same calls in the same order, but keeps the calls that wait on a stack of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace seedfill {

// What the fill needs of a screen.
class Surface {
public:
    virtual ~Surface() = default;
    virtual uint16_t GetPixel(int16_t x, int16_t y) = 0;
    // A line in the current colour, both ends drawn (the fill draws only horizontal ones).
    virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
};

class SpanFill {
public:
    // A pixel of borderColour or fillColour stops the fill; the screen's current colour is
    // expected to be fillColour.
    SpanFill(Surface& screen, uint16_t borderColour, uint16_t fillColour);

    void SeedFill(int16_t x, int16_t y);
    // Paints the span through (x, y) and every span reached from it; returns its right end.
    int16_t FillSpan(int16_t x, int16_t y, int16_t dir, int16_t parentLeft, int16_t parentRight);

private:
    // The arguments of one FillSpan call of the recursion.
    struct Seed {
        int16_t x, y, dir, parentLeft, parentRight;
    };
    // The run a call found on its row and painted.
    struct Span {
        int16_t left, right;
    };
    // A row scan of a span: columns from .. to - 1 of row, whose spans continue in dir.
    struct Scan {
        int16_t row;
        int16_t dir;
        int32_t from;
        int32_t to;
    };
    // One FillSpan call that has painted its span and is part way through its three scans.
    struct Call {
        Span span;
        std::array<Scan, 3> scans;  // ahead, back left of the parent's span, back right of it
        int scan;                   // the scan under way
        int32_t c;                  // its column
    };

    bool Stops(int32_t x, int16_t y);
    Span FindSpan(int16_t x, int16_t y);
    static std::array<Scan, 3> ScansOf(const Seed& seed, Span span);
    void Begin(const Seed& seed);
    std::optional<Seed> NextSeed(Call& call);

    Surface& screen_;
    uint16_t borderColour_;
    uint16_t fillColour_;
    std::vector<Call> calls_;
};

}  // namespace seedfill
