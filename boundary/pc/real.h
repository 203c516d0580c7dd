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

// A number held as the unevaluated sum of two doubles, hi + lo with |lo| at most half an ulp
// of hi: about 106 bits, and each operation a few plain double ones. The page's extended type,
// where a long double is a 128-bit one that wasm emulates in software, far more slowly.
struct DoubleDouble {
    double hi = 0, lo = 0;
    constexpr DoubleDouble() = default;
    constexpr DoubleDouble(double v) : hi(v) {}  // not explicit: a long double takes a double as it is
    constexpr DoubleDouble(double high, double low) : hi(high), lo(low) {}
};

// The extended precision the programs compute in: the x87's long double on the desktop, the
// pair of doubles in the page (the show's pictures are the same in both).
#ifdef __EMSCRIPTEN__
using Extended = DoubleDouble;
#else
using Extended = long double;
#endif

// The library's sine and cosine of an extended value, to the last bit or within two ulps of
// it, in a fraction of the time: for |x| < 2^20 the reduction by pi/2 is done here, exactly
// enough that the library's own slow one never runs.
long double Sine(long double x);
long double Cosine(long double x);

// The same of the pair of doubles, good to about 2^-72 of the value, finer than a long double;
// rounded to 40 bits, or to an integer, the exact value of the pair.
DoubleDouble Sine(const DoubleDouble& x);
DoubleDouble Cosine(const DoubleDouble& x);
int32_t RoundHalfEven(const DoubleDouble& v);
double Real48(const DoubleDouble& v);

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

// Exact sums and products of two doubles as pairs (Knuth, Dekker): the rounding error of the
// double result is itself a double.
inline DoubleDouble TwoSum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
inline DoubleDouble FastTwoSum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}
inline DoubleDouble TwoProduct(double a, double b) {
    constexpr double halver = 134217729;  // 2^27 + 1: splits a double into halves of 26 bits
    const double ca = halver * a, cb = halver * b;
    const double ah = ca - (ca - a), al = a - ah, bh = cb - (cb - b), bl = b - bh;
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

}  // namespace detail

inline DoubleDouble operator-(const DoubleDouble& a) { return {-a.hi, -a.lo}; }
inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble s = detail::TwoSum(a.hi, b.hi), t = detail::TwoSum(a.lo, b.lo);
    const DoubleDouble u = detail::FastTwoSum(s.hi, s.lo + t.hi);
    return detail::FastTwoSum(u.hi, u.lo + t.lo);
}
inline DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) { return a + -b; }
inline DoubleDouble operator+(const DoubleDouble& a, double b) {  // the same, with no low part in b
    const DoubleDouble s = detail::TwoSum(a.hi, b);
    return detail::FastTwoSum(s.hi, s.lo + a.lo);
}
inline DoubleDouble operator-(const DoubleDouble& a, double b) { return a + -b; }
inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble p = detail::TwoProduct(a.hi, b.hi);
    if (p.hi == 0) return p.hi;  // a zero keeps the sign the product gives it
    return detail::FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
inline DoubleDouble operator*(const DoubleDouble& a, double b) {  // the same, with no low part in b
    const DoubleDouble p = detail::TwoProduct(a.hi, b);
    if (p.hi == 0) return p.hi;
    return detail::FastTwoSum(p.hi, p.lo + a.lo * b);
}
inline DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b) {
    // The quotient of the high parts, and that of the remainder it leaves.
    const double q1 = a.hi / b.hi;
    const DoubleDouble r = a - b * q1;
    return detail::FastTwoSum(q1, r.hi / b.hi);
}
inline bool operator==(const DoubleDouble& a, const DoubleDouble& b) { return a.hi == b.hi && a.lo == b.lo; }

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
