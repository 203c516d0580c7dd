// The renderer: its numbers (Reals, rounding, offsets), where grid points land, the horizon
// tests, and what a plot leaves on the screen.
#include "horizon/renderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/real.h"
#include "horizon/surfaces.h"

namespace horizon {
namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;

// The scales of the show, as the Reals that hold them (real_test pins their bits).
const Real Scale017 = pc::Real48(0.017L);
const Real Scale013 = pc::Real48(0.013L);
const Real Scale02 = pc::Real48(0.02L);
const Real Scale01 = pc::Real48(0.01L);

TEST(HorizonViewTest, TheAxisAnglesArePiOver8HeldAsAReal) {
    EXPECT_EQ(ViewSettings{}.AxisAngleX, pc::Real48(Pi / 8));
    EXPECT_EQ(ViewSettings{}.AxisAngleY, pc::Real48(Pi / 8));
}

TEST(HorizonRoundTest, ExactHalvesGoToTheEvenNeighbour) {
    const std::pair<long double, int16_t> cases[] = {
        {2.5L, 2},
        {-3.5L, -4},
        {0.5L, 0},
        {1.5L, 2},
        {-2.5L, -2},
        {-0.5L, 0},
        {3.5L, 4},
        {-1.5L, -2},
        {2.5000001L, 3},
        {2.4999999L, 2},
        {-2.5000001L, -3},
        {130.11L, 130},
        {-0.4L, 0},
        {1e-300L, 0},
        // A last bit beside a half, which a double would lose: extended precision decides.
        {2.5L + 0x1p-62L, 3},
        {2.5L - 0x1p-62L, 2},
        {0.5L - 0x1p-65L, 0},
        {-2.5L - 0x1p-62L, -3},
        // Halves near the ends of 16 bits, and beyond them the low 16 bits of the even neighbour.
        {32765.5L, 32766},
        {32766.5L, 32766},
        {-32767.5L, -32768},
        {-32768.5L, -32768},
        {40000.5L, -25536},
        {-32769.5L, 32766},
        {65535.5L, 0},
        {2147483647.0L, -1},
        {-2147483647.5L, 0},
    };
    for (const auto& [value, rounded] : cases) EXPECT_EQ(Round(value), rounded) << double(value);
}

TEST(HorizonRoundTest, KeepsSixteenBitsAndEndsWithError207Beyond32) {
    EXPECT_EQ(Round(32767.5L), -32768);  // 32768 wraps
    EXPECT_EQ(Round(65537.2L), 1);
    EXPECT_EQ(Round(-2147483648.0L), 0);
    std::ostringstream transcript, notices;  // the run-time error report needs a machine
    pc::StartMachine(pc::MakeHeadless({"", "", &transcript, &notices}));
    EXPECT_THROW(
        {
            try {
                Round(3e9L);
            } catch (const pc::ProgramExit& e) {
                EXPECT_EQ(e.code, 207);
                throw;
            }
        },
        pc::ProgramExit);
    EXPECT_EQ(transcript.str(), "Runtime error 207 at 0000:0000.\n");
}

TEST(HorizonOffsetTest, ColumnAndRowOffsetsOfTheStartView) {
    const ViewSettings view;
    struct Case {
        int16_t x, y, column, row;
    };
    const Case cases[] = {
        {-170, -170, 0, 130},                          // the first grid point
        {0, 0, 0, 0},           {-170, 170, -314, 0},  // the corners that reach the outermost columns
        {170, -170, 314, 0},    {170, 170, 0, -130},  {2000, 0, 1848, -765},  // the axis lines
        {-2000, 0, -1848, 765},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnOffset(DirectionsOf(view), c.x, c.y), c.column) << c.x << "," << c.y;
        EXPECT_EQ(RowOffset(DirectionsOf(view), c.x, c.y), c.row) << c.x << "," << c.y;
    }
}

TEST(HorizonProjectTest, TheFirstGridPointOfRippleUp) {
    const Real z = RippleUp(pc::Real48(Scale017 * -170.0L), pc::Real48(Scale017 * -170.0L));
    EXPECT_NEAR(z, -0.0503, 0.0001);
    const ProjectedPoint p = ProjectPoint(ViewSettings{}, DirectionsOf(ViewSettings{}),
                                          {RippleUp, Scale017, Scale017, 200}, -170, -170);
    EXPECT_EQ(p.column, 320);
    EXPECT_EQ(p.row, 380);
    EXPECT_EQ(p.height, 100);
}

