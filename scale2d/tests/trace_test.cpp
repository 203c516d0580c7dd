// scale2d's trace: each side of the scaled figure is drawn under the note of its first point,
// before and after the scaling.
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

using rasterlab::Json;

// The keys typed at the program and the same two factors as numbers. Nothing here parses typed, so
// a new case must keep both in step.
struct Factors {
    const char* typed;
    double kx, ky;
};

// gtest finds this by argument lookup and shows a failing case by its factors rather than as raw
// bytes.
void PrintTo(const Factors& f, std::ostream* os) { *os << f.kx << " and " << f.ky; }

// Each factor is exact in binary, so the test can compare kx and ky with plain equality. The
// second case holds the only tie: 75 * 0.5 = 37.5, expected as 38.
const Factors FactorCases[] = {{"2\n1.5\n", 2, 1.5}, {"0.5\n0.5\n", 0.5, 0.5}};

// The figure as given, points 1 to 5.
const std::pair<int, int> Shape[] = {{30, 150}, {30, 70}, {75, 10}, {120, 70}, {120, 150}};

class Traced : public InTempFolder, public testing::WithParamInterface<Factors> {};

TEST_P(Traced, EachPointBeforeAndAfterIsItsProductRoundedAndItsSideStartsThere) {
    const Factors& f = GetParam();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(dir / "script.txt", std::ios::binary) << f.typed << "{wait 1}x\n";
    ASSERT_EQ(rasterlab::RunBuilt(dir, "scale2d", "RASTERLAB_TRACE=t.jsonl RASTERLAB_INPUT=script.txt"), 0)
        << rasterlab::ReadFile(dir / "err.txt");

    std::vector<Json> points;                                      // each point's note, once
    std::vector<std::set<std::pair<long long, long long>>> sides;  // the pixels under it
    for (const Json& s : rasterlab::ReadJsonLines((dir / "t.jsonl").string())) {
        if (s["change"].text != "pixel" || !s.Has("note")) continue;
        ASSERT_EQ(s["note"]["what"].text, "point scaled");
        const Json& values = s["note"]["values"];
        // Pixels of one point are expected in a row: a change of i opens an entry in both vectors.
        // An i that came back later would add an extra entry and fail the count below.
        if (points.empty() || points.back()["i"].Whole() != values["i"].Whole()) {
            points.push_back(values);
            sides.emplace_back();
        }
        sides.back().insert({s["x"].Whole(), s["y"].Whole()});
    }
    // Fatal, because the loop indexes both vectors up to 4.
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const Json& p = points[i];
        EXPECT_EQ(p["i"].Whole(), long(i + 1));
        EXPECT_EQ(p["kx"].number, f.kx);
        EXPECT_EQ(p["ky"].number, f.ky);
        EXPECT_EQ(p["x before"].Whole(), Shape[i].first);
        EXPECT_EQ(p["y before"].Whole(), Shape[i].second);
        // x' = Round(x kx), y' = Round(y ky), halves away from zero.
        EXPECT_EQ(p["x after"].Whole(), std::lround(Shape[i].first * f.kx));
        EXPECT_EQ(p["y after"].Whole(), std::lround(Shape[i].second * f.ky));
        EXPECT_EQ(sides[i].count({p["x after"].Whole(), p["y after"].Whole()}), 1u) << "the side starts at the point";
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, Traced, testing::ValuesIn(FactorCases),
                         [](const auto& info) { return info.index == 0 ? "two_and_one_and_a_half" : "halves"; });

}  // namespace
