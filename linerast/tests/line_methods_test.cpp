// The three methods against the worked figures: pixels, recorded steps and table rows.
#include "linerast/line_methods.h"

#include <gtest/gtest.h>
#include <sstream>

#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"

namespace {

using linerast::Segment;
using linerast::Step;
using Pixels = std::vector<std::pair<int, int>>;

// The pixel checks need a screen that holds nothing but the test's own drawing, so the machine and
// the graphics mode are started again before each test.
struct Methods : ::testing::Test {
    std::ostringstream out;
    void SetUp() override {
        pc::StartMachine(pc::MakeHeadless({"", "", &out, &out, true}));
        int16_t driver = pc::VGA, mode = pc::VGAHi;
        pc::InitGraph(driver, mode, "");
        // A fatal failure in SetUp keeps the test body from running, so no method draws without
        // its graphics mode.
        ASSERT_EQ(pc::GraphResult(), pc::grOk);
    }
    // Every pixel of the given colour, in drawing order is not kept: sorted by row then column.
    static Pixels PixelsOf(uint8_t colour) {
        Pixels p;
        const pc::Screen& s = pc::TheScreen();
        // Rows outside and columns inside yield the order that Sorted produces, which lets the two
        // lists be compared with ==. A pixel drawn twice still appears once, so an expected list
        // must not repeat it.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (s.Pixel(x, y) == colour) p.emplace_back(x, y);
        return p;
    }
    static Pixels Sorted(Pixels p) {
        // Compares y before x: {321, 240}, {322, 239} becomes {322, 239}, {321, 240}. The cases
        // can therefore list their pixels in drawing order.
        std::sort(p.begin(), p.end(),
                  [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
        return p;
    }
    static std::vector<std::string> Rows(const std::vector<Step>& steps, linerast::XPiece x) {
        std::vector<std::string> rows;
        // Rows are numbered from 1, so steps[0] gives the row that starts with "1".
        for (size_t i = 0; i < steps.size(); ++i) rows.push_back(linerast::StepTableRow(int(i + 1), steps[i], x));
        return rows;
    }
};

TEST_F(Methods, SignOfReals) {
    EXPECT_EQ(linerast::Sign(0.0), 0);
    // Negative zero compares equal to zero, so it has no sign here although its sign bit is set.
    EXPECT_EQ(linerast::Sign(-0.0), 0);
    EXPECT_EQ(linerast::Sign(0.25), 1);
    // Too small for a float, where it would become zero: the sign has to be taken from the double
    // itself.
    EXPECT_EQ(linerast::Sign(-1e-300), -1);
}

// The methods under one signature, for the table.
using Trace = std::vector<Step> (*)(Segment, uint8_t);
// Lambdas without captures convert to plain function pointers. TraceStepwise takes a 16-bit
// colour, so its own address would not fit Trace; its wrapper widens the 8-bit one.
constexpr Trace Dda = [](Segment s, uint8_t colour) { return linerast::TraceDda(s, colour); };
constexpr Trace Stepwise = [](Segment s, uint8_t colour) { return linerast::TraceStepwise(s, colour); };
constexpr Trace Bresenham = [](Segment s, uint8_t colour) { return linerast::TraceBresenham(s, colour); };

struct MethodCase {
    const char* name;
    Trace trace;
    linerast::XPiece x;  // how the table shows x
    Segment segment;
    // Must not be 0, the background, or PixelsOf would collect the whole empty screen.
    uint8_t colour;
    // For the DDA and Bresenham, as many rows as the longer extent; for the step-by-step method,
    // one per column with both ends counted. The segment {0, 0, 8, 2} gives 8, 8 and 9.
    std::vector<std::string> rows;
    Pixels pixels;  // in screen coordinates
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MethodCase. A failure then shows the case's name instead of its raw bytes.
void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.name; }

using linerast::XPiece;
// A DDA row and its pixel can differ by one in y, because each rounds in its own frame, halves
// away from zero. In DdaShallow the first step is (0.5, 0.5): the row rounds y to 1, while the
// screen's y is 240 - 0.5 = 239.5, which rounds to 240 and not to 239. In x both agree: 0.5 gives
// 1 and 320.5 gives 321. When adding a case, work out the rows and the pixels separately.
const MethodCase MethodCases[] = {
    {"DdaShallow",
     Dda,
     XPiece::Real,
     {0, 0, 8, 2},
     3,
     {"1  (0.500,0.500)  (1 , 1)", "2  (1.500,0.750)  (2 , 1)", "3  (2.500,1.000)  (3 , 1)",
      "4  (3.500,1.250)  (4 , 1)", "5  (4.500,1.500)  (5 , 2)", "6  (5.500,1.750)  (6 , 2)",
      "7  (6.500,2.000)  (7 , 2)", "8  (7.500,2.250)  (8 , 2)"},
     {{321, 240}, {322, 239}, {323, 239}, {324, 239}, {325, 239}, {326, 238}, {327, 238}, {328, 238}}},
    // Left and down it starts on its start point and stops short of its end.
    {"DdaLeftAndDown",
     Dda,
     XPiece::Real,
     {0, 0, -8, -2},
     3,
     {"1  (-0.500,-0.500)  (-1 , -1)", "2  (-1.500,-0.750)  (-2 , -1)", "3  (-2.500,-1.000)  (-3 , -1)",
      "4  (-3.500,-1.250)  (-4 , -1)", "5  (-4.500,-1.500)  (-5 , -2)", "6  (-5.500,-1.750)  (-6 , -2)",
      "7  (-6.500,-2.000)  (-7 , -2)", "8  (-7.500,-2.250)  (-8 , -2)"},
     {{320, 241}, {319, 241}, {318, 241}, {317, 241}, {316, 242}, {315, 242}, {314, 242}, {313, 242}}},
    {"DdaVerticalKeepsXExact",
     Dda,
     XPiece::Real,
     {3, 1, 3, 5},
     3,
     {"1  (3.000,1.500)  (3 , 2)", "2  (3.000,2.500)  (3 , 3)", "3  (3.000,3.500)  (3 , 4)",
      "4  (3.000,4.500)  (3 , 5)"},
     {{323, 239}, {323, 238}, {323, 237}, {323, 236}}},
    {"DdaHorizontalKeepsTheTypedY",
     Dda,
     XPiece::Real,
     {-2, 7, 1, 7},
     3,
     {"1  (-1.500,7.000)  (-2 , 7)", "2  (-0.500,7.000)  (-1 , 7)", "3  (0.500,7.000)  (1 , 7)"},
     {{319, 233}, {320, 233}, {321, 233}}},
    {"StepwiseShallow",
     Stepwise,
     XPiece::Integer,
     {0, 0, 8, 2},
     5,
     {"1  (0,0.000)  (0 , 0)", "2  (1,0.250)  (1 , 0)", "3  (2,0.500)  (2 , 1)", "4  (3,0.750)  (3 , 1)",
      "5  (4,1.000)  (4 , 1)", "6  (5,1.250)  (5 , 1)", "7  (6,1.500)  (6 , 2)", "8  (7,1.750)  (7 , 2)",
      "9  (8,2.000)  (8 , 2)"},
     {{320, 240}, {321, 240}, {322, 240}, {323, 239}, {324, 239}, {325, 239}, {326, 239}, {327, 238}, {328, 238}}},
    // The walk runs left to right whichever end comes first.
    {"StepwiseWalksLeftToRight",
     Stepwise,
     XPiece::Integer,
     {0, 0, -8, -2},
     5,
     {"1  (-8,-2.000)  (-8 , -2)", "2  (-7,-1.750)  (-7 , -2)", "3  (-6,-1.500)  (-6 , -2)",
      "4  (-5,-1.250)  (-5 , -1)", "5  (-4,-1.000)  (-4 , -1)", "6  (-3,-0.750)  (-3 , -1)",
      "7  (-2,-0.500)  (-2 , -1)", "8  (-1,-0.250)  (-1 , 0)", "9  (0,0.000)  (0 , 0)"},
     {{312, 242}, {313, 242}, {314, 242}, {315, 241}, {316, 241}, {317, 241}, {318, 241}, {319, 240}, {320, 240}}},
    {"StepwiseSteepShowsGaps",
     Stepwise,
     XPiece::Integer,
     {0, 0, 2, 8},
     5,
     {"1  (0,0.000)  (0 , 0)", "2  (1,4.000)  (1 , 4)", "3  (2,8.000)  (2 , 8)"},
     {{320, 240}, {321, 236}, {322, 232}}},
    {"BresenhamShallow",
     Bresenham,
     XPiece::Real,
     {0, 0, 8, 2},
     5,
     {"1  (0.000,0.000)  (0 , 0)", "2  (1.000,0.000)  (1 , 0)", "3  (2.000,1.000)  (2 , 1)",
      "4  (3.000,1.000)  (3 , 1)", "5  (4.000,1.000)  (4 , 1)", "6  (5.000,1.000)  (5 , 1)",
      "7  (6.000,2.000)  (6 , 2)", "8  (7.000,2.000)  (7 , 2)"},
     {{320, 240}, {321, 240}, {322, 239}, {323, 239}, {324, 239}, {325, 239}, {326, 238}, {327, 238}}},
    {"BresenhamSteepExchangesTheExtents",
     Bresenham,
     XPiece::Real,
     {0, 0, 2, 8},
     5,
     {"1  (0.000,0.000)  (0 , 0)", "2  (0.000,1.000)  (0 , 1)", "3  (1.000,2.000)  (1 , 2)",
      "4  (1.000,3.000)  (1 , 3)", "5  (1.000,4.000)  (1 , 4)", "6  (1.000,5.000)  (1 , 5)",
      "7  (2.000,6.000)  (2 , 6)", "8  (2.000,7.000)  (2 , 7)"},
     {{320, 240}, {320, 239}, {321, 238}, {321, 237}, {321, 236}, {321, 235}, {322, 234}, {322, 233}}},
    {"BresenhamVertical",
     Bresenham,
     XPiece::Real,
     {3, 1, 3, 5},
     5,
     {"1  (3.000,1.000)  (3 , 1)", "2  (3.000,2.000)  (3 , 2)", "3  (3.000,3.000)  (3 , 3)",
      "4  (3.000,4.000)  (3 , 4)"},
     {{323, 239}, {323, 238}, {323, 237}, {323, 236}}},
};

// Takes the parameter interface beside Methods, which is already a Test, so the table cases and
// the plain tests share one SetUp.
struct MethodTable : Methods, ::testing::WithParamInterface<MethodCase> {};

TEST_P(MethodTable, RecordsItsStepsAndDrawsItsPixels) {
    const MethodCase& c = GetParam();
    // The trace call also does the drawing, so it has to come before the screen is read below.
    EXPECT_EQ(Rows(c.trace(c.segment, c.colour), c.x), c.rows);
    // Scans the whole screen, so a stray pixel of this colour fails the case as surely as a
    // missing one.
    EXPECT_EQ(PixelsOf(c.colour), Sorted(c.pixels));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Segments, MethodTable, ::testing::ValuesIn(MethodCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Methods, CoincidingEndsMakeNoStep) {
    EXPECT_TRUE(linerast::TraceDda({4, 4, 4, 4}, 3).empty());
    EXPECT_TRUE(linerast::TraceBresenham({4, 4, 4, 4}, 5).empty());
    // Has to stand before the step-by-step call, which draws in the same colour 5.
    EXPECT_TRUE(PixelsOf(5).empty());
    EXPECT_EQ(linerast::TraceStepwise({4, 4, 4, 4}, 5).size(), 1u);  // the single point
    // User (4, 4) is screen (320 + 4, 240 - 4). Equal x alone is thus not the error case of the
    // step-by-step method: with equal y as well, it still draws its point.
    EXPECT_EQ(PixelsOf(5), Pixels({{324, 236}}));
}

TEST_F(Methods, StepwiseVerticalWritesErrorInTheCornerAndDrawsNothing) {
    EXPECT_TRUE(linerast::TraceStepwise({3, 1, 3, 5}, 5).empty());
    EXPECT_TRUE(PixelsOf(5).empty());
    int lit = 0;
    // The 40 by 8 area holds five characters of 8 by 8 pixels, the length of the word. Counting
    // lit pixels against a low bound avoids depending on the exact letter shapes.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) lit += pc::GetPixel(int16_t(x), int16_t(y)) == 15;
    EXPECT_GT(lit, 20);  // "error" in white at the top-left corner
}

// An extent of -32768 keeps its 16 bits through the absolute value in both methods, so both
// count the same steps.
struct WrapCase {
    const char* name;
    Segment segment;
    size_t steps;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// The absolute value of -32768 would be 32768, which 16 bits cannot hold, so it stays -32768 and
// loses the comparison for the longer extent. With 50 on the other axis the count is therefore 50;
// with both wrapped, the longer extent is itself negative and the loop makes no turn.
const WrapCase WrapCases[] = {
    {"XExtentWraps", {0, 0, -32768, 50}, 50},
    {"YExtentWraps", {0, 0, 50, -32768}, 50},
    {"BothExtentsWrap", {0, 0, -32768, -32768}, 0},
};

struct WrapTable : Methods, ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTable, DdaStepsAsBresenhamDoes) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(linerast::TraceDda(c.segment, 3).size(), c.steps);
    EXPECT_EQ(linerast::TraceBresenham(c.segment, 5).size(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Extents, WrapTable, ::testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Methods, LongSegmentsAreRecordedWhole) {
    // More steps than the original tables held: every step is kept.
    EXPECT_EQ(linerast::TraceDda({-300, 0, 300, 1}, 3).size(), 600u);
    EXPECT_EQ(linerast::TraceBresenham({-300, 0, 300, 1}, 5).size(), 600u);
    // One step per column from -300 to 300 with both ends counted, hence one more than the extent
    // of 600 that the other two methods use.
    EXPECT_EQ(linerast::TraceStepwise({-300, 0, 300, 1}, 5).size(), 601u);
}

}  // namespace
