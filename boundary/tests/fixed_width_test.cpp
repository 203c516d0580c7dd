// The programs' fixed-width integers: 16-bit and 32-bit results that wrap, and rounding into
// 16 bits.
#include "boundary/pc/fixed_width.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"

namespace {

// Its low 16 bits are all zero and those of Max32 all one, so Wrap16 makes 0 and -1 of them.
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Usable where the programs need constants.
static_assert(pc::Add16(32767, 1) == -32768);
// The product is 2^32, whose low 32 bits are zero. In a constant expression a signed overflow does
// not compile, so this line also holds Mul32 to wrapping without one.
static_assert(pc::Mul32(65536, 65536) == 0);

// A kept value differs from the wide one by a multiple of 65536: 70000 - 65536 = 4464, and -32769
// + 65536 = 32767.
TEST(Wrap16, KeepsTheLow16BitsAsTwosComplement) {
    const std::pair<int32_t, int16_t> cases[] = {
        {0, 0},           {32767, 32767},  {32768, -32768}, {65535, -1}, {65536, 0},  {70000, 4464},
        {-32768, -32768}, {-32769, 32767}, {-65536, 0},     {Min32, 0},  {Max32, -1},
    };
    for (const auto& [wide, kept] : cases) EXPECT_EQ(pc::Wrap16(wide), kept) << wide;
}

// Two operands and their sum, difference and product as the width keeps them.
template <typename Int>
struct Wrapped {
    // The rows below are brace lists in member order: a, b, sum, difference, product.
    Int a, b;
    Int sum, difference, product;
};

// Callers name Int, so the rows become Wrapped<Int>. A constant too large for Int is then a
// narrowing error, and a mistyped expectation cannot wrap into a right one.
template <typename Int>
void ExpectWrapped(std::initializer_list<Wrapped<Int>> cases, Int (*add)(Int, Int), Int (*subtract)(Int, Int),
                   Int (*multiply)(Int, Int)) {
    for (const Wrapped<Int>& c : cases) {
        EXPECT_EQ(add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(Arithmetic16, ResultsWrapPastEitherEnd) {
    ExpectWrapped<int16_t>(
        {
            {2, 3, 5, -1, 6},
            {32767, 1, -32768, 32766, 32767},
            {-32768, 1, -32767, 32767, -32768},
            {-32768, -1, 32767, -32767, -32768},  // -32768 * -1 is 32768: wraps to itself
            {300, 300, 600, 0, 24464},            // 90000 - 65536
            {256, 256, 512, 0, 0},
            {-200, 200, 0, -400, 25536},  // -40000 + 65536
            {20000, 20000, -25536, 0, -31744},
        },
        pc::Add16, pc::Sub16, pc::Mul16);
}

// 65536 * -65536 is -2^32, which leaves 0, and Min32 - 1 comes round to Max32.
TEST(Arithmetic32, ResultsWrapPastEitherEnd) {
    ExpectWrapped<int32_t>(
        {
            {2, 3, 5, -1, 6},
            {Max32, 1, Min32, Max32 - 1, Max32},
            {Min32, 1, Min32 + 1, Max32, Min32},
            {Min32, -1, Max32, Min32 + 1, Min32},
            {70000, 70000, 140000, 0, 605032704},  // 4.9e9 - 2^32
            {65536, -65536, 0, 131072, 0},
        },
        pc::Add32, pc::Sub32, pc::Mul32);
}

// Rounding comes before wrapping: 32767.5 becomes 32768 and then -32768. 0.49999999999999994 is
// the double just below a half; adding 0.5 and cutting off the fraction would make it 1.
TEST(Round16, HalvesAwayFromZeroThenTheLow16Bits) {
    const std::pair<double, int16_t> cases[] = {
        {2.5, 3},          {-2.5, -3},        {0.49999999999999994, 0}, {32766.5, 32767},
        {32767.5, -32768}, {-32768.5, 32767}, {70000.4, 4464},          {2147483647.4, -1},
    };
    for (const auto& [value, rounded] : cases) EXPECT_EQ(pc::Round16(value), rounded) << value;
}

// Beyond 32 bits there is nothing to wrap: the rounding ends the program first.
double gBeyond;

TEST(Round16, Beyond32BitsIsRuntimeError207) {
    // The first value is Max32 + 1. The last is 2^32, which would pass as 0 if it were wrapped
    // instead of refused.
    for (const double v : {2147483648.0, -1e10, 65536.0 * 65536.0}) {
        std::ostringstream out, notices;
        pc::StartMachine(pc::MakeHeadless({"", "", &out, &notices}));
        // The lambda captures nothing, so the value reaches it through the global.
        gBeyond = v;
        EXPECT_EQ(pc::RunBody([] { pc::Round16(gBeyond); }), 207) << v;
        EXPECT_NE(out.str().find("Runtime error 207"), std::string::npos) << out.str();
    }
}

}  // namespace
