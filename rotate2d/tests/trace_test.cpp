// rotate2d's trace: each edge of the turned figure is drawn under the note of its first point,
// before and after the turn by the step's angle about the centre.
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>

#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

using rasterlab::Json;

using Pixel = std::pair<long long, long long>;

// The figure in the 640x480 mode before the first step, points 1 to 8, and its centre.
const Pixel Start[] = {{213, 159}, {266, 159}, {236, 178}, {183, 178}, {183, 337}, {236, 337}, {266, 318}, {213, 318}};
constexpr long long Cx = 266, Cy = 182;

struct Point {
    Json values;
    std::set<Pixel> pixels;  // set under its note
};

struct Traced : InTempFolder {
    std::map<std::pair<long long, long long>, Point> points;  // by step and point number

    void SetUp() override {
        // The key comes during the second step's wait: two steps are made.
        std::ofstream(dir / "script.txt", std::ios::binary) << "{wait 33000}x";
        ASSERT_EQ(rasterlab::RunBuilt(dir, "rotate2d", "RASTERLAB_TRACE=t.jsonl RASTERLAB_INPUT=script.txt"), 0)
            << rasterlab::ReadFile(dir / "err.txt");
        for (const Json& s : rasterlab::ReadJsonLines((dir / "t.jsonl").string())) {
            if (s["change"].text != "pixel" || !s.Has("note") || s["note"]["what"].text != "point turned") continue;
            const Json& values = s["note"]["values"];
            Point& point = points[{values["step"].Whole(), values["i"].Whole()}];
            point.values = values;
            point.pixels.insert({s["x"].Whole(), s["y"].Whole()});
        }
    }
};

TEST_F(Traced, EachPointBeforeAndAfterIsItsTurnAboutTheCentre) {
    ASSERT_EQ(points.size(), 16u) << "eight points of the outline in each of two steps";
    for (long long step = 1; step <= 2; ++step) {
        for (long long i = 1; i <= 8; ++i) {
            SCOPED_TRACE(testing::Message() << "step " << step << " point " << i);
            const Point& point = points.at({step, i});
            const Json& v = point.values;
            const Pixel before = step == 1 ? Start[i - 1]
                                           : Pixel(points.at({1, i}).values["x after"].Whole(),
                                                   points.at({1, i}).values["y after"].Whole());
            EXPECT_EQ(Pixel(v["x before"].Whole(), v["y before"].Whole()), before)
                << "the rounded point of the step before";
            EXPECT_EQ(v["cx"].Whole(), Cx);
            EXPECT_EQ(v["cy"].Whole(), Cy);
            const double angle = v["angle"].number;
            EXPECT_NEAR(angle, 0.2, 1e-10);
            // x' = Round(X c - Y s - cx c + cy s + cx), y' = Round(X s + Y c - cx s - cy c + cy).
            // NOLINTNEXTLINE(readability-identifier-naming): the formula's names
            const double X = double(before.first), Y = double(before.second);
            const double s = std::sin(angle), c = std::cos(angle);
            EXPECT_EQ(v["x after"].Whole(), std::lround(X * c - Y * s - Cx * c + Cy * s + Cx));
            EXPECT_EQ(v["y after"].Whole(), std::lround(X * s + Y * c - Cx * s - Cy * c + Cy));
            EXPECT_EQ(point.pixels.count({v["x after"].Whole(), v["y after"].Whole()}), 1u) << "its edge starts there";
        }
    }
    // The first step as worked in the description.
    EXPECT_EQ(Pixel(points.at({1, 1}).values["x after"].Whole(), points.at({1, 1}).values["y after"].Whole()),
              Pixel(219, 149));
    EXPECT_EQ(Pixel(points.at({1, 5}).values["x after"].Whole(), points.at({1, 5}).values["y after"].Whole()),
              Pixel(154, 317));
}

}  // namespace
