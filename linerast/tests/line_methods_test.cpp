// The three methods against the worked figures: pixels, recorded steps and table rows.
#include <gtest/gtest.h>

#include <sstream>

#include "boundary/frontends/headless.h"
#include "boundary/graph.h"
#include "boundary/machine.h"
#include "linerast/line_methods.h"

namespace {

using linerast::Segment;
using linerast::Step;
using Pixels = std::vector<std::pair<int, int>>;

struct Methods : ::testing::Test {
    std::ostringstream out;
    void SetUp() override {
        pc::StartMachine(pc::MakeHeadless({"", "", &out, &out, true}));
        int16_t driver = pc::VGA, mode = pc::VGAHi;
        pc::InitGraph(driver, mode, "");
        ASSERT_EQ(pc::GraphResult(), pc::grOk);
    }
    // Every pixel of the given colour, in drawing order is not kept: sorted by row then column.
    static Pixels PixelsOf(uint8_t colour) {
        Pixels p;
        const pc::Screen& s = pc::TheScreen();
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.Pixel(x, y) == colour) p.emplace_back(x, y);
        return p;
    }
    static Pixels Sorted(Pixels p) {
        std::sort(p.begin(), p.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
        return p;
    }
    static std::vector<std::string> Rows(const std::vector<Step>& steps, linerast::XPiece x) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < steps.size(); ++i) rows.push_back(linerast::StepTableRow(int(i + 1), steps[i], x));
        return rows;
    }
};

TEST_F(Methods, SignOfReals) {
    EXPECT_EQ(linerast::Sign(0.0), 0);
    EXPECT_EQ(linerast::Sign(-0.0), 0);
    EXPECT_EQ(linerast::Sign(0.25), 1);
    EXPECT_EQ(linerast::Sign(-1e-300), -1);
}

TEST_F(Methods, DdaOfTheShallowSegment) {
    const auto steps = linerast::TraceDda({0, 0, 8, 2}, 3);
    EXPECT_EQ(Rows(steps, linerast::XPiece::Real),
              (std::vector<std::string>{"1  (0.500,0.500)  (1 , 1)", "2  (1.500,0.750)  (2 , 1)",
                                        "3  (2.500,1.000)  (3 , 1)", "4  (3.500,1.250)  (4 , 1)",
                                        "5  (4.500,1.500)  (5 , 2)", "6  (5.500,1.750)  (6 , 2)",
                                        "7  (6.500,2.000)  (7 , 2)", "8  (7.500,2.250)  (8 , 2)"}));
    EXPECT_EQ(PixelsOf(3), Sorted({{321, 240}, {322, 239}, {323, 239}, {324, 239}, {325, 239}, {326, 238},
                                   {327, 238}, {328, 238}}));
}

TEST_F(Methods, DdaLeftAndDownStartsOnItsStartPoint) {
    const auto steps = linerast::TraceDda({0, 0, -8, -2}, 3);
    const auto rows = Rows(steps, linerast::XPiece::Real);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), "1  (-0.500,-0.500)  (-1 , -1)");
    EXPECT_EQ(rows.back(), "8  (-7.500,-2.250)  (-8 , -2)");
    const Pixels p = PixelsOf(3);
    EXPECT_NE(std::find(p.begin(), p.end(), std::make_pair(320, 241)), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), std::make_pair(313, 242)), p.end());
}

TEST_F(Methods, DdaVerticalKeepsXExact) {
    const auto rows = Rows(linerast::TraceDda({3, 1, 3, 5}, 3), linerast::XPiece::Real);
    EXPECT_EQ(rows, (std::vector<std::string>{"1  (3.000,1.500)  (3 , 2)", "2  (3.000,2.500)  (3 , 3)",
                                              "3  (3.000,3.500)  (3 , 4)", "4  (3.000,4.500)  (3 , 5)"}));
    EXPECT_EQ(PixelsOf(3), Sorted({{323, 239}, {323, 238}, {323, 237}, {323, 236}}));
}

TEST_F(Methods, DdaHorizontalKeepsTheTypedY) {
    const auto rows = Rows(linerast::TraceDda({-2, 7, 1, 7}, 3), linerast::XPiece::Real);
    EXPECT_EQ(rows, (std::vector<std::string>{"1  (-1.500,7.000)  (-2 , 7)", "2  (-0.500,7.000)  (-1 , 7)",
                                              "3  (0.500,7.000)  (1 , 7)"}));
}

TEST_F(Methods, CoincidingEndsMakeNoStep) {
    EXPECT_TRUE(linerast::TraceDda({4, 4, 4, 4}, 3).empty());
    EXPECT_TRUE(linerast::TraceBresenham({4, 4, 4, 4}, 5).empty());
    EXPECT_TRUE(PixelsOf(5).empty());
    EXPECT_EQ(linerast::TraceStepwise({4, 4, 4, 4}, 5).size(), 1u);   // the single point
    EXPECT_EQ(PixelsOf(5), Pixels({{324, 236}}));
}

