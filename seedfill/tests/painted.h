// A line the fill painted, as the test screens record it.
#pragma once

#include <cstdint>

namespace seedfill::test {

struct Painted {
    int16_t x1, y1, x2, y2;
    bool operator==(const Painted&) const = default;
};

}  // namespace seedfill::test
