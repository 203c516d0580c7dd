// The fixed notation of reals against the big-integer writer it replaces: the same text for a
// million values, random and chosen.
#include "boundary/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Unsigned big integer, 32-bit limbs, least significant first: enough to write the exact
// binary value of a double in decimal.
class BigUint {
public:
    explicit BigUint(uint64_t v) {
        while (v != 0) {
            limbs_.push_back(static_cast<uint32_t>(v));
            v >>= 32;
        }
    }

    void MultiplyBy(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
    }

    void ShiftLeft(unsigned bits) {
        limbs_.insert(limbs_.begin(), bits / 32, 0u);
        ShiftWithinLimbs(bits % 32, true);
    }

    void ShiftRight(unsigned bits) {
        const size_t drop = std::min<size_t>(bits / 32, limbs_.size());
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(drop));
        ShiftWithinLimbs(bits % 32, false);
    }

    bool Bit(unsigned index) const {
        const size_t limb = index / 32;
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }

    void Increment() {
        for (uint32_t& limb : limbs_) {
            if (++limb != 0) return;
        }
        limbs_.push_back(1);
    }

    std::string Decimal() const {
        if (limbs_.empty()) return "0";
        std::vector<uint32_t> rest = limbs_;
        std::string digits;
        while (!rest.empty()) {
            // Divide by 10^9 and take the remainder as nine digits.
            uint64_t remainder = 0;
            for (size_t k = rest.size(); k-- > 0;) {
                const uint64_t part = (remainder << 32) | rest[k];
                rest[k] = static_cast<uint32_t>(part / 1000000000u);
                remainder = part % 1000000000u;
            }
            while (!rest.empty() && rest.back() == 0) rest.pop_back();
            for (int k = 0; k < 9; ++k) {
                digits += static_cast<char>('0' + remainder % 10);
                remainder /= 10;
            }
        }
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        std::reverse(digits.begin(), digits.end());
        return digits;
    }

private:
    void ShiftWithinLimbs(unsigned bits, bool left) {
        if (bits != 0) {
            if (left) {
                uint32_t carry = 0;
                for (uint32_t& limb : limbs_) {
                    const uint32_t next = limb >> (32 - bits);
                    limb = (limb << bits) | carry;
                    carry = next;
                }
                if (carry != 0) limbs_.push_back(carry);
            } else {
                for (size_t k = 0; k < limbs_.size(); ++k) {
                    const uint32_t high = k + 1 < limbs_.size() ? limbs_[k + 1] << (32 - bits) : 0;
                    limbs_[k] = (limbs_[k] >> bits) | high;
                }
            }
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<uint32_t> limbs_;
};

// The digits of round(|v| * 10^decimals), halves away from zero, worked on the exact binary
// value: |v| = mantissa * 2^exponent.
std::string ScaledDigits(double magnitude, int decimals) {
    int exponent;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    BigUint scaled(mantissa);
    for (int k = 0; k < decimals; ++k) scaled.MultiplyBy(10);
    if (exponent >= 0) {
        scaled.ShiftLeft(static_cast<unsigned>(exponent));
    } else {
        const auto dropped = static_cast<unsigned>(-exponent);
        // The first bit shifted out is the half: set means at least half, so round up.
        const bool roundUp = scaled.Bit(dropped - 1);
        scaled.ShiftRight(dropped);
        if (roundUp) scaled.Increment();
    }
    return scaled.Decimal();
}

std::string RightAligned(std::string text, int width) {
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string OldFormatReal(double value, int width, int decimals) {
    if (std::isnan(value)) return RightAligned("NaN", width);
    if (std::isinf(value)) return RightAligned(value < 0 ? "-Inf" : "Inf", width);
    decimals = std::max(decimals, 0);
    std::string digits = value == 0 ? "0" : ScaledDigits(std::fabs(value), decimals);
    if (digits.size() < static_cast<size_t>(decimals) + 1) {
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    }
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    if (value < 0) digits.insert(0, 1, '-');
    return RightAligned(std::move(digits), width);
}

// Counts the values whose texts differ, and shows the first few.
class Comparison {
public:
    void Check(double value, int width, int decimals) {
        ++checked_;
        const std::string now = pc::FormatReal(value, width, decimals);
        const std::string before = OldFormatReal(value, width, decimals);
        if (now == before) return;
        if (++differing_ <= 10) {
            ADD_FAILURE() << std::hexfloat << value << " width " << width << " decimals " << decimals
                          << ": " << now << " != " << before;
        }
    }
    // Every width and number of decimals a program writes with, and a few more.
    void CheckForms(double value) {
        Check(value, 0, 3);
        Check(value, 0, 0);
        Check(value, 12, 1);
        Check(value, 0, 2);
        Check(value, 8, 5);
    }
    int checked() const { return checked_; }
    int differing() const { return differing_; }

private:
    int checked_ = 0;
    int differing_ = 0;
};

double FromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FormatRealComparison, RandomBitPatterns) {
    Comparison compare;
    std::mt19937_64 random(20240611);
    for (int k = 0; k < 200000; ++k) {
        const double value = FromBits(random());
        if (std::isfinite(value)) compare.Check(value, int(random() % 14), int(random() % 25));
    }
    EXPECT_EQ(compare.differing(), 0) << "of " << compare.checked();
}

TEST(FormatRealComparison, RandomValuesOfEveryDaySize) {
    // Step table coordinates, typed factors and the like: a few digits either side of the point.
    Comparison compare;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int k = 0; k < 150000; ++k) compare.CheckForms(std::ldexp(mantissa(random), exponent(random)));
    EXPECT_EQ(compare.differing(), 0) << "of " << compare.checked();
}

