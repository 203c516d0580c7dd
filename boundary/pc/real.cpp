#include "boundary/pc/real.h"

#include <cmath>
#include <limits>

#include "boundary/pc/files.h"
#include "boundary/pc/machine.h"

namespace pc {

namespace {

// The run time's rounding ends the program when the result leaves the 32-bit range.
int32_t InRange(long double rounded) {
    if (!(rounded >= -2147483648.0L && rounded <= 2147483647.0L)) RuntimeError(rte::InvalidFloat);
    // Already whole: lrint converts it in the current rounding mode, which cannot change it, and
    // spares the switch of the x87 control word that a truncating conversion makes.
    return static_cast<int32_t>(std::lrint(rounded));
}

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

}  // namespace

// Both roundings to nearest even rely on the default rounding mode, which no program changes.

int32_t Round(double v) {
    return InRange(std::round(v));  // halves away from zero, in any rounding mode
}

int32_t RoundHalfEven(long double v) { return InRange(std::rint(v)); }

double Real48(long double v) {
    // Zero keeps its sign; NaN, infinity and values beyond every double become what a double
    // makes of them.
    if (!std::isnormal(v) || std::fabs(v) > SplitLimit) return static_cast<double>(v);
    // Veltkamp's splitting: the high part is v rounded to 40 bits, to nearest, ties to even,
    // in a few operations. A double holds it exactly in its normal range; below that it
    // becomes a subnormal.
    const long double scaled = Splitter * v;
    const long double high = scaled + (v - scaled);
    return static_cast<double>(high);
}

}  // namespace pc
