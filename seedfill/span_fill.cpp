#include "seedfill/span_fill.h"

#include "boundary/pc/fixed_width.h"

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

// Finds the span on the seed's row (the seed pixel itself is not tested), paints it, and sets
// up the scans that follow: ahead over the whole span, then back left of the parent span and
// back right of it.
SpanFill::Call SpanFill::PaintSpan(const Seed& seed) {
    int16_t left = seed.x;
    int16_t right = seed.x;
    do left = Sub16(left, 1); while (!Stops(left, seed.y));
    do right = Add16(right, 1); while (!Stops(right, seed.y));
    left = Add16(left, 1);
    right = Sub16(right, 1);
    screen_.Line(left, seed.y, right, seed.y);

    Call call{};
    call.left = left;
    call.right = right;

    const int16_t ahead = Add16(seed.y, seed.dir);
    const int16_t back = Sub16(seed.y, seed.dir);
    const int16_t reverse = Wrap16(-seed.dir);
    call.scans[0] = {ahead, seed.dir, left, int32_t{right} + 1};
    call.scans[1] = {back, reverse, left, seed.parentLeft};
    call.scans[2] = {back, reverse, seed.parentRight, right};
    call.scan = 0;
    call.c = left;
    return call;
}

// Goes on with the call's scans to the next column whose pixel does not stop the fill.
std::optional<SpanFill::Seed> SpanFill::NextSeed(Call& call) {
    while (call.scan < 3) {
        const Scan& scan = call.scans[call.scan];
        if (call.c >= scan.to) {
            if (++call.scan < 3) call.c = call.scans[call.scan].from;
            continue;
        }
        if (!Stops(call.c, scan.row))
            return Seed{Wrap16(call.c), scan.row, scan.dir, call.left, call.right};
        ++call.c;
    }
    return std::nullopt;
}

// Every row change is a call of its own. The calls wait on this stack of plain records rather
// than on the machine's, so no region a screen can hold overflows it, and they run in exactly
// the order of the recursion: a call found by a scan runs to its end before the scan goes on,
// one column right of the end it returns.
int16_t SpanFill::FillSpan(int16_t x, int16_t y, int16_t dir, int16_t parentLeft,
                           int16_t parentRight) {
    calls_.clear();
    calls_.push_back(PaintSpan({x, y, dir, parentLeft, parentRight}));
    for (;;) {
        if (std::optional<Seed> seed = NextSeed(calls_.back())) {
            calls_.push_back(PaintSpan(*seed));
            continue;
        }
        const int16_t right = calls_.back().right;
        calls_.pop_back();
        if (calls_.empty()) return right;
        calls_.back().c = int32_t{right} + 1;
    }
}

}  // namespace seedfill
