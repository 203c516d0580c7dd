// Scaling the figure about the screen origin: rounding halves away from zero, 16-bit wrap.
#include "scale2d/pentagon.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using scale2d::Pentagon;

struct Case {
    const char* name;
    double kx, ky;
    Pentagon expected;
};
// GoogleTest finds this by argument-dependent lookup and prints a case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Halves show at the roof's top: 75 * 0.5 = 37.5 becomes 38, and with -0.5 it becomes -38. In the
// wrapping case 75000 - 65536 = 9464, 120000 - 131072 = -11072 and 45000 - 65536 = -20536, while
// 30 * 1000 = 30000 still fits.
const Case Cases[] = {
    {"two_and_a_half", 2, 1.5, {{{{60, 225}, {60, 105}, {150, 15}, {240, 105}, {240, 225}}}}},
    {"one_lands_on_the_shape", 1, 1, {{{{30, 150}, {30, 70}, {75, 10}, {120, 70}, {120, 150}}}}},
    {"halves_go_up", 0.5, 0.5, {{{{15, 75}, {15, 35}, {38, 5}, {60, 35}, {60, 75}}}}},
    {"negative_halves_go_down", -0.5, -1, {{{{-15, -150}, {-15, -70}, {-38, -10}, {-60, -70}, {-60, -150}}}}},
    {"zero_collapses", 0, 0, {{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}},
    // 75000 and 120000 keep their low 16 bits; 150 * 300 = 45000 wraps negative.
    {"wraps_in_16_bits",
     1000,
     300,
     {{{{30000, -20536}, {30000, 21000}, {9464, 3000}, {-11072, 21000}, {-11072, -20536}}}}},
};

class Scale2dScalePentagon : public testing::TestWithParam<Case> {};

TEST_P(Scale2dScalePentagon, ScalesEveryPointAboutTheOrigin) {
    const Case& c = GetParam();
    Pentagon scaled;
    scale2d::ScalePentagon(c.kx, c.ky, scale2d::Shape(), scaled);
    EXPECT_EQ(scaled, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Factors, Scale2dScalePentagon, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Source and result are one object here, yet each coordinate is scaled just once: point 5, (120,
// 150), becomes (240, 300).
TEST(Scale2dScalePentagonInPlace, TheSourceIsACopy) {
    Pentagon p = scale2d::Shape();
    scale2d::ScalePentagon(2, 2, p, p);
    EXPECT_EQ(p(5), (scale2d::Point{240, 300}));
    EXPECT_EQ(p(1), (scale2d::Point{60, 300}));
}

}  // namespace