TEST(FormatRealComparison, DecimalHalvesAndTheirNeighbours) {
    // n + 5 * 10^-(d+1) for the decimals d written: exact halves where the binary allows it,
    // otherwise just above or below, and the doubles on either side.
    Comparison compare;
    for (int d = 0; d <= 6; ++d) {
        const double unit = std::pow(10.0, -d);
        for (int n = -3000; n <= 3000; ++n) {
            const double half = (n + 0.5) * unit;
            for (const double v : {half, std::nextafter(half, -INFINITY), std::nextafter(half, INFINITY)}) {
                compare.Check(v, 0, d);
                compare.Check(v, 0, d + 1);
            }
        }
    }
    EXPECT_EQ(compare.differing(), 0) << "of " << compare.checked();
}

TEST(FormatRealComparison, PowersOfTenTwoAndTheEnds) {
    Comparison compare;
    std::vector<double> values = {0.0, -0.0, DBL_MIN, -DBL_MIN, DBL_MAX, -DBL_MAX, DBL_EPSILON,
                                  std::numeric_limits<double>::denorm_min(), 0.5, -0.5, 1.0, 9.9995};
    for (int e = -320; e <= 308; ++e) values.push_back(std::pow(10.0, e));
    for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
    for (const double base : std::vector<double>(values)) {
        for (const double v : {base, -base, std::nextafter(base, 0.0), std::nextafter(base, INFINITY),
                               base * 0.999999, base * 9.99999}) {
            for (int d = 0; d <= 20; ++d) compare.Check(v, 0, d);
            compare.Check(v, 30, 3);
        }
    }
    EXPECT_EQ(compare.differing(), 0) << "of " << compare.checked();
}

TEST(FormatRealComparison, StepTableValues) {
    // The tracer's steps: start plus or minus a half, then i times a quotient of small integers.
    Comparison compare;
    for (int length = 1; length <= 400; length += 3) {
        for (int rise = -400; rise <= 400; rise += 7) {
            const double step = double(rise) / length;
            double y = 240 - 0.5;
            for (int i = 0; i < 30; ++i, y += step) compare.Check(240 - y, 0, 3);
        }
    }
    EXPECT_EQ(compare.differing(), 0) << "of " << compare.checked();
}

}  // namespace
