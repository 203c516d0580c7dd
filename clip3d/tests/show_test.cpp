// The graphics show run headless end to end, checked on its snapshots.
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "clip3d/display.h"
#include "clip3d/objects.h"
#include "clip3d/tests/run_helpers.h"
#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace clip3d {
namespace {

using e2e::Pixel;
using e2e::RunClip3d;

constexpr int Red = 4, Black = 0;

// Box (0,0,0)-(100,100,100) and segment (-50,50,50)-(150,50,50): on the screen the box is the
// square x 320..420, y 200..300 and the segment runs down x = 370 from y 150 to 350.
const std::string BoxAndSegment = "1\n0\n0\n0\n100\n100\n100\n2\n-50\n50\n50\n150\n50\n50\n";
// A snapshot of a drawn frame is due at a Delay end: a wait puts it past the look of the key.
std::string Snap(const std::string& name) { return "{wait 150}{snap " + name + "}"; }

struct Clip3dShow : e2e::SnapshotFolder {
    // How a column of pixels from y0 to y1 looks: all red, all black, or dotted (both).
    std::string Column(const pc::Image& img, int x, int y0, int y1) const {
        int red = 0, black = 0;
        for (int y = y0; y <= y1; ++y) {
            const int c = Pixel(img, x, y);
            if (c == Red) ++red;
            else if (c == Black) ++black;
            else return "colour " + std::to_string(c) + " at y " + std::to_string(y);
        }
        return black == 0 ? "solid" : red == 0 ? "empty" : "dotted";
    }
    std::string Row(const pc::Image& img, int y, int x0, int x1) const {
        int red = 0, black = 0;
        for (int x = x0; x <= x1; ++x) (Pixel(img, x, y) == Red ? red : black)++;
        return black == 0 ? "solid" : red == 0 ? "empty" : "dotted";
    }
    // Pixels of a colour inside a rectangle.
    int CountColour(const pc::Image& img, int colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += Pixel(img, x, y) == colour;
        return n;
    }
    bool Same(const pc::Image& a, const pc::Image& b) const { return a.index == b.index; }
};

TEST_F(Clip3dShow, InnerDottedOuterSolidResetAndTheEndOfTheShow) {
    const auto run = RunClip3d(BoxAndSegment + "3\n4\n" + Snap("inner") + "s" + Snap("outer") + "a" + Snap("inner2") +
                                   "d" + Snap("reset") + "s" + Snap("reset_s") + "{Esc}4\n" + Snap("again") +
                                   "{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;

    const pc::Image inner = Snapshot("inner");
    ASSERT_EQ(inner.width, 640);
    ASSERT_EQ(inner.height, 480);
    // The box: one solid square (its two Z faces overlap in the view).
    EXPECT_EQ(Row(inner, 200, 320, 420), "solid");
    EXPECT_EQ(Row(inner, 300, 320, 420), "solid");
    EXPECT_EQ(Column(inner, 320, 200, 300), "solid");
    EXPECT_EQ(Column(inner, 420, 200, 300), "solid");
    // Inner clipping: only the part inside, dotted two on, two off from Q1 at y = 200.
    EXPECT_EQ(Column(inner, 370, 201, 299), "dotted");
    for (int y = 201; y < 300; ++y) EXPECT_EQ(Pixel(inner, 370, y), (y - 200) % 4 < 2 ? Red : Black) << y;
    EXPECT_EQ(Column(inner, 370, 140, 199), "empty");
    EXPECT_EQ(Column(inner, 370, 301, 360), "empty");

    const pc::Image outer = Snapshot("outer");
    EXPECT_EQ(Column(outer, 370, 150, 200), "solid");
    EXPECT_EQ(Column(outer, 370, 300, 350), "solid");
    EXPECT_EQ(Column(outer, 370, 201, 299), "empty");
    EXPECT_EQ(Pixel(outer, 370, 149), Black);
    EXPECT_EQ(Pixel(outer, 370, 351), Black);
    EXPECT_EQ(Row(outer, 200, 320, 420), "solid");

    EXPECT_TRUE(Same(Snapshot("inner2"), inner));

    // "d" drops the clipping: the whole segment solid, and "s" is ignored after it.
    const pc::Image reset = Snapshot("reset");
    EXPECT_EQ(Column(reset, 370, 150, 350), "solid");
    EXPECT_EQ(Pixel(reset, 370, 149), Black);
    EXPECT_TRUE(Same(Snapshot("reset_s"), reset));

    // A new show without clipping again draws the segment whole.
    EXPECT_TRUE(Same(Snapshot("again"), reset));
}

TEST_F(Clip3dShow, LegendInTheDefaultFontWithCyrillic) {
    RunClip3d(BoxAndSegment + "4\n" + Snap("both") + "{Esc}2\n0\n0\n0\n10\n10\n10\n" + "5\n", dir.string());
    const pc::Image both = Snapshot("both");
    // Each caption is one 8-pixel row of text at x = 30 in its colour, nothing else there.
    struct Line {
        int y, colour;
        size_t letters;
    };
    const Line lines[] = {{30, 15, 11}, {60, 8, 24}, {90, 8, 21}, {120, 4, 9}};
    for (const Line& l : lines) {
        const int right = 30 + int(l.letters) * 8 - 1;
        EXPECT_GT(CountColour(both, l.colour, 30, l.y, right, l.y + 7), 20) << l.y;
        EXPECT_EQ(CountColour(both, l.colour, 30, l.y + 8, right, l.y + 29), 0) << l.y;
        // The last letter is Cyrillic in every caption: its cell holds ink.
        EXPECT_GT(CountColour(both, l.colour, right - 7, l.y, right, l.y + 7), 4) << l.y;
    }
    EXPECT_EQ(CountColour(both, 15, 0, 0, 639, 479), CountColour(both, 15, 30, 30, 117, 37));
}

TEST_F(Clip3dShow, ASegmentAloneTurnsAboutTheOriginWithAShortLegend) {
    // Segment (0,-100,0)-(0,100,0): across the screen at y 200, x 220..420.
    const auto run = RunClip3d("2\n0\n-100\n0\n0\n100\n0\n4\n" + Snap("still") + "j" + Snap("x") + "d" +
                                   "{wait 3000}{snap later}sa" + Snap("y") + "{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image still = Snapshot("still");
    EXPECT_EQ(Row(still, 200, 220, 420), "solid");
    EXPECT_EQ(Pixel(still, 219, 200), Black);
    EXPECT_EQ(Pixel(still, 421, 200), Black);
    // Only "ESC - выход" and "d - сброс".
    EXPECT_GT(CountColour(still, 15, 30, 30, 200, 37), 20);
    EXPECT_EQ(CountColour(still, 8, 0, 0, 639, 479), 0);
    EXPECT_GT(CountColour(still, 4, 30, 120, 200, 127), 20);

    // "d" needs both objects: the turn about Z goes on, about the point (320, 200).
    const pc::Image later = Snapshot("later");
    EXPECT_FALSE(Same(later, Snapshot("x")));
    EXPECT_FALSE(Same(later, still));
    EXPECT_EQ(Pixel(later, 320, 200), Red);
    EXPECT_EQ(Pixel(later, 420, 200), Black);
    int redOutsideLegend = 0, farthest = 0;
    for (int y = 140; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (Pixel(later, x, y) == Red) {
                ++redOutsideLegend;
                farthest = std::max(farthest, (x - 320) * (x - 320) + (y - 200) * (y - 200));
            }
    EXPECT_GT(redOutsideLegend, 150);
    EXPECT_LE(farthest, 101 * 101);
}

TEST_F(Clip3dShow, ABodyAloneHasTheFullLegendAndIgnoresResetAndModes) {
    const auto run = RunClip3d("1\n0\n0\n0\n100\n100\n100\n4\n" + Snap("still") + "h" + "{wait 1000}{snap a}ds" +
                                   "{wait 1000}{snap b}{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image still = Snapshot("still");
    EXPECT_GT(CountColour(still, 8, 30, 60, 230, 67), 20);
    EXPECT_GT(CountColour(still, 8, 30, 90, 230, 97), 20);
    EXPECT_EQ(Column(still, 370, 150, 199), "empty");  // no segment
    // Still turning after "d" and "s": not back at the base, not standing still.
    const pc::Image a = Snapshot("a"), b = Snapshot("b");
    EXPECT_FALSE(Same(a, still));
    EXPECT_FALSE(Same(b, still));
    EXPECT_FALSE(Same(a, b));
}

TEST_F(Clip3dShow, TurningKeysAddADegreePerFrame) {
    // One "g": the next frame still draws angle 0, then each frame of 101 ms (the delay and a
    // poll that finds nothing) adds a degree; the first Delay end 1000 ms after the key shows
    // angle 9.
    const auto run = RunClip3d(BoxAndSegment + "4\n" + Snap("still") + "g{wait 1000}{snap nine}" + "GBHNJMD" +
                                   Snap("upper") + "{wait 500}{snap upper2}{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image nine = Snapshot("nine");
    Body box;
    box.Init({0, 0, 0}, {100, 100, 100});
    box.Turn({9, 0, 0});
    // About X the screen rows stay; the columns are the turned Y plus 320.
    for (const TurnPoint& v : box.Vertex) {
        EXPECT_EQ(Pixel(nine, v.Y + OffsetY, v.X + OffsetX), Red) << v.Y + OffsetY;
    }
    // At 9 degrees: solid edges at x 313, 328 and 427, the hidden one at 412 dotted.
    EXPECT_EQ(Column(nine, 313, 200, 300), "solid");
    EXPECT_EQ(Column(nine, 328, 200, 300), "solid");
    EXPECT_EQ(Column(nine, 427, 200, 300), "solid");
    EXPECT_EQ(Column(nine, 412, 201, 299), "dotted");
    EXPECT_EQ(Column(nine, 320, 201, 299), "empty");
    EXPECT_EQ(Column(nine, 312, 195, 305), "empty");
    EXPECT_EQ(Row(nine, 200, 313, 427), "solid");
    // The segment turns with the box about the same pivot (50, 50, 50): its ends keep their rows.
    EXPECT_EQ(Pixel(nine, 370, 150), Red);
    EXPECT_EQ(Pixel(nine, 370, 350), Red);

    // Upper-case turning keys and "D" do nothing: the turn goes on at one degree a frame.
    const pc::Image upper = Snapshot("upper"), upper2 = Snapshot("upper2");
    EXPECT_FALSE(Same(upper, upper2));
}

TEST_F(Clip3dShow, ThreeTurnsAndThreeBackStop) {
    const auto run = RunClip3d(BoxAndSegment + "4\n" + Snap("still") + "ggg" + Snap("moving") +
                                   "bbb{wait 400}{snap stopped}{wait 700}{snap stopped2}" + "d" + Snap("reset") +
                                   "{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image still = Snapshot("still"), stopped = Snapshot("stopped");
    EXPECT_FALSE(Same(stopped, still));
    EXPECT_TRUE(Same(Snapshot("stopped2"), stopped));
    // "d" with both objects: back to the base positions, not turning.
    EXPECT_TRUE(Same(Snapshot("reset"), still));
}

TEST_F(Clip3dShow, AnExtendedKeyIsTwoKeysAndDelsSecondCodeIsS) {
    // Del comes as 0, then its scan code 83, the letter "S": outer clipping.
    const auto run = RunClip3d(BoxAndSegment + "3\n4\n{Del}" + Snap("del") + "{Up}{Left}" + Snap("arrows") + "{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image del = Snapshot("del");
    EXPECT_EQ(Column(del, 370, 150, 200), "solid");
    EXPECT_EQ(Column(del, 370, 201, 299), "empty");
    // Up (72, "H") and Left (75, "K") are no keys of the show.
    EXPECT_TRUE(Same(Snapshot("arrows"), del));
}

TEST_F(Clip3dShow, ARebuiltBodyKeepsTheOldClipping) {
    // Clip by the cube, then a box twice as wide across Y: the old clip points stay.
    const auto run = RunClip3d(BoxAndSegment + "3\n1\n0\n-100\n0\n100\n200\n100\n4\n" + Snap("old") + "{Esc}5\n",
                               dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image old = Snapshot("old");
    EXPECT_EQ(Row(old, 200, 220, 520), "solid");
    for (int y = 201; y < 300; ++y) EXPECT_EQ(Pixel(old, 370, y), (y - 200) % 4 < 2 ? Red : Black) << y;
    EXPECT_EQ(Column(old, 370, 150, 199), "empty");
}

TEST_F(Clip3dShow, OnlyTheLow16BitsOfACoordinateReachTheScreen) {
    // X = 65736 plus the offset 200 is 65936, which the device gets as 400; Y = 50 - 65536
    // plus 320 comes out as 370.
    const auto run = RunClip3d("2\n65736\n-65486\n0\n65736\n150\n0\n4\n" + Snap("wrapped") + "{Esc}5\n", dir.string());
    ASSERT_EQ(run.code, 0) << run.notices;
    const pc::Image wrapped = Snapshot("wrapped");
    EXPECT_EQ(Row(wrapped, 400, 370, 470), "solid");
    EXPECT_EQ(Pixel(wrapped, 369, 400), Black);
    EXPECT_EQ(Pixel(wrapped, 471, 400), Black);
}

// The trace of the show after clipping, the box (0,0,0)-(100,100,100): where the segment meets
// each pair of faces, worked out as -(W.N)/(D.N) with the inward normals (+-10000 on one axis),
// NaN (null in the trace) for a pair it runs parallel to; what the clipping kept; the mode.
struct TracedClip {
    const char* segment;  // the six numbers of menu item 2
    double xEnters, xLeaves;
    bool clipped;
    double tIn, tOut;
    const char* q1;
    const char* q2;
};
const TracedClip TracedClips[] = {
    {"-50\n50\n50\n150\n50\n50\n", 0.25, 0.75, true, 0.25, 0.75, "0 50 50", "100 50 50"},
    {"200\n50\n50\n300\n50\n50\n", -2, -1, false, 0, 1, "200 50 50", "300 50 50"},
    {"-50\n150\n50\n150\n150\n50\n", 0.25, 0.75, false, 0, 1, "-50 150 50", "150 150 50"},
};

TEST_F(Clip3dShow, TheTraceTellsWhereTheSegmentEntersAndLeavesEachPairOfFaces) {
    for (const TracedClip& c : TracedClips) {
        SCOPED_TRACE(c.segment);
        std::ofstream(dir / "keys.txt") << "1\n0\n0\n0\n100\n100\n100\n2\n"
                                        << c.segment << "3\n4\n{wait 250}s{wait 250}{Esc}5\n";
        ASSERT_EQ(rasterlab::RunBuilt(dir, "clip3d", "RASTERLAB_INPUT=keys.txt RASTERLAB_TRACE=t.jsonl"), 0);
        std::set<std::string> kept;
        int notedPixels = 0;
        for (const rasterlab::Json& step : rasterlab::ReadJsonLines((dir / "t.jsonl").string())) {
            if (!step.Has("note")) continue;
            const rasterlab::Json& v = step["note"]["values"];
            ASSERT_EQ(step["note"]["what"].text, "segment clipped");
            ASSERT_EQ(step["change"].text, "pixel");
            EXPECT_EQ(step["entry"].Whole(), Red);  // the segment drawn, not erased
            ++notedPixels;
            EXPECT_DOUBLE_EQ(v["x enters"].number, c.xEnters);
            EXPECT_DOUBLE_EQ(v["x leaves"].number, c.xLeaves);
            for (const char* parallel : {"y enters", "y leaves", "z enters", "z leaves"})
                EXPECT_EQ(v[parallel].kind, rasterlab::Json::Kind::Null) << parallel;
            EXPECT_EQ(v["clipped"].flag, c.clipped);
            EXPECT_DOUBLE_EQ(v["t in"].number, c.tIn);
            EXPECT_DOUBLE_EQ(v["t out"].number, c.tOut);
            EXPECT_EQ(v["Q1"].text, c.q1);
            EXPECT_EQ(v["Q2"].text, c.q2);
            kept.insert(v["mode"].text + ": " + v["kept"].text);
        }
        EXPECT_GT(notedPixels, 0);
        // "s" turns to outer clipping only for a segment that has a part in the box.
        const std::set<std::string> modes = c.clipped ? std::set<std::string>{"inside: Q1 to Q2",
                                                                              "outside: P1 to Q1 and Q2 to P2"}
                                                      : std::set<std::string>{"inside: P1 to P2"};
        EXPECT_EQ(kept, modes);
    }
}

}  // namespace
}  // namespace clip3d
