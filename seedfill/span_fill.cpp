#include "seedfill/span_fill.h"

#include "boundary/pc/fixed_width.h"
#include "boundary/pc/note.h"

namespace seedfill {

using pc::Add16;
using pc::Sub16;
using pc::Wrap16;

SpanFill::SpanFill(Surface& screen, uint16_t borderColour, uint16_t fillColour)
    : screen_(screen), borderColour_(borderColour), fillColour_(fillColour) {}

void SpanFill::SeedFill(int16_t x, int16_t y) { FillSpan(x, y, 1, x, x); }

bool SpanFill::Stops(int32_t x, int16_t y) {
    const uint16_t colour = screen_.GetPixel(Wrap16(x), y);
    return colour == borderColour_ || colour == fillColour_;
}

// The run between the nearest stopping pixels left and right of the seed; the seed pixel itself
// is not tested.
SpanFill::Span SpanFill::FindSpan(int16_t x, int16_t y) {
    int16_t left = x;
    int16_t right = x;
    do left = Sub16(left, 1);
    while (!Stops(left, y));
    do right = Add16(right, 1);
    while (!Stops(right, y));
    return {Add16(left, 1), Sub16(right, 1)};
}

// The scans a call makes after painting, in the recursion's order: ahead over the whole span,
// then back left of the parent's span and back right of it (the parent looked at the columns
// between). The back scan stops short of the span's right end, as the recursion's does.
std::array<SpanFill::Scan, 3> SpanFill::ScansOf(const Seed& seed, Span span) {
    const int16_t ahead = Add16(seed.y, seed.dir);
    const int16_t back = Sub16(seed.y, seed.dir);
    const int16_t reverse = Wrap16(-seed.dir);
    return {{{ahead, seed.dir, span.left, int32_t{span.right} + 1},
             {back, reverse, span.left, seed.parentLeft},
             {back, reverse, seed.parentRight, span.right}}};
}

// A call begins: its span is found and painted, and the call waits on the stack with its scans.
void SpanFill::Begin(const Seed& seed) {
    const Span span = FindSpan(seed.x, seed.y);
    pc::MakeNote("span found", {{"x", seed.x},
                                {"y", seed.y},
                                {"dir", seed.dir},
                                {"left", span.left},
                                {"right", span.right},
                                {"row ahead", Add16(seed.y, seed.dir)},
                                {"row back", Sub16(seed.y, seed.dir)},
                                {"parentLeft", seed.parentLeft},
                                {"parentRight", seed.parentRight},
                                {"calls waiting", calls_.size()}});
    screen_.Line(span.left, seed.y, span.right, seed.y);
    const std::array<Scan, 3> scans = ScansOf(seed, span);
    calls_.push_back({span, scans, 0, scans[0].from});
}

// Goes on with the call's scans to the next column whose pixel does not stop the fill, where
// the recursion would call itself: the seed of that call, or none when the three scans are done.
std::optional<SpanFill::Seed> SpanFill::NextSeed(Call& call) {
    while (call.scan < 3) {
        const Scan& scan = call.scans[size_t(call.scan)];
        if (call.c >= scan.to) {
            if (++call.scan < 3) call.c = call.scans[size_t(call.scan)].from;
            continue;
        }
        if (!Stops(call.c, scan.row)) return Seed{Wrap16(call.c), scan.row, scan.dir, call.span.left, call.span.right};
        ++call.c;
    }
    return std::nullopt;
}

// The calls wait on this stack of plain records rather than on the machine's, so no region a
// screen can hold overflows it (the recursion goes one call deeper at every row change).
int16_t SpanFill::FillSpan(int16_t x, int16_t y, int16_t dir, int16_t parentLeft, int16_t parentRight) {
    calls_.clear();
    Begin({x, y, dir, parentLeft, parentRight});
    for (;;) {
        // A scan found an unfilled pixel: the call it makes runs to its end before the scan
        // goes on.
        if (std::optional<Seed> seed = NextSeed(calls_.back())) {
            Begin(*seed);
            continue;
        }
        // The call returns the right end of its span; its caller's scan goes on one column
        // right of it, so the run just painted is not tested again.
        const int16_t right = calls_.back().span.right;
        calls_.pop_back();
        if (calls_.empty()) return right;
        calls_.back().c = int32_t{right} + 1;
    }
}

}  // namespace seedfill
