// linerast's trace: every pixel a method sets carries the note of the decision that chose it,
// with the values named as the methods name them.
#include <gtest/gtest.h>

#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

using rasterlab::Json;

struct Traced : InTempFolder {
    std::vector<Json> steps;

    void Linerast(const std::string& typed) {
        std::ofstream(dir / "script.txt", std::ios::binary) << typed << "\nx";
        ASSERT_EQ(rasterlab::RunBuilt(dir, "linerast", "RASTERLAB_TRACE=t.jsonl RASTERLAB_INPUT=script.txt"), 0)
            << rasterlab::ReadFile(dir / "err.txt");
        steps = rasterlab::ReadJsonLines((dir / "t.jsonl").string());
    }

    // The pixel steps whose note says what.
    std::vector<Json> PixelsNoted(const std::string& what) const {
        std::vector<Json> pixels;
        for (const Json& s : steps)
            if (s["change"].text == "pixel" && s.Has("note") && s["note"]["what"].text == what) pixels.push_back(s);
        return pixels;
    }
};

// One turn of Bresenham's loop, worked by hand: the pixel it sets, e before the turn, how many
// steps e >= 0 made on the minor axis, e after the turn.
struct Turn {
    int x, y, eBefore, minorSteps, eAfter;
};

struct Segment {
    const char* typed;
    int s1, s2;
    bool interchange;
    std::vector<Turn> turns;
};

// Screen ends (320, 240)-(328, 238): dx = 8, dy = 2, e starts at 2 dy - dx = -4 and gains 2 dy a
// turn; at e >= 0 it loses 2 dx and y moves. The steep one has the axes exchanged; the vertical
// one has dy = 0 after the exchange, so e stays -4.
const Segment Segments[] = {
    {"0 0 8 2 5",
     1,
     -1,
     false,
     {{320, 240, -4, 0, 0},
      {321, 240, 0, 1, -12},
      {322, 239, -12, 0, -8},
      {323, 239, -8, 0, -4},
      {324, 239, -4, 0, 0},
      {325, 239, 0, 1, -12},
      {326, 238, -12, 0, -8},
      {327, 238, -8, 0, -4}}},
    {"0 0 2 8 5",
     1,
     -1,
     true,
     {{320, 240, -4, 0, 0},
      {320, 239, 0, 1, -12},
      {321, 238, -12, 0, -8},
      {321, 237, -8, 0, -4},
      {321, 236, -4, 0, 0},
      {321, 235, 0, 1, -12},
      {322, 234, -12, 0, -8},
      {322, 233, -8, 0, -4}}},
    {"3 1 3 5 5",
     0,
     -1,
     true,
     {{323, 239, -4, 0, -4}, {323, 238, -4, 0, -4}, {323, 237, -4, 0, -4}, {323, 236, -4, 0, -4}}},
};

TEST_F(Traced, EachBresenhamPixelCarriesItsTurnWithEBeforeAndAfter) {
    for (const Segment& segment : Segments) {
        SCOPED_TRACE(segment.typed);
        Linerast(segment.typed);
        const std::vector<Json> pixels = PixelsNoted("Bresenham step");
        ASSERT_EQ(pixels.size(), segment.turns.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const Turn& turn = segment.turns[i];
            const Json& values = pixels[i]["note"]["values"];
            EXPECT_EQ(pixels[i]["x"].Whole(), turn.x);
            EXPECT_EQ(pixels[i]["y"].Whole(), turn.y);
            EXPECT_EQ(values["i"].Whole(), long(i + 1));
            EXPECT_EQ(values["x"].Whole(), turn.x);
            EXPECT_EQ(values["y"].Whole(), turn.y);
            EXPECT_EQ(values["e before"].Whole(), turn.eBefore);
            EXPECT_EQ(values["e >= 0"].flag, turn.minorSteps > 0);
            EXPECT_EQ(values["minor steps"].Whole(), turn.minorSteps);
            EXPECT_EQ(values["e after"].Whole(), turn.eAfter);
            EXPECT_EQ(values["s1"].Whole(), segment.s1);
            EXPECT_EQ(values["s2"].Whole(), segment.s2);
            EXPECT_EQ(values["interchange"].flag, segment.interchange);
        }
    }
}

TEST_F(Traced, TheOtherMethodsPixelsAreTheirNotesRoundedValues) {
    Linerast("0 0 8 2 5");
    const std::vector<Json> dda = PixelsNoted("DDA step");
    ASSERT_EQ(dda.size(), 8u);
    for (size_t i = 0; i < dda.size(); ++i) {
        const Json& values = dda[i]["note"]["values"];
        EXPECT_EQ(values["i"].Whole(), long(i + 1));
        // The running sums start half a step on and gain dx = 1, dy = -0.25 a step.
        EXPECT_EQ(values["x"].number, 320.5 + double(i));
        EXPECT_EQ(values["y"].number, 239.5 - 0.25 * double(i));
        EXPECT_EQ(dda[i]["x"].Whole(), values["Round(x)"].Whole());
        EXPECT_EQ(dda[i]["y"].Whole(), values["Round(y)"].Whole());
    }
    EXPECT_EQ(dda[0]["x"].Whole(), 321);  // 320.5 rounds away from zero
    EXPECT_EQ(dda[4]["y"].Whole(), 239);  // 238.5 as well

    const std::vector<Json> stepwise = PixelsNoted("step-by-step column");
    ASSERT_EQ(stepwise.size(), 9u);
    for (size_t i = 0; i < stepwise.size(); ++i) {
        const Json& values = stepwise[i]["note"]["values"];
        EXPECT_EQ(values["X"].Whole(), 320 + long(i));
        EXPECT_EQ(values["m"].number, -0.25);
        EXPECT_EQ(values["y"].number, 240 - 0.25 * double(i));
        EXPECT_EQ(stepwise[i]["x"].Whole(), values["X"].Whole());
        EXPECT_EQ(stepwise[i]["y"].Whole(), values["Round(y)"].Whole());
    }
    EXPECT_EQ(stepwise[2]["y"].Whole(), 240);  // 239.5
}

TEST_F(Traced, TheErrorOfAVerticalSegmentSaysWhy) {
    Linerast("3 1 3 5 5");
    const Json* error = nullptr;
    for (const Json& s : steps)
        if (s["change"].text == "text") error = &s;
    ASSERT_NE(error, nullptr) << "the step-by-step method writes error for a vertical segment";
    EXPECT_EQ((*error)["note"]["what"].text, "step-by-step: vertical, no slope");
}

}  // namespace