struct ShowSurface {
    const char* name;
    SurfaceFunction f;
    Real scaleXY, scaleZ;
    int originRow, rowFrom, rowTo;
};
const ShowSurface ShowSurfaces[] = {
    {"RippleUp", RippleUp, Scale017, 200, 240, 25, 380},
    {"RippleDown", RippleDown, Scale017, 200, 240, 100, 455},
    {"FastRippleUp", FastRippleUp, Scale013, 200, 240, 12, 371},
    {"FastRippleDown", FastRippleDown, Scale013, 200, 240, 109, 468},
    {"CosProduct", CosProduct, Scale02, 100, 140, 39, 459},
    {"QuarticSaddle", QuarticSaddle, Scale01, 100, 240, -185, 664},
    {"SineProduct", SineProduct, Scale01, 100, 240, 107, 367},
};

TEST(HorizonProjectTest, EachSurfaceOfTheShowKeepsToItsRowsAndToColumns6To634) {
    const ViewSettings view;
    for (const ShowSurface& s : ShowSurfaces) {
        const ProjectedPoint origin = ProjectPoint(view, DirectionsOf(view), {s.f, s.scaleXY, s.scaleXY, s.scaleZ}, 0,
                                                   0);
        EXPECT_EQ(origin.column, 320) << s.name;
        EXPECT_EQ(origin.row, s.originRow) << s.name;
        EXPECT_EQ(origin.height, 480 - s.originRow) << s.name;

        int rowMin = 10000, rowMax = -10000, columnMin = 10000, columnMax = -10000;
        for (int x = -170; x <= 170; x += 5) {
            for (int y = -170; y <= 170; ++y) {
                const ProjectedPoint p = ProjectPoint(view, DirectionsOf(view), {s.f, s.scaleXY, s.scaleXY, s.scaleZ},
                                                      int16_t(x), int16_t(y));
                rowMin = std::min<int>(rowMin, p.row);
                rowMax = std::max<int>(rowMax, p.row);
                columnMin = std::min<int>(columnMin, p.column);
                columnMax = std::max<int>(columnMax, p.column);
                ASSERT_EQ(p.height, 480 - p.row) << s.name;
            }
        }
        EXPECT_EQ(rowMin, s.rowFrom) << s.name;
        EXPECT_EQ(rowMax, s.rowTo) << s.name;
        EXPECT_EQ(columnMin, 6) << s.name;
        EXPECT_EQ(columnMax, 634) << s.name;
    }
}

// Points of QuarticSaddle whose value times 100 lies within 2e-9 of a half: only the scale held
// as a Real (not the decimal 0.01) and u, v held as Reals give these rows. Worked out in exact
// rational arithmetic: at (-165, -85) z*100 = 280.50000000112 (the decimal scale would give
// exactly 280.5, rounded to 280); at (-125, -115) z*100 = 34.49999999957 with u, v held, but
// 34.5000000003 with them unrounded.
TEST(HorizonProjectTest, QuarticSaddleRowsNextToAHalfDependOnTheHeldReals) {
    const ViewSettings view;
    struct Case {
        int16_t x, y;
        int16_t t;
    };
    const Case cases[] = {{-165, -85, 281}, {85, 165, -281}, {-125, -115, 34}, {125, 115, 34}};
    for (const Case& c : cases) {
        const ProjectedPoint p = ProjectPoint(view, DirectionsOf(view), {QuarticSaddle, Scale01, Scale01, 100}, c.x,
                                              c.y);
        EXPECT_EQ(p.row, 240 + RowOffset(DirectionsOf(view), c.x, c.y) - c.t) << c.x << "," << c.y;
    }
}

TEST(HorizonArraysTest, AFreshColumnAgainstEachTest) {
    struct Case {
        int16_t height;
        bool lower, upper;
    };
    const Case cases[] = {
        {240, true, true},  {1, true, true},    {478, true, true},
        {479, false, true}, {600, false, true},  // h >= GetMaxY: only the upper test
        {0, true, false},   {-50, true, false},  // h <= 0: only the lower test
    };
    for (const Case& c : cases) {
        Horizons h(639, 479);
        EXPECT_EQ(h.LowerTest(100, c.height), c.lower) << c.height;
        EXPECT_EQ(h.UpperTest(100, c.height), c.upper) << c.height;
    }
}

TEST(HorizonArraysTest, EqualHeightsFailAndColumnsAreIndependent) {
    Horizons h(639, 479);
    EXPECT_TRUE(h.LowerTest(639, 300));
    EXPECT_TRUE(h.UpperTest(639, 300));
    EXPECT_FALSE(h.LowerTest(639, 300));
    EXPECT_FALSE(h.UpperTest(639, 300));
    EXPECT_FALSE(h.LowerTest(639, 301));
    EXPECT_TRUE(h.UpperTest(639, 301));
    EXPECT_TRUE(h.LowerTest(639, 299));
    EXPECT_FALSE(h.UpperTest(639, 301));
    // Column 0 and its neighbour still start fresh.
    EXPECT_TRUE(h.LowerTest(0, 300));
    EXPECT_TRUE(h.UpperTest(638, 300));
}

