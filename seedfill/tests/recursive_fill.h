// The seed fill as a plain recursion, step for step: the reference for the order of its lines.
#pragma once

#include <cstdint>

#include "seedfill/span_fill.h"

namespace seedfill::test {

constexpr uint16_t kBorder = 15;
constexpr uint16_t kFill = 1;

struct Painted {
    int16_t x1, y1, x2, y2;
    bool operator==(const Painted&) const = default;
};

// The method as a plain recursion, step for step.
class RecursiveFill {
public:
    explicit RecursiveFill(seedfill::Surface& s) : s_(s) {}
    void SeedFill(int16_t x, int16_t y) { FillSpan(x, y, 1, x, x); }

private:
    bool Stops(int x, int y) {
        const uint16_t c = s_.GetPixel(int16_t(x), int16_t(y));
        return c == kBorder || c == kFill;
    }
    int16_t FillSpan(int16_t x, int16_t y, int16_t dir, int16_t parentLeft, int16_t parentRight) {
        int16_t left = x, right = x;
        do --left; while (!Stops(left, y));
        do ++right; while (!Stops(right, y));
        ++left;
        --right;
        s_.Line(left, y, right, y);
        int16_t c = left;
        while (c <= right) {
            if (!Stops(c, y + dir)) c = FillSpan(c, int16_t(y + dir), dir, left, right);
            ++c;
        }
        c = left;
        while (c < parentLeft) {
            if (!Stops(c, y - dir)) c = FillSpan(c, int16_t(y - dir), int16_t(-dir), left, right);
            ++c;
        }
        c = parentRight;
        while (c < right) {
            if (!Stops(c, y - dir)) c = FillSpan(c, int16_t(y - dir), int16_t(-dir), left, right);
            ++c;
        }
        return right;
    }
    seedfill::Surface& s_;
};

}  // namespace seedfill::test