TEST_F(Methods, StepwiseOfTheShallowSegment) {
    const auto rows = Rows(linerast::TraceStepwise({0, 0, 8, 2}, 5), linerast::XPiece::Integer);
    EXPECT_EQ(rows, (std::vector<std::string>{"1  (0,0.000)  (0 , 0)", "2  (1,0.250)  (1 , 0)",
                                              "3  (2,0.500)  (2 , 1)", "4  (3,0.750)  (3 , 1)",
                                              "5  (4,1.000)  (4 , 1)", "6  (5,1.250)  (5 , 1)",
                                              "7  (6,1.500)  (6 , 2)", "8  (7,1.750)  (7 , 2)",
                                              "9  (8,2.000)  (8 , 2)"}));
    EXPECT_EQ(PixelsOf(5), Sorted({{320, 240}, {321, 240}, {322, 240}, {323, 239}, {324, 239}, {325, 239},
                                   {326, 239}, {327, 238}, {328, 238}}));
}

TEST_F(Methods, StepwiseWalksLeftToRight) {
    const auto rows = Rows(linerast::TraceStepwise({0, 0, -8, -2}, 5), linerast::XPiece::Integer);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.front(), "1  (-8,-2.000)  (-8 , -2)");
    EXPECT_EQ(rows.back(), "9  (0,0.000)  (0 , 0)");
}

TEST_F(Methods, StepwiseSteepShowsGaps) {
    const auto rows = Rows(linerast::TraceStepwise({0, 0, 2, 8}, 5), linerast::XPiece::Integer);
    EXPECT_EQ(rows, (std::vector<std::string>{"1  (0,0.000)  (0 , 0)", "2  (1,4.000)  (1 , 4)", "3  (2,8.000)  (2 , 8)"}));
    EXPECT_EQ(PixelsOf(5), Sorted({{320, 240}, {321, 236}, {322, 232}}));
}

TEST_F(Methods, StepwiseVerticalWritesErrorInTheCornerAndDrawsNothing) {
    EXPECT_TRUE(linerast::TraceStepwise({3, 1, 3, 5}, 5).empty());
    EXPECT_TRUE(PixelsOf(5).empty());
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) lit += pc::GetPixel(int16_t(x), int16_t(y)) == 15;
    EXPECT_GT(lit, 20);   // "error" in white at the top-left corner
}

TEST_F(Methods, BresenhamOfTheShallowSegment) {
    const auto rows = Rows(linerast::TraceBresenham({0, 0, 8, 2}, 5), linerast::XPiece::Real);
    EXPECT_EQ(rows, (std::vector<std::string>{"1  (0.000,0.000)  (0 , 0)", "2  (1.000,0.000)  (1 , 0)",
                                              "3  (2.000,1.000)  (2 , 1)", "4  (3.000,1.000)  (3 , 1)",
                                              "5  (4.000,1.000)  (4 , 1)", "6  (5.000,1.000)  (5 , 1)",
                                              "7  (6.000,2.000)  (6 , 2)", "8  (7.000,2.000)  (7 , 2)"}));
    EXPECT_EQ(PixelsOf(5), Sorted({{320, 240}, {321, 240}, {322, 239}, {323, 239}, {324, 239}, {325, 239},
                                   {326, 238}, {327, 238}}));
}

TEST_F(Methods, BresenhamSteepExchangesTheExtents) {
    linerast::TraceBresenham({0, 0, 2, 8}, 5);
    EXPECT_EQ(PixelsOf(5), Sorted({{320, 240}, {320, 239}, {321, 238}, {321, 237}, {321, 236}, {321, 235},
                                   {322, 234}, {322, 233}}));
}

TEST_F(Methods, BresenhamVertical) {
    const auto rows = Rows(linerast::TraceBresenham({3, 1, 3, 5}, 5), linerast::XPiece::Real);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), "1  (3.000,1.000)  (3 , 1)");
    EXPECT_EQ(rows.back(), "4  (3.000,4.000)  (3 , 4)");
    EXPECT_EQ(PixelsOf(5), Sorted({{323, 239}, {323, 238}, {323, 237}, {323, 236}}));
}

TEST_F(Methods, LongSegmentsAreRecordedWhole) {
    // More steps than the original tables held: every step is kept.
    EXPECT_EQ(linerast::TraceDda({-300, 0, 300, 1}, 3).size(), 600u);
    EXPECT_EQ(linerast::TraceBresenham({-300, 0, 300, 1}, 5).size(), 600u);
    EXPECT_EQ(linerast::TraceStepwise({-300, 0, 300, 1}, 5).size(), 601u);
}

}  // namespace