TEST(HorizonAxisTest, TheThreeLinesOfTheStartView) {
    const std::array<AxisLine, 3> lines = AxisLines(ViewSettings{}, 479);
    EXPECT_EQ((std::array<int16_t, 4>{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              (std::array<int16_t, 4>{320, 0, 320, 479}));
    EXPECT_EQ((std::array<int16_t, 4>{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
              (std::array<int16_t, 4>{-1528, 1005, 2168, -525}));
    EXPECT_EQ((std::array<int16_t, 4>{lines[2].x1, lines[2].y1, lines[2].x2, lines[2].y2}),
              (std::array<int16_t, 4>{-1528, -525, 2168, 1005}));
}

// The view of the plot under way; the chosen-height surface below reads it too.
ViewSettings plotView;

// Plots on the screen of a fresh headless machine with the graphics device up.
class HorizonPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::StartMachine(pc::MakeHeadless({"", "", &transcript_, &notices_}));
        int16_t driver = pc::VGA, mode = pc::VGAHi;
        pc::InitGraph(driver, mode, "");
        ASSERT_EQ(pc::GraphResult(), pc::grOk);
        plotView = ViewSettings{};
    }

    static bool White(int x, int y) { return pc::TheScreen().Pixel(x, y) == 15; }

    static std::set<std::pair<int, int>> WhitePixels() {
        std::set<std::pair<int, int>> white;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (White(x, y)) white.insert({x, y});
        return white;
    }

    // A view that puts every grid point into the column ScreenOriginX (both axes upright).
    static void OneColumnView(int16_t column) {
        plotView.AxisAngleX = plotView.AxisAngleY = 1.5707963267948966;  // pi/2: cos ~ 6e-17
        plotView.ScreenOriginX = column;
        plotView.DrawAxes = false;
    }

    std::ostringstream transcript_, notices_;
};

// A surface that puts grid point (x, y) at a chosen height; with scales 1, u = x and v = y.
std::map<std::pair<int, int>, int> heights;
Real AtChosenHeight(Real u, Real v) {
    const int16_t x = int16_t(u), y = int16_t(v);
    return heights.at({x, y}) - plotView.ScreenOriginY + RowOffset(DirectionsOf(plotView), x, y);
}
int RowOfHeight(int h) { return 2 * 240 - h; }

TEST_F(HorizonPlotTest, RippleUpWithoutAxesDrawsOnlyGridPointPixels) {
    plotView.DrawAxes = false;
    PlotSurface(plotView, RippleUp, Scale017, Scale017, 200);
    std::set<std::pair<int, int>> grid;
    for (int x = -170; x <= 170; x += 5)
        for (int y = -170; y <= 170; ++y) {
            const ProjectedPoint p = ProjectPoint(plotView, DirectionsOf(plotView), {RippleUp, Scale017, Scale017, 200},
                                                  int16_t(x), int16_t(y));
            grid.insert({p.column, p.row});
        }
    const auto white = WhitePixels();
    ASSERT_FALSE(white.empty());
    for (const auto& pixel : white) ASSERT_TRUE(grid.count(pixel)) << pixel.first << "," << pixel.second;
    EXPECT_TRUE(White(320, 380));  // the first grid point
    EXPECT_EQ(white.begin()->first, 6);
    EXPECT_EQ(white.rbegin()->first, 634);
    // Hidden lines removed: of the 20762 pixels the grid points land on, a good part stays dark.
    EXPECT_LT(white.size(), grid.size() * 3 / 4);
}

TEST_F(HorizonPlotTest, QuarticSaddleRunsOffTheTopAndTheBottomOfTheScreen) {
    plotView.DrawAxes = false;
    PlotSurface(plotView, QuarticSaddle, Scale01, Scale01, 100);
    bool top = false, bottom = false;
    for (int x = 0; x < 640; ++x) {
        top = top || White(x, 0);
        bottom = bottom || White(x, 479);
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
}

TEST_F(HorizonPlotTest, ThePlotDrawsOverTheScreenWithoutClearingIt) {
    plotView.GridXFrom = 1;  // an empty grid
    plotView.GridXTo = 0;
    plotView.DrawAxes = false;
    pc::PutPixel(10, 10, 4);
    PlotSurface(plotView, RippleUp, Scale017, Scale017, 200);
    EXPECT_EQ(pc::TheScreen().Pixel(10, 10), 4);
    EXPECT_EQ(WhitePixels().size(), 0u);
}

TEST_F(HorizonPlotTest, TheAxesAreTheVerticalAndTwoObliqueLinesThroughTheOrigin) {
    plotView.GridXFrom = 1;  // an empty grid: only the axes are drawn
    plotView.GridXTo = 0;
    PlotSurface(plotView, RippleUp, Scale017, Scale017, 200);
    // The oblique lines run from (-1528, 1005) to (2168, -525) and mirrored: y = 240 -+ (x - 320)*1530/3696.
    auto near = [](int y, double ideal) { return std::abs(y - ideal) <= 1.0; };
    for (int y = 0; y < 480; ++y) EXPECT_TRUE(White(320, y)) << y;
    for (int x = 0; x < 640; ++x) {
        const double down = 240 - (x - 320) * 1530.0 / 3696.0, up = 240 + (x - 320) * 1530.0 / 3696.0;
        int onDown = 0, onUp = 0;
        for (int y = 0; y < 480; ++y) {
            if (!White(x, y)) continue;
            if (x == 320) continue;
            ASSERT_TRUE(near(y, down) || near(y, up)) << x << "," << y;
            onDown += near(y, down);
            onUp += near(y, up);
        }
        if (x != 320) {
            EXPECT_GE(onDown, 1) << x;
            EXPECT_GE(onUp, 1) << x;
        }
    }
}

TEST_F(HorizonPlotTest, NoLinesWithDrawAxesFalse) {
    plotView.GridXFrom = 1;
    plotView.GridXTo = 0;
    plotView.DrawAxes = false;
    PlotSurface(plotView, RippleUp, Scale017, Scale017, 200);
    EXPECT_EQ(WhitePixels().size(), 0u);
}

// Front to back: the x line at -170 first, each from y = -170 up. In one column, the point
// (5, 0) lies between the heights already drawn by the line x = 0 and stays hidden; walked
// y-first it would show.
TEST_F(HorizonPlotTest, TheGridIsWalkedLineByLineOfConstantX) {
    OneColumnView(320);
    plotView.GridXFrom = 0;
    plotView.GridXTo = 5;
    plotView.GridYFrom = 0;
    plotView.GridYTo = 1;
    heights = {{{0, 0}, 300}, {{0, 1}, 200}, {{5, 0}, 250}, {{5, 1}, 350}};
    PlotSurface(plotView, AtChosenHeight, 1, 1, 1);
    EXPECT_TRUE(White(320, RowOfHeight(300)));
    EXPECT_TRUE(White(320, RowOfHeight(200)));
    EXPECT_FALSE(White(320, RowOfHeight(250)));
    EXPECT_TRUE(White(320, RowOfHeight(350)));
}

// A point above or below the screen is not drawn but still raises or lowers its horizon, so a
// later point that would only pass against the on-screen heights stays hidden.
TEST_F(HorizonPlotTest, RowsOffTheScreenStillEnterTheHorizons) {
    struct Case {
        int offScreen, drawn, hidden;
    };
    const Case cases[] = {{600, 300, 400}, {-100, 300, 200}};
    for (const Case& c : cases) {
        pc::ClearDevice();
        OneColumnView(200);
        plotView.GridXFrom = plotView.GridXTo = 0;
        plotView.GridYFrom = 0;
        plotView.GridYTo = 2;
        heights = {{{0, 0}, c.offScreen}, {{0, 1}, c.drawn}, {{0, 2}, c.hidden}};
        PlotSurface(plotView, AtChosenHeight, 1, 1, 1);
        EXPECT_TRUE(White(200, RowOfHeight(c.drawn))) << c.offScreen;
        EXPECT_FALSE(White(200, RowOfHeight(c.hidden))) << c.offScreen;
        EXPECT_EQ(WhitePixels().size(), 1u) << c.offScreen;
    }
}

TEST_F(HorizonPlotTest, OnlyColumns1ToGetMaxXArePlotted) {
    const std::pair<int16_t, bool> cases[] = {
        {0, false}, {1, true}, {639, true}, {640, false}, {-5, false}, {-32768, false}, {32767, false},
    };
    for (const auto& [column, plotted] : cases) {
        pc::ClearDevice();
        OneColumnView(column);
        plotView.GridXFrom = plotView.GridXTo = 0;
        plotView.GridYFrom = plotView.GridYTo = 0;
        heights = {{{0, 0}, 240}};
        PlotSurface(plotView, AtChosenHeight, 1, 1, 1);
        EXPECT_EQ(WhitePixels().size(), plotted ? 1u : 0u) << column;
        if (plotted) {
            EXPECT_TRUE(White(column, 240)) << column;
        }
    }
}

}  // namespace
}  // namespace horizon
