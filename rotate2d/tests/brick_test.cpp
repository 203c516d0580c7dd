// The box from the screen's size and its turn, step by step, on rounded points.
#include "rotate2d/brick.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "rotate2d/program.h"

namespace {

using rotate2d::Brick;

Brick Of(std::array<rotate2d::Point, 9> points) { return Brick{points}; }

const Brick Start = Of(
    {{{213, 159}, {266, 159}, {236, 178}, {183, 178}, {183, 337}, {236, 337}, {266, 318}, {213, 318}, {213, 159}}});

TEST(Rotate2dBuildBrick, PlacesTheFrontAndTheShiftedBackFace) {
    Brick b;
    rotate2d::BuildBrick(213, 159, 53, 19, 159, 30, b);
    EXPECT_EQ(b, Start);
}

TEST(Rotate2dBuildBrick, WrapsIn16Bits) {
    Brick b;
    rotate2d::BuildBrick(32767, -32768, 1, 1, 1, 0, b);
    EXPECT_EQ(b(2), (rotate2d::Point{-32768, -32768}));
    EXPECT_EQ(b(9), b(1));
}

TEST(Rotate2dStepAngle, IsTheNearest40BitValueOfAFifth) {
    const double a = rotate2d::StepAngle();
    EXPECT_NE(a, 0.2);
    EXPECT_NEAR(a, 0.2, 0.2 / (1ull << 39));
    EXPECT_EQ(a, pc::Real48(a)) << "held in 40 bits";
}

TEST(Rotate2dTurnBrick, FirstStepAboutTheCentre) {
    Brick b = Start;
    rotate2d::TurnBrick(b, rotate2d::StepAngle(), 266, 182);
    EXPECT_EQ(b, Of({{{219, 149},
                      {271, 159},
                      {237, 172},
                      {185, 162},
                      {154, 317},
                      {206, 328},
                      {239, 315},
                      {187, 305},
                      {219, 149}}}));
}

TEST(Rotate2dTurnBrick, RoundingErrorsAddUpOverAPass) {
    Brick b = Start;
    for (int step = 0; step < rotate2d::StepsPerPass; ++step) {
        rotate2d::TurnBrick(b, rotate2d::StepAngle(), 266, 182);
        EXPECT_EQ(b(9), b(1)) << "after step " << step + 1;
    }
    EXPECT_EQ(b, Of({{{214, 166},
                      {265, 159},
                      {234, 180},
                      {182, 187},
                      {194, 343},
                      {249, 340},
                      {277, 317},
                      {224, 323},
                      {214, 166}}}));
}

// The turn as a textbook writes it, cx + (X - cx)·c - (Y - cy)·s: the same turn summed in
// another order.
rotate2d::Point TextbookTurn(rotate2d::Point p, double angle, int16_t cx, int16_t cy) {
    const double s = std::sin(angle), c = std::cos(angle);
    return {int16_t(std::lround(cx + (p.x - cx) * c - (p.y - cy) * s)),
            int16_t(std::lround(cy + (p.x - cx) * s + (p.y - cy) * c))};
}

TEST(Rotate2dTurnBrick, SumsLeftToRightDecideWhereAHalfRounds) {
    // A sixth of a turn about the figure's centre: cos is a hair above 0.5, and these points
    // land within 1e-13 of a half, on the side the order of the sums puts them.
    const double sixth = std::numbers::pi / 3;
    struct Case {
        rotate2d::Point from, turned;
    };
    const Case cases[] = {
        {{75, 182}, {170, 17}},   // x = 170.49999999999997; the textbook order gives 171
        {{97, 182}, {181, 36}},   // x = 181.49999999999997; also (X·c - Y·s) + (cx - cx·c + cy·s) gives 182
        {{266, 53}, {378, 118}},  // y = 117.50000000000001; the textbook order gives 117
    };
    for (const Case& c : cases) {
        Brick b;
        rotate2d::BuildBrick(c.from.x, c.from.y, 0, 0, 0, 0, b);
        rotate2d::TurnBrick(b, sixth, 266, 182);
        EXPECT_EQ(b(1), c.turned) << c.from.x << "," << c.from.y;
        EXPECT_NE(TextbookTurn(c.from, sixth, 266, 182), c.turned) << "the case tells the orders apart";
    }
}

TEST(Rotate2dTurnBrick, PositiveAnglesTurnClockwiseOnTheScreen) {
    Brick b;
    rotate2d::BuildBrick(110, 100, 0, 0, 0, 0, b);  // every point 10 right of the centre
    rotate2d::TurnBrick(b, 1.5707963267948966, 100, 100);
    for (const auto& p : b.points) EXPECT_EQ(p, (rotate2d::Point{100, 110})) << "now below it";
}

}  // namespace
