#include "boundary/pc/real.h"

#include <numbers>

#include "boundary/pc/runtime.h"

namespace pc {

namespace {

// pi/2 in three parts, the first two of 43 bits, so that k times either is exact for the
// 20-bit quotients below; the third is the rest to the full width.
constexpr long double HalfPi1 = 0x1.921fb54442cp0L;
constexpr long double HalfPi2 = 0x1.18469898cc4p-44L;
constexpr long double HalfPi3 = 0x1.1701b839a252049cp-88L;
constexpr long double TwoOverPi = 2 / std::numbers::pi_v<long double>;
constexpr long double QuarterPi = std::numbers::pi_v<long double> / 4;
constexpr long double ReductionLimit = 0x1p20L;

// x = k * pi/2 + r with |r| about pi/4 at most, k's low two bits the quadrant (Cody and
// Waite). x - k * HalfPi1 is exact, as both are close; the other parts add their rounding
// to r's last bit only.
struct Reduced {
    long double r;
    int32_t quadrant;
};
Reduced ReduceByHalfPi(long double x) {
    const long double k = std::rint(x * TwoOverPi);
    const long double r = ((x - k * HalfPi1) - k * HalfPi2) - k * HalfPi3;
    return {r, detail::WholeToInt32(k) & 3};
}

// Within a quarter of pi of zero, or beyond the reduction's reach (NaN and infinity too), the
// library's value as it is.
bool LibraryAsItIs(long double x) { return !(std::fabs(x) >= QuarterPi && std::fabs(x) < ReductionLimit); }

}  // namespace

int32_t Round(double v) {
    const double rounded = std::round(v);  // halves away from zero, in any rounding mode
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) detail::RoundingOutOfRange();
    return static_cast<int32_t>(rounded);  // already whole: the conversion cannot change it
}

void detail::RoundingOutOfRange() { RuntimeError(rte::InvalidFloat); }

long double Sine(long double x) {
    if (LibraryAsItIs(x)) return std::sin(x);
    const auto [r, quadrant] = ReduceByHalfPi(x);
    switch (quadrant) {
        case 0: return std::sin(r);
        case 1: return std::cos(r);
        case 2: return -std::sin(r);
        default: return -std::cos(r);
    }
}

long double Cosine(long double x) {
    if (LibraryAsItIs(x)) return std::cos(x);
    const auto [r, quadrant] = ReduceByHalfPi(x);
    switch (quadrant) {
        case 0: return std::cos(r);
        case 1: return -std::sin(r);
        case 2: return -std::cos(r);
        default: return std::sin(r);
    }
}

}  // namespace pc
