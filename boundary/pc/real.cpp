#include "boundary/pc/real.h"

#include <cstring>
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

// The same for the pair of doubles: pi/2 in parts of 31, 32 and 53 bits, k times the first two
// exact for 20-bit k, and the sums of the pairs good to about 2^-104.
constexpr double PairHalfPi1 = 0x1.921fb544p0;
constexpr double PairHalfPi2 = 0x1.0b4611a6p-34;
constexpr double PairHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double PairTwoOverPi = 0x1.45f306dc9c883p-1;

struct ReducedPair {
    DoubleDouble r;
    int32_t quadrant;
};
ReducedPair ReduceByHalfPi(const DoubleDouble& x) {
    const double k = std::rint(x.hi * PairTwoOverPi);
    const DoubleDouble r = ((x - k * PairHalfPi1) - k * PairHalfPi2) - detail::TwoProduct(k, PairHalfPi3);
    return {r, static_cast<int32_t>(k) & 3};
}

// Taylor's series for |r| <= about pi/4: the first terms in pairs, the rest, below 2^-18 of the
// value, in doubles, which leaves an error near 2^-72 of it.
DoubleDouble SineNearZero(const DoubleDouble& r) {
    const DoubleDouble s = r * r;
    const double t = s.hi;
    const double tail = 0x1.71de3a556c734p-19 +
                        t * (-0x1.ae64567f544e4p-26 +
                             t * (0x1.6124613a86d09p-33 +
                                  t * (-0x1.ae7f3e733b81fp-41 +
                                       t * (0x1.952c77030ad4ap-49 +
                                            t * (-0x1.2f49b46814157p-57 + t * 0x1.71b8ef6dcf572p-66)))));
    DoubleDouble p = DoubleDouble(-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73) + s * tail;  // -1/7!
    p = DoubleDouble(0x1.1111111111111p-7, 0x1.1111111111111p-63) + s * p;                     // 1/5!
    p = DoubleDouble(-0x1.5555555555555p-3, -0x1.5555555555555p-57) + s * p;                   // -1/3!
    return r + (r * s) * p;
}

DoubleDouble CosineNearZero(const DoubleDouble& r) {
    const DoubleDouble s = r * r;
    const double t = s.hi;
    const double tail = -0x1.27e4fb7789f5cp-22 +
                        t * (0x1.1eed8eff8d898p-29 +
                             t * (-0x1.93974a8c07c9dp-37 +
                                  t * (0x1.ae7f3e733b81fp-45 +
                                       t * (-0x1.6827863b97d97p-53 +
                                            t * (0x1.e542ba4020225p-62 - t * 0x1.0ce396db7f853p-70)))));
    DoubleDouble p = DoubleDouble(0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76) + s * tail;  // 1/8!
    p = DoubleDouble(-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65) + s * p;                 // -1/6!
    p = DoubleDouble(0x1.5555555555555p-5, 0x1.5555555555555p-59) + s * p;                   // 1/4!
    p = DoubleDouble(-0.5) + s * p;
    return DoubleDouble(1) + s * p;
}

// Beyond the reduction's reach (NaN and infinity too), what the double alone gives.
bool PairBeyondReduction(const DoubleDouble& x) { return !(std::fabs(x.hi) < ReductionLimit); }

// The double's 40-bit value, nearest, ties to even (Veltkamp's splitting, as for long double).
double Double40(double v) {
    constexpr double splitter = 8193;  // 2^(53 - 40) + 1
    if (!(std::fabs(v) >= std::numeric_limits<double>::min() &&
          std::fabs(v) <= std::numeric_limits<double>::max() / splitter))
        return v;
    const double scaled = splitter * v;
    return scaled + (v - scaled);
}

// The low 13 bits of a normal double's significand, those that its 40-bit value drops.
uint64_t DroppedBits(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits & 0x1fff;
}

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

DoubleDouble Sine(const DoubleDouble& x) {
    if (PairBeyondReduction(x)) return std::sin(x.hi);
    const auto [r, quadrant] = ReduceByHalfPi(x);
    switch (quadrant) {
        case 0: return SineNearZero(r);
        case 1: return CosineNearZero(r);
        case 2: return -SineNearZero(r);
        default: return -CosineNearZero(r);
    }
}

DoubleDouble Cosine(const DoubleDouble& x) {
    if (PairBeyondReduction(x)) return std::cos(x.hi);
    const auto [r, quadrant] = ReduceByHalfPi(x);
    switch (quadrant) {
        case 0: return CosineNearZero(r);
        case 1: return -SineNearZero(r);
        case 2: return -CosineNearZero(r);
        default: return SineNearZero(r);
    }
}

int32_t RoundHalfEven(const DoubleDouble& v) {
    double rounded = std::rint(v.hi);
    // hi halfway between two integers: the low part, if any, decides. A whole hi in the 32-bit
    // range keeps its value, lo being far below a half.
    if (std::fabs(v.hi - rounded) == 0.5 && v.lo != 0) rounded = v.lo > 0 ? std::ceil(v.hi) : std::floor(v.hi);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) detail::RoundingOutOfRange();
    return static_cast<int32_t>(rounded);
}

double Real48(const DoubleDouble& v) {
    const double held = Double40(v.hi);
    // hi halfway between two 40-bit values, its 13 dropped bits a one and twelve zeros: a low
    // part beyond it takes the other one. Elsewhere lo, below half an ulp of hi, cannot change
    // the nearest.
    const bool halfway = std::isnormal(v.hi) && DroppedBits(v.hi) == 0x1000;
    const double dropped = v.hi - held;
    if (halfway && v.lo != 0 && (dropped > 0) == (v.lo > 0)) return held + 2 * dropped;
    return held;
}

}  // namespace pc
