#include "boundary/real.h"

#include <cmath>

#include "boundary/files.h"
#include "boundary/machine.h"

namespace pc {

namespace {

// The run time's rounding ends the program when the result leaves the 32-bit range.
int32_t InRange(long double rounded) {
    if (!(rounded >= -2147483648.0L && rounded <= 2147483647.0L)) RuntimeError(rte::InvalidFloat);
    return static_cast<int32_t>(rounded);
}

}  // namespace

int32_t Round(double v) {
    return InRange(std::round(v));   // halves away from zero, in any rounding mode
}

int32_t RoundHalfEven(long double v) {
    long double rounded = std::round(v);
    // An exact half went away from zero; bring it back to the even neighbour. The difference
    // is exact: rounded lies within a half of v.
    if (std::fabs(rounded - v) == 0.5L && std::fmod(rounded, 2.0L) != 0) {
        rounded -= std::copysign(1.0L, v);
    }
    return InRange(rounded);
}

double Real48(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    // v = fraction * 2^exponent with 0.5 <= |fraction| < 1; keep 40 bits of the fraction.
    int exponent;
    const double fraction = std::frexp(v, &exponent);
    const double scaled = std::ldexp(fraction, 40);   // exact, |scaled| < 2^40
    const double whole = std::trunc(scaled);
    const double rest = std::fabs(scaled - whole);    // exact
    double kept = whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) kept += std::copysign(1.0, v);
    // Rounding up may carry into a 41st bit (2^40): still exact, and ldexp may overflow to
    // infinity as the rounded value would.
    return std::ldexp(kept, exponent - 40);
}

}  // namespace pc
