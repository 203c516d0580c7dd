// seedfill's trace: every span the fill paints is noted before its pixels; the spans lie inside
// the outline and together are exactly the blue of the end screen.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

#include "boundary/formats/png.h"
#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

using rasterlab::Json;

constexpr uint8_t White = 15, Blue = 1;

struct Span {
    long long y, left, right;
    auto operator<=>(const Span&) const = default;
};

struct Traced : InTempFolder {
    std::vector<Json> steps;
    pc::Image end;

    void SetUp() override {
        fs::create_directories(dir / "snaps");
        fs::copy_file(fs::path(RASTERLAB_SOURCE_DIR) / "gallery/scripts/seedfill.txt", dir / "script.txt");
        ASSERT_EQ(rasterlab::RunBuilt(dir, "seedfill",
                                      "RASTERLAB_TRACE=t.jsonl RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps"),
                  0)
            << rasterlab::ReadFile(dir / "err.txt");
        steps = rasterlab::ReadJsonLines((dir / "t.jsonl").string());
        ASSERT_TRUE(pc::ReadPng((dir / "snaps/end.png").string(), end));
        ASSERT_EQ(end.width, 640);
    }

    uint8_t At(long long x, long long y) const { return end.index[size_t(y) * 640 + size_t(x)]; }

    // The pixel steps under a span's note, each span with the values of its note once, in the
    // order the spans were painted.
    std::vector<std::pair<Span, Json>> SpansNoted() const {
        std::vector<std::pair<Span, Json>> spans;
        for (const Json& s : steps) {
            if (s["change"].text != "pixel" || !s.Has("note") || s["note"]["what"].text != "span found") continue;
            const Json& values = s["note"]["values"];
            const Span span{values["y"].Whole(), values["left"].Whole(), values["right"].Whole()};
            if (spans.empty() || spans.back().first != span) spans.push_back({span, values});
            // The note is in force for the pixels of its own span.
            EXPECT_EQ(s["y"].Whole(), span.y);
            EXPECT_GE(s["x"].Whole(), span.left);
            EXPECT_LE(s["x"].Whole(), span.right);
            EXPECT_EQ(s["entry"].Whole(), Blue);
        }
        return spans;
    }
};

TEST_F(Traced, TheSpansLieInsideTheOutlineAndCoverExactlyTheFilledPixels) {
    std::vector<Span> spans;
    for (const auto& [span, values] : SpansNoted()) spans.push_back(span);
    ASSERT_GT(spans.size(), 150u);
    EXPECT_EQ(spans.front().y, 110) << "the seed's row first";
    EXPECT_EQ(spans.front().right, 249) << "the column left of the arch's right side";

    std::set<std::pair<long long, long long>> spanned;
    size_t lengths = 0;
    for (const Span& span : spans) {
        SCOPED_TRACE(testing::Message() << "row " << span.y << ": " << span.left << ".." << span.right);
        ASSERT_LE(span.left, span.right);
        ASSERT_GT(span.left, 100);
        ASSERT_LT(span.right, 300);
        ASSERT_GT(span.y, 10);
        ASSERT_LT(span.y, 300);
        // Bounded by the outline on both sides, which stays white.
        EXPECT_EQ(At(span.left - 1, span.y), White);
        EXPECT_EQ(At(span.right + 1, span.y), White);
        for (long long x = span.left; x <= span.right; ++x) spanned.insert({x, span.y});
        lengths += size_t(span.right - span.left + 1);
    }
    EXPECT_EQ(lengths, spanned.size()) << "no pixel is in two spans";

    std::set<std::pair<long long, long long>> filled;
    for (long long y = 0; y < 480; ++y)
        for (long long x = 0; x < 640; ++x)
            if (At(x, y) == Blue) filled.insert({x, y});
    EXPECT_EQ(spanned, filled);
}

TEST_F(Traced, EachSpanTellsItsSeedTheRowsScannedNextAndTheCallsWaiting) {
    std::vector<Json> notes;
    for (const auto& [span, values] : SpansNoted()) notes.push_back(values);
    ASSERT_FALSE(notes.empty());
    const Json& first = notes.front();
    EXPECT_EQ(first["x"].Whole(), 245);
    EXPECT_EQ(first["y"].Whole(), 110);
    EXPECT_EQ(first["dir"].Whole(), 1);
    EXPECT_EQ(first["row ahead"].Whole(), 111);
    EXPECT_EQ(first["row back"].Whole(), 109);
    EXPECT_EQ(first["parentLeft"].Whole(), 245);
    EXPECT_EQ(first["parentRight"].Whole(), 245);
    EXPECT_EQ(first["calls waiting"].Whole(), 0);

    // Each later span was seeded from the row its caller scans, one call deeper than it.
    for (size_t i = 1; i < notes.size(); ++i) {
        const Json& values = notes[i];
        const long long dir = values["dir"].Whole();
        ASSERT_TRUE(dir == 1 || dir == -1);
        EXPECT_EQ(values["row ahead"].Whole(), values["y"].Whole() + dir);
        EXPECT_EQ(values["row back"].Whole(), values["y"].Whole() - dir);
        EXPECT_GE(values["calls waiting"].Whole(), 1);
        EXPECT_LE(values["calls waiting"].Whole(), notes[i - 1]["calls waiting"].Whole() + 1);
    }
    EXPECT_EQ(notes[1]["calls waiting"].Whole(), 1);
}

}  // namespace
