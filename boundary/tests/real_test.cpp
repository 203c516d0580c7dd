// The run time's rounding and the 6-byte real's 40-bit significand.
#include "boundary/pc/real.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>

#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"

namespace {

TEST(Real48, HeldValuesOfTheShow) {
    // The scales and angles as the programs hold them, to the last bit, from the nearest
    // double and from the nearest extended value alike.
    struct Case {
        long double decimal;
        double held;
    };
    const Case cases[] = {
        {0.017L, 0.016999999999995907},
        {0.013L, 0.01300000000000523},
        {0.02L, 0.020000000000010232},
        {0.01L, 0.010000000000005116},
        {std::numbers::pi_v<long double> / 8, 0.39269908169853807},
        {std::numbers::pi_v<long double> / 180, 0.017453292519945762},
    };
    for (const Case& c : cases) {
        const double plain = static_cast<double>(c.decimal);
        EXPECT_EQ(pc::Real48(plain), c.held) << plain;
        EXPECT_EQ(pc::Real48(-plain), -c.held) << plain;
        EXPECT_EQ(pc::Real48(c.decimal), c.held) << plain;
    }
}

// A palette ramp entry as the viewer computes it: quotient, product and sum each held as a
// 6-byte real, then rounded.
int RampEntry(int from, int to, int steps, int step) {
    const double quotient = pc::Real48(static_cast<double>(to - from) / steps);
    const double product = pc::Real48(quotient * step);
    return pc::Round(pc::Real48(product + from));
}

TEST(Real48, RampsDepartFromExactRoundingOnlyWhereThe40BitsShow) {
    // 63/60 is held slightly below 1.05: 31.5 and 52.5 fall short of their half, 10.5 does not.
    EXPECT_EQ(RampEntry(0, 63, 60, 10), 11);
    EXPECT_EQ(RampEntry(0, 63, 60, 30), 31);
    EXPECT_EQ(RampEntry(0, 63, 60, 50), 52);
    // The ramps the viewer loads: every other entry is the exactly rounded value.
    struct Ramp {
        int from, to, steps;
    };
    const Ramp ramps[] = {{0, 63, 60}, {0, 42, 18}, {63, 63, 18}, {0, 0, 60}};
    for (const Ramp& r : ramps) {
        for (int step = 0; step <= r.steps; ++step) {
            if (r.steps == 60 && r.to == 63 && (step == 30 || step == 50)) continue;
            // from + (to - from) * step / steps, halves up, in integers (all values are >= 0).
            const int numerator = r.from * r.steps + (r.to - r.from) * step;
            const int exact = (2 * numerator + r.steps) / (2 * r.steps);
            EXPECT_EQ(RampEntry(r.from, r.to, r.steps, step), exact) << r.from << ".." << r.to << " step " << step;
        }
    }
}

TEST(Real48, FortyBitsNearestTiesToEven) {
    const double ulp = std::ldexp(1.0, -39);  // of a value in [1, 2)
    struct Case {
        double value, held;
    };
    const Case cases[] = {
        {1.5, 1.5},
        {-1024.0, -1024.0},
        {1 + ulp, 1 + ulp},
        {1 + ulp / 2, 1.0},                    // tie, down to even
        {1 + 3 * ulp / 2, 1 + 2 * ulp},        // tie, up to even
        {1 + ulp / 2 + DBL_EPSILON, 1 + ulp},  // past the tie
        {-(1 + 3 * ulp / 2), -(1 + 2 * ulp)},
        {2 - ulp / 4, 2.0},  // carries into the next binade
        {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min()},
        // A subnormal with 44 significant bits keeps 40 of them.
        {std::ldexp(std::ldexp(1.0, 44) - 1, -1074), std::ldexp(1.0, -1030)},
        {DBL_MAX, std::numeric_limits<double>::infinity()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::Real48(c.value), c.held) << c.value;
    EXPECT_TRUE(std::signbit(pc::Real48(-0.0)));
    EXPECT_EQ(pc::Real48(0.0), 0.0);
    EXPECT_TRUE(std::isnan(pc::Real48(std::nan(""))));
}

TEST(Real48, FromExtendedPrecisionRoundsOnce) {
    const long double ulp = std::ldexp(1.0L, -39);    // of a 40-bit significand in [1, 2)
    const long double below = std::ldexp(1.0L, -60);  // past the 53 bits of a double
    struct Case {
        long double value, held;
    };
    const Case cases[] = {
        {1 + ulp / 2, 1},  // a tie goes to the even neighbour
        {1 + 3 * ulp / 2, 1 + 2 * ulp},
        {1 + ulp / 2 + below, 1 + ulp},  // above the tie; through a double: the tie, down
        {-(1 + ulp / 2 + below), -(1 + ulp)},
        {1 + ulp / 2 - below / 4, 1},
        {2 - ulp / 4, 2},      // rounding up carries into the exponent
        {-(2 - ulp / 2), -2},  // a tie between 2 - ulp (odd) and 2
        {2 - ulp + ulp / 8, 2 - ulp},
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::Real48(c.value), double(c.held)) << double(c.value);
}

TEST(Real48, EveryHeldValueIsTheNearest40BitOneTiesToEven) {
    // Random extended values, a quarter of them exact ties and a quarter next to one: the held
    // value keeps 40 bits, lies within half a unit of the 40th bit, and at a tie is even.
    std::mt19937_64 random(48);
    for (int k = 0; k < 200000; ++k) {
        uint64_t significand = random() | (uint64_t{1} << 63);
        const uint64_t half = uint64_t{1} << 23;  // of the 40th bit, among the 64
        if (k % 4 == 1) significand = (significand & ~(2 * half - 1)) | half;
        if (k % 4 == 2) significand = (significand & ~(2 * half - 1)) | (half + 1);
        if (k % 4 == 3) significand = (significand & ~(2 * half - 1)) | (half - 1);
        const int exponent = int(random() % 400) - 200;
        const long double v = std::ldexp(static_cast<long double>(significand), exponent - 63) * (k % 3 ? 1 : -1);
        const double held = pc::Real48(v);

        int heldExponent;
        const long double kept = std::ldexp(std::frexp(static_cast<long double>(held), &heldExponent), 40);
        ASSERT_EQ(kept, std::trunc(kept)) << "more than 40 bits: " << double(v);
        const long double unit = std::ldexp(1.0L, exponent - 39);  // of the 40th bit
        const long double distance = std::fabs(v - held);
        ASSERT_LE(distance, unit / 2) << double(v);
        if (distance == unit / 2) {
            ASSERT_EQ(std::fmod(kept, 2.0L), 0) << "a tie kept odd: " << double(v);
        }
    }
}

TEST(Round, HalvesAwayFromZero) {
    struct Case {
        double value;
        int32_t rounded;
    };
    const Case cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {0.5, 1},
        {-0.5, -1},
        {1.5, 2},
        {2.4999999999999996, 2},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {239.5, 240},
        {2147483647.4, 2147483647},
        {-2147483648.4, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::Round(c.value), c.rounded) << c.value;
}

TEST(RoundHalfEven, ExactHalvesToTheEvenNeighbour) {
    struct Case {
        long double value;
        int32_t rounded;
    };
    const Case cases[] = {
        {2.5L, 2},
        {-3.5L, -4},
        {3.5L, 4},
        {-2.5L, -2},
        {0.5L, 0},
        {-0.5L, 0},
        {1.5L, 2},
        {std::nextafter(2.5L, 3.0L), 3},
        {std::nextafter(-2.5L, 0.0L), -2},
        {0.4L, 0},
        {-7.6L, -8},
        {2147483646.5L, 2147483646},
        {-2147483648.5L, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::RoundHalfEven(c.value), c.rounded) << c.value;
}

// The sine and cosine reduce their argument by pi/2 themselves; the library's values come out,
// to the last bit where all but the last bits of the argument cancel, and within two ulps of the
// result elsewhere.
TEST(SineAndCosine, TheLibrarysValuesWhereTheReductionCancels) {
    const long double pi = std::numbers::pi_v<long double>;
    const long double cases[] = {pi, pi / 2, -pi, 3 * pi / 2, 1e6L * pi, 710 * pi, 0x1p20L - 1, 0.8L, -2.0L};
    for (long double x : cases) {
        EXPECT_EQ(pc::Sine(x), std::sin(x)) << double(x);
        EXPECT_EQ(pc::Cosine(x), std::cos(x)) << double(x);
    }
}

TEST(SineAndCosine, WithinTwoUlpsOfTheLibraryAcrossTheReducedRange) {
    std::mt19937_64 random(20);
    std::uniform_real_distribution<double> spread(-0x1p20, 0x1p20);
    for (int k = 0; k < 20000; ++k) {
        // 64 significant bits, and small arguments as often as large ones.
        const long double x = std::ldexp(spread(random) + std::ldexp(spread(random), -40), -(k % 21));
        const long double sine = std::sin(x), cosine = std::cos(x);
        EXPECT_LE(std::fabs(pc::Sine(x) - sine), 2 * std::ldexp(1.0L, std::ilogb(sine) - 63)) << double(x);
        EXPECT_LE(std::fabs(pc::Cosine(x) - cosine), 2 * std::ldexp(1.0L, std::ilogb(cosine) - 63)) << double(x);
    }
}

TEST(SineAndCosine, NearZeroAndBeyondTheReductionTheLibrarysOwn) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double cases[] = {0.0L, 1e-30L, 0.78L, -0.78L, 0x1p20L, -0x1p21L, 1e300L};
    for (long double x : cases) {
        EXPECT_EQ(pc::Sine(x), std::sin(x)) << double(x);
        EXPECT_EQ(pc::Cosine(x), std::cos(x)) << double(x);
    }
    EXPECT_TRUE(std::signbit(pc::Sine(-0.0L)));
    EXPECT_TRUE(std::isnan(pc::Sine(inf)));
    EXPECT_TRUE(std::isnan(pc::Cosine(-inf)));
    EXPECT_TRUE(std::isnan(pc::Sine(std::numeric_limits<long double>::quiet_NaN())));
}

// The page's pair of doubles against the x87's long double: the sums, products and quotients of
// values of a long double's width come out within a few units of the pair's last bit.
TEST(DoubleDouble, ArithmeticAsExactAsItsWidthAllows) {
    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> spread(-100, 100);
    const auto pairOf = [](long double v) {
        const double hi = static_cast<double>(v);
        return pc::DoubleDouble(hi, static_cast<double>(v - hi));
    };
    const auto value = [](const pc::DoubleDouble& d) { return static_cast<long double>(d.hi) + d.lo; };
    for (int k = 0; k < 20000; ++k) {
        const long double a = spread(random) + std::ldexp(spread(random), -50);
        const long double b = spread(random) + std::ldexp(spread(random), -50);
        const pc::DoubleDouble x = pairOf(a), y = pairOf(b);
        const long double ulp = std::ldexp(1.0L, -62);  // a long double's, relative
        EXPECT_LE(std::fabs(value(x + y) - (a + b)), ulp * std::fabs(a + b)) << double(a) << " + " << double(b);
        EXPECT_LE(std::fabs(value(x - y) - (a - b)), ulp * std::fabs(a - b)) << double(a) << " - " << double(b);
        EXPECT_LE(std::fabs(value(x * y) - a * b), ulp * std::fabs(a * b)) << double(a) << " * " << double(b);
        EXPECT_LE(std::fabs(value(x / y) - a / b), ulp * std::fabs(a / b)) << double(a) << " / " << double(b);
        EXPECT_LE(std::fabs(value(pc::Sine(x)) - std::sin(a)), 4 * std::ldexp(1.0L, std::ilogb(std::sin(a)) - 63))
            << double(a);
        EXPECT_LE(std::fabs(value(pc::Cosine(x)) - std::cos(a)), 4 * std::ldexp(1.0L, std::ilogb(std::cos(a)) - 63))
            << double(a);
    }
}

// Rounded to 40 bits or to an integer, the pair is the exact sum of its parts: where hi lies
// halfway, the low part decides, and only without one do ties go to the even neighbour.
TEST(DoubleDouble, RoundedAsTheExactSumOfItsParts) {
    const double half40 = std::ldexp(1.0, -40);  // half a 40-bit ulp in [1, 2)
    const double tiny = std::ldexp(1.0, -80);
    struct Case {
        pc::DoubleDouble v;
        double held;
    };
    const Case held[] = {
        {{1 + half40, 0}, 1},
        {{1 + half40, tiny}, 1 + 2 * half40},
        {{1 + half40, -tiny}, 1},
        {{1 + 3 * half40, 0}, 1 + 4 * half40},
        {{1 + 3 * half40, -tiny}, 1 + 2 * half40},
        {{-(1 + half40), -tiny}, -(1 + 2 * half40)},
        {{1 + half40 / 2, tiny}, 1},
        {{0.0, 0}, 0},
    };
    for (const Case& c : held) EXPECT_EQ(pc::Real48(c.v), c.held) << c.v.hi << " + " << c.v.lo;
    EXPECT_TRUE(std::signbit(pc::Real48(pc::DoubleDouble(-0.0) * 3.0)));

    struct Rounding {
        pc::DoubleDouble v;
        int32_t rounded;
    };
    const Rounding rounded[] = {
        {{2.5, 0}, 2},
        {{2.5, tiny}, 3},
        {{3.5, -tiny}, 3},
        {{-2.5, -tiny}, -3},
        {{-2.5, 0}, -2},
        {{7, -tiny}, 7},
        {{2147483647, 0.25}, 2147483647},
    };
    for (const Rounding& c : rounded) EXPECT_EQ(pc::RoundHalfEven(c.v), c.rounded) << c.v.hi << " + " << c.v.lo;
}

// A value that cannot be rounded into 32 bits ends the program with run-time error 207.
double gOutOfRange;
enum class Rounding { AwayFromZero, HalfEven, HalfEvenOfAPair };
Rounding gRounding;

int RunRound(double value, Rounding rounding, std::string& transcript) {
    std::ostringstream out, notices;
    pc::StartMachine(pc::MakeHeadless({"", "", &out, &notices}));
    gOutOfRange = value;
    gRounding = rounding;
    const int code = pc::RunBody([] {
        switch (gRounding) {
            case Rounding::AwayFromZero: pc::Round(gOutOfRange); break;
            case Rounding::HalfEven: pc::RoundHalfEven(gOutOfRange); break;
            case Rounding::HalfEvenOfAPair: pc::RoundHalfEven(pc::DoubleDouble(gOutOfRange)); break;
        }
    });
    transcript = out.str();
    return code;
}

TEST(Round, OutsideThe32BitRangeIsRuntimeError207) {
    const double values[] = {2147483647.5, -2147483649.5, 1e10, std::nan(""), std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        for (const Rounding rounding : {Rounding::AwayFromZero, Rounding::HalfEven, Rounding::HalfEvenOfAPair}) {
            std::string transcript;
            EXPECT_EQ(RunRound(v, rounding, transcript), 207) << v;
            EXPECT_NE(transcript.find("Runtime error 207"), std::string::npos) << transcript;
        }
    }
    for (const Rounding rounding : {Rounding::HalfEven, Rounding::HalfEvenOfAPair}) {
        std::string transcript;
        EXPECT_EQ(RunRound(2147483646.5, rounding, transcript), 0);  // stays inside: no error
    }
}

}  // namespace
