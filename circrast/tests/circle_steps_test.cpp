// Bresenham's quadrant for the program's circle: every move with the values after it, and the
// order of the four images.
#include "circrast/circle_steps.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

using circrast::Move;
using circrast::Point;
using circrast::Step;

constexpr auto S = Move::Start, H = Move::Horizontal, G = Move::Diagonal, V = Move::Vertical;

TEST(CircrastQuadrant, RadiusEightMakesItsElevenMoves) {
    const std::vector<Step> expected = {
        {0, S, 0, 8, -14}, {1, H, 1, 8, -11}, {2, H, 2, 8, -6}, {3, G, 3, 7, -12}, {4, H, 4, 7, -3}, {5, G, 5, 6, -3},
        {6, G, 6, 5, 1},   {6, G, 7, 4, 9},   {7, V, 7, 3, 4},  {8, G, 8, 2, 18},  {9, V, 8, 1, 17}, {10, V, 8, 0, 18},
    };
    EXPECT_EQ(circrast::QuadrantSteps(8), expected);
}

// Both second decisions are odd, so never zero; D itself is zero on a tie, which the third
// test breaks with a diagonal move, in a pass of its own or after the first test's move.
TEST(CircrastQuadrant, ADecisionOfZeroMakesTheDiagonalMove) {
    EXPECT_EQ(circrast::QuadrantSteps(1), (std::vector<Step>{{0, S, 0, 1, 0}, {1, G, 1, 0, 4}}));
    const std::vector<Step> five = {
        {0, S, 0, 5, -8}, {1, H, 1, 5, -5}, {2, H, 2, 5, 0},  {2, G, 3, 4, 0},
        {3, G, 4, 3, 4},  {4, G, 5, 2, 12}, {5, V, 5, 1, 11}, {6, V, 5, 0, 12},
    };
    EXPECT_EQ(circrast::QuadrantSteps(5), five);
}

// A pass whose first test moves and leaves D at zero makes the third test move as well.
TEST(CircrastQuadrant, SmallCirclesRunFromTopToSideOnePixelAtATime) {
    bool passWithTwoMoves = false;
    for (int16_t r = 1; r <= 60; ++r) {
        const std::vector<Step> steps = circrast::QuadrantSteps(r);
        ASSERT_EQ(steps.front(), (Step{0, S, 0, r, int16_t(2 * (1 - r))}));
        EXPECT_EQ(steps.back().x, r) << "ends on the side point, r = " << r;
        EXPECT_EQ(steps.back().y, 0) << "r = " << r;
        for (size_t i = 1; i < steps.size(); ++i) {
            const Step& a = steps[i - 1];
            const Step& b = steps[i];
            EXPECT_TRUE(b.k == a.k || b.k == a.k + 1) << "r = " << r;
            // The sum is 1 for a horizontal or vertical move and 2 for a diagonal.
            EXPECT_LE(std::abs(b.x - a.x) + std::abs(b.y - a.y), 2) << "one pixel at a time";
            passWithTwoMoves |= b.k == a.k;
        }
    }
    // Radius 8 alone is enough to set this, through its pass 6.
    EXPECT_TRUE(passWithTwoMoves);
}

TEST(CircrastImages, TheStartPointPlotsItsFirstPairTheOtherWayRound) {
    const Point centre{240, 240};
    const Step start{0, S, 3, 5, 0};
    const Step move{1, G, 3, 5, 0};
    EXPECT_EQ(circrast::Images(start, centre),
              (std::array<Point, 4>{{{237, 245}, {243, 245}, {243, 235}, {237, 235}}}));
    EXPECT_EQ(circrast::Images(move, centre), (std::array<Point, 4>{{{243, 245}, {237, 245}, {243, 235}, {237, 235}}}));
}

// The circle about (240, 240) as drawn, with its centre; the top row is y = 232, the left
// column x = 232.
const char* const RadiusEight[] = {
    "......#####......", "....##.....##....", "...#.........#...", "..#...........#..", ".#.............#.",
    ".#.............#.", "#...............#", "#...............#", "#.......#.......#", "#...............#",
    "#...............#", ".#.............#.", ".#.............#.", "..#...........#..", "...#.........#...",
    "....##.....##....", "......#####......",
};

TEST(CircrastImages, TheFortyEightImagesCoverFortyFourPixels) {
    std::set<std::pair<int, int>> expected;
    for (int row = 0; row < 17; ++row)
        for (int column = 0; column < 17; ++column)
            if (RadiusEight[row][column] == '#') expected.insert({232 + column, 232 + row});
    ASSERT_EQ(expected.size(), 45u);
    std::set<std::pair<int, int>> pixels{{240, 240}};
    int images = 0;
    for (const Step& s : circrast::QuadrantSteps(8))
        for (const Point& p : circrast::Images(s, {240, 240})) {
            pixels.insert({p.x, p.y});
            ++images;
        }
    EXPECT_EQ(images, 48);
    EXPECT_EQ(pixels, expected) << "the images on the axes coincide in pairs";
}

}  // namespace
