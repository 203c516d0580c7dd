// circrast's trace: every pixel of the circle carries the decision that chose its point, and an
// image set again on a pixel it already had is marked so.
#include <gtest/gtest.h>
#include <set>
#include <utility>

#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

using rasterlab::Json;

// One move of the quadrant, worked by hand from the point before: the test of D, the second
// decision value d it works out (d <= 0 picks the first move of the test), the move, the new
// point and the D after it.
struct Move {
    int k;
    const char* test;
    int d;
    const char* move;
    int x, y, dAfter;
};

// From (0, 8) with D = -14. D < 0: d = 2D + 2y - 1; D > 0: d = 2D - 2x - 1; D is updated with the
// new x and y: horizontal + 2x + 1, diagonal + 2x - 2y + 2, vertical - 2y + 1.
const Move Moves[] = {
    {1, "D < 0", -13, "horizontal", 1, 8, -11}, {2, "D < 0", -7, "horizontal", 2, 8, -6},
    {3, "D < 0", 3, "diagonal", 3, 7, -12},     {4, "D < 0", -11, "horizontal", 4, 7, -3},
    {5, "D < 0", 7, "diagonal", 5, 6, -3},      {6, "D < 0", 5, "diagonal", 6, 5, 1},
    {6, "D > 0", -11, "diagonal", 7, 4, 9},     {7, "D > 0", 3, "vertical", 7, 3, 4},
    {8, "D > 0", -7, "diagonal", 8, 2, 18},     {9, "D > 0", 19, "vertical", 8, 1, 17},
    {10, "D > 0", 17, "vertical", 8, 0, 18},
};

using Pixel = std::pair<long long, long long>;

// The four images about (240, 240), in the order a move sets them.
std::vector<Pixel> ImagesOf(int x, int y) {
    return {{240 + x, 240 + y}, {240 - x, 240 + y}, {240 + x, 240 - y}, {240 - x, 240 - y}};
}

struct Traced : InTempFolder {
    std::vector<Json> pixels;

    void SetUp() override {
        std::ofstream(dir / "script.txt", std::ios::binary) << "\nx";
        ASSERT_EQ(rasterlab::RunBuilt(dir, "circrast", "RASTERLAB_TRACE=t.jsonl RASTERLAB_INPUT=script.txt"), 0)
            << rasterlab::ReadFile(dir / "err.txt");
        for (const Json& s : rasterlab::ReadJsonLines((dir / "t.jsonl").string()))
            if (s["change"].text == "pixel") pixels.push_back(s);
    }
};

TEST_F(Traced, FortyFiveDistinctPixelsAndFourSetAgain) {
    ASSERT_EQ(pixels.size(), 49u) << "the centre and four images of the start and of each of the 11 moves";
    std::set<Pixel> expected = {{240, 240}};
    for (const Pixel& p : ImagesOf(0, 8)) expected.insert(p);
    for (const Move& m : Moves)
        for (const Pixel& p : ImagesOf(m.x, m.y)) expected.insert(p);
    ASSERT_EQ(expected.size(), 45u);

    std::set<Pixel> seen;
    int again = 0;
    for (const Json& p : pixels) {
        const Pixel at{p["x"].Whole(), p["y"].Whole()};
        EXPECT_EQ(p["entry"].Whole(), 14);
        const bool setBefore = !seen.insert(at).second;
        EXPECT_EQ(p["again"].flag, setBefore) << at.first << "," << at.second;
        again += p["again"].flag;
        if (!setBefore) continue;
        // The note tells the mirrored images it sets, this one twice.
        const std::string images = p["note"]["values"]["images"].text;
        const std::string image = "(" + std::to_string(at.first) + "," + std::to_string(at.second) + ")";
        const size_t first = images.find(image);
        ASSERT_NE(first, std::string::npos) << images;
        EXPECT_NE(images.find(image, first + 1), std::string::npos) << images;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(again, 4) << "the images of the start (0, 8) and of the end (8, 0) coincide in pairs";
}

TEST_F(Traced, TheDecisionsInTheirOrderEachBeforeItsFourImages) {
    ASSERT_EQ(pixels.size(), 49u);
    EXPECT_EQ(pixels[0]["note"]["what"].text, "circle centre");
    for (size_t i = 1; i <= 4; ++i) {
        const Json& start = pixels[i]["note"];
        EXPECT_EQ(start["what"].text, "circle start");
        EXPECT_EQ(start["values"]["x"].Whole(), 0);
        EXPECT_EQ(start["values"]["y"].Whole(), 8);
        EXPECT_EQ(start["values"]["D"].Whole(), -14);
    }
    EXPECT_EQ(pixels[1]["note"]["values"]["images"].text, "(240,248) (240,248) (240,232) (240,232)");

    int before = -14;
    for (size_t m = 0; m < std::size(Moves); ++m) {
        const Move& move = Moves[m];
        SCOPED_TRACE(m + 1);
        const std::vector<Pixel> images = ImagesOf(move.x, move.y);
        for (size_t i = 0; i < 4; ++i) {
            const Json& pixel = pixels[5 + 4 * m + i];
            EXPECT_EQ(Pixel(pixel["x"].Whole(), pixel["y"].Whole()), images[i]);
            const Json& note = pixel["note"];
            ASSERT_EQ(note["what"].text, "circle move");
            const Json& values = note["values"];
            EXPECT_EQ(values["k"].Whole(), move.k);
            EXPECT_EQ(values["D before"].Whole(), before);
            EXPECT_EQ(values["test"].text, move.test);
            EXPECT_EQ(values["d"].Whole(), move.d);
            EXPECT_EQ(values["move"].text, move.move);
            EXPECT_EQ(values["x"].Whole(), move.x);
            EXPECT_EQ(values["y"].Whole(), move.y);
            EXPECT_EQ(values["D after"].Whole(), move.dAfter);
        }
        before = move.dAfter;
    }
    EXPECT_EQ(pixels.back()["note"]["values"]["images"].text, "(248,240) (232,240) (248,240) (232,240)");
}

}  // namespace
