// Integers of the programs' fixed widths: 16-bit values that wrap as the machine's registers
// do, 32-bit ones alike, rounding into 16 bits, and the 16-bit screen point.
#pragma once

#include <cstdint>

#include "boundary/pc/real.h"

namespace pc {

// The low 16 bits of a wider result, two's complement: what a 16-bit variable keeps of it.
constexpr int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }
// Worked in int, where two 16-bit operands never overflow, then wrapped.
constexpr int16_t Add16(int16_t a, int16_t b) { return Wrap16(a + b); }
constexpr int16_t Sub16(int16_t a, int16_t b) { return Wrap16(a - b); }
constexpr int16_t Mul16(int16_t a, int16_t b) { return Wrap16(a * b); }

// 32-bit arithmetic that wraps on overflow, worked in unsigned where overflow is defined.
constexpr int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Round (halves away from zero; run-time error 207 beyond 32 bits) into a 16-bit variable.
inline int16_t Round16(double v) { return Wrap16(Round(v)); }

// A pixel: x to the right, y downward, from the top-left corner.
struct ScreenPoint {
    int16_t x, y;
    bool operator==(const ScreenPoint&) const = default;
};

}  // namespace pc
