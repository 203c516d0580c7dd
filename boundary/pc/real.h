// The arithmetic the programs rely on: rounding as the run time does it, the 40-bit real, and the
// sine and cosine of extended values.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace pc {

// Round: to the nearest integer, halves away from zero. Outside the 32-bit range (or NaN) it
// ends the program with run-time error 207, as the run time's Round does.
int32_t Round(double v);
// Rounding with exact halves to the even neighbour, in extended precision; outside the
// 32-bit range it ends the program with run-time error 207 like Round.
inline int32_t RoundHalfEven(long double v);
// A value held in the 6-byte real: rounded once to a 40-bit significand, nearest, ties to
// even. A double converts to long double exactly, so either width gives the held value.
inline double Real48(long double v);

// The library's sine and cosine of an extended value, to the last bit or within an ulp of
// it, in a fraction of the time: for |x| < 2^20 the reduction by pi/2 is done here, exactly
// enough that the library's own slow one never runs.
long double Sine(long double x);
long double Cosine(long double x);

namespace detail {

// Ends the program with run-time error 207; out of line, so the roundings inline small.
[[noreturn, gnu::cold]] void RoundingOutOfRange();

// A whole number in the 32-bit range as an int32_t. A double holds it exactly, and its
// conversion switches no x87 control word as a long double's would.
inline int32_t WholeToInt32(long double whole) { return static_cast<int32_t>(static_cast<double>(whole)); }

constexpr long double PowerOfTwo(int n) {
    long double p = 1;
    for (; n > 0; --n) p *= 2;
    return p;
}

// Splitting a long double after the 40 bits of the 6-byte real's significand: the splitter
// is 2^(bits dropped) + 1. Below the limit its product cannot overflow; above it lies no
// double.
constexpr int DroppedBits = std::numeric_limits<long double>::digits - 40;
constexpr long double Splitter = PowerOfTwo(DroppedBits) + 1;
constexpr long double SplitLimit = std::numeric_limits<long double>::max() / Splitter;
static_assert(SplitLimit > std::numeric_limits<double>::max(), "needs a long double wider than a double");

}  // namespace detail

// Relies on the default rounding mode, which no program changes.
inline int32_t RoundHalfEven(long double v) {
    const long double rounded = std::rint(v);
    if (!(rounded >= -2147483648.0L && rounded <= 2147483647.0L)) [[unlikely]]
        detail::RoundingOutOfRange();
    return detail::WholeToInt32(rounded);
}

inline double Real48(long double v) {
    // Zero keeps its sign; NaN, infinity, subnormals and values beyond every double become
    // what a double makes of them.
    const long double magnitude = std::fabs(v);
    if (!(magnitude >= std::numeric_limits<long double>::min() && magnitude <= detail::SplitLimit)) [[unlikely]]
        return static_cast<double>(v);
    // Veltkamp's splitting: the high part is v rounded to 40 bits, to nearest, ties to even,
    // in a few operations. A double holds it exactly in its normal range; below that it
    // becomes a subnormal.
    const long double scaled = detail::Splitter * v;
    const long double high = scaled + (v - scaled);
    return static_cast<double>(high);
}

}  // namespace pc
