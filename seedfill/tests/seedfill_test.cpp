// seedfill on the emulated device: the outline, what the fill reaches and leaves, the order of
// its lines, and the program run headless.
#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

#include "boundary/pc/screen.h"
#include "seedfill/program.h"
#include "seedfill/reference_fill.h"
#include "seedfill/tests/painted.h"
#include "testing/program_run.h"

namespace {

using seedfill::test::Painted;

constexpr uint8_t White = 15, Blue = 1, Black = 0;

// Row by row, with no range check: in a 640-wide image (249, 110) is index 110 * 640 + 249 =
// 70649. Callers keep x and y inside the picture.
uint8_t At(const pc::Image& img, int x, int y) { return img.index[size_t(y * img.width + x)]; }

// The device's screen, with every line the fill paints kept in order.
class Recorder : public seedfill::DeviceSurface {
public:
    // The line must still reach the device after it is recorded: the fill learns what it has
    // painted only by reading the screen back.
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override {
        lines.push_back({x1, y1, x2, y2});
        DeviceSurface::Line(x1, y1, x2, y2);
    }
    std::vector<Painted> lines;
};

void Outline() { seedfill::DrawOutline(); }
void OutlineAndFill() { seedfill::DrawAndFill(); }

// The pixels a plain 4-connected flood from the seed reaches over everything not white.
std::set<std::pair<int, int>> Flood(const pc::Image& outline, int sx, int sy) {
    // The seed counts as reached without a look at its colour, just as the fill does not test its
    // own seed.
    std::set<std::pair<int, int>> reached{{sx, sy}};
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            // Comes before the colour test because At does not check its range.
            if (nx < 0 || ny < 0 || nx >= outline.width || ny >= outline.height) continue;
            // A pixel is marked when it is queued, not when it is taken out, so none enters the
            // queue twice.
            if (At(outline, nx, ny) == White || !reached.insert({nx, ny}).second) continue;
            todo.push_back({nx, ny});
        }
    }
    return reached;
}

using SeedfillDevice = ProgramRun;

// The flood works on the bare outline and shares no code with the fill, so a run the span scans
// miss shows up as a black pixel where blue is expected.
TEST_F(SeedfillDevice, FillsExactlyWhatAFloodFromTheSeedReaches) {
    const pc::Image outline = Drawn(&Outline);
    const pc::Image filled = Drawn(&OutlineAndFill);
    const auto flood = Flood(outline, seedfill::SeedX, seedfill::SeedY);
    // Guards the comparison against a useless flood. The arch holds roughly 9100 pixels: half disc
    // 3900 plus body 10000, less notch 2000 and circle 2800. A leak into the frame would pass
    // 20000.
    ASSERT_GT(flood.size(), 5000u);
    ASSERT_LT(flood.size(), 20000u) << "the flood stays inside the arch";
    for (int y = 0; y < filled.height; ++y)
        for (int x = 0; x < filled.width; ++x) {
            const uint8_t before = At(outline, x, y), after = At(filled, x, y);
            if (before == White) {
                ASSERT_EQ(after, White) << "the outline keeps its colour at " << x << "," << y;
            } else {
                ASSERT_EQ(after, flood.count({x, y}) ? Blue : Black) << x << "," << y;
            }
        }
}

TEST_F(SeedfillDevice, LeavesTheHoleAndTheFrameBlackAndFillsBothLegs) {
    const pc::Image img = Drawn(&OutlineAndFill);
    // The seed row runs from right of the circle to the column left of the arch's right side.
    EXPECT_EQ(At(img, 249, 110), Blue);
    EXPECT_EQ(At(img, 250, 110), White);
    int left = 249;
    while (At(img, left - 1, 110) == Blue) --left;
    // Row 110 lies 10 below the circle's centre, so its outline is about sqrt(900 - 100) = 28 left
    // and right of x = 200. The run should therefore begin near 229, within the bounds below.
    EXPECT_EQ(At(img, left - 1, 110), White) << "the circle's outline";
    EXPECT_GT(left, 220);
    EXPECT_LT(left, 232);
    // Inside the circle.
    for (int y = 75; y <= 125; ++y)
        for (int x = 175; x <= 225; ++x)
            if ((x - 200) * (x - 200) + (y - 100) * (y - 100) < 27 * 27) {
                // Radius 27 rather than 30 keeps the check clear of the white outline pixels.
                ASSERT_EQ(At(img, x, y), Black) << x << "," << y;
            }
    // The frame outside the arch, and the notch.
    for (const auto& [x, y] : {std::pair{101, 11},
                               {299, 299},
                               {120, 250},
                               {280, 30},
                               {200, 199},
                               {200, 151},
                               {200, 45},
                               {149, 150},
                               {251, 150},
                               {200, 250}})
        EXPECT_EQ(At(img, x, y), Black) << x << "," << y;
    // Both legs beside the notch, down to row 199.
    for (const auto& [x, y] :
         {std::pair{151, 199}, {179, 199}, {221, 199}, {249, 199}, {165, 150}, {235, 150}, {200, 149}, {200, 55}})
        EXPECT_EQ(At(img, x, y), Blue) << x << "," << y;
    // The foot of the left leg: the fill comes down to row 199 and must not paint over the border
    // under it.
    for (int x = 150; x <= 180; ++x) EXPECT_EQ(At(img, x, 200), White);
}

TEST_F(SeedfillDevice, PaintsTheLinesOfTheRecursionInItsOrder) {
    pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr, true}));
    pc::StartGraphicsOrExit();
    seedfill::DrawOutline();
    // Set after the outline and before the fill, since both draw in the current colour.
    pc::SetColor(seedfill::FillColour);
    Recorder loop;
    seedfill::SpanFill(loop, seedfill::BorderColour, seedfill::FillColour).SeedFill(seedfill::SeedX, seedfill::SeedY);

    // The second fill needs an outline with no blue in it. On the first one's result it would
    // paint the seed pixel alone, as blue stops a run too.
    pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr, true}));
    pc::StartGraphicsOrExit();
    seedfill::DrawOutline();
    pc::SetColor(seedfill::FillColour);
    Recorder recursion;
    seedfill::ReferenceFill(recursion, seedfill::BorderColour, seedfill::FillColour)
        .SeedFill(seedfill::SeedX, seedfill::SeedY);

    // Keeps two short, equal lists from passing. The arch covers rows 51 to 199, and the circle
    // and the notch split many of them into two spans.
    ASSERT_GT(recursion.lines.size(), 150u);
    EXPECT_EQ(loop.lines, recursion.lines);
    EXPECT_EQ(loop.lines.front().y1, seedfill::SeedY) << "the seed's row first";
}

using SeedfillProgram = ProgramRun;

TEST_F(SeedfillProgram, FillsThenWaitsForEnter) {
    // The snapshot comes before the Enter in the script, so it shows the screen while the program
    // still waits.
    EXPECT_EQ(Run(&seedfill::Program, "{snap filled}\n"), 0);
    const pc::Image snap = Snapshot("filled");
    EXPECT_EQ(snap.index, Drawn(&OutlineAndFill).index) << "filled before the wait";
    // Equal indexes say nothing of the colour shown, so the palette entry is checked as well.
    EXPECT_EQ(snap.palette[Blue].b, 0xAA);
}

TEST_F(SeedfillProgram, OtherKeysDoNotEndTheWait) {
    // With no Enter in the script the wait never ends, and the run gives 124. The last run adds
    // Enter after the same letters and ends with 0.
    EXPECT_EQ(Run(&seedfill::Program, "ab{Space}"), 124);
    EXPECT_NE(notices.str().find("124"), std::string::npos);
    EXPECT_EQ(Run(&seedfill::Program, "ab\n"), 0);
}

TEST_F(SeedfillProgram, EndsWithCodeOneWhenTheGraphicsCannotStart) {
    // Code 1 is the one seedfill::Exits lists for a failed graphics start; the checks below want
    // no output and the screen still in text mode.
    EXPECT_EQ(Run(&seedfill::Program, "\n", false), 1);
    EXPECT_EQ(transcript.str(), "");
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);
}

// Goes through main and the built program, where the tests above call Program directly.
TEST_F(SeedfillProgram, RunsAsItsExecutable) {
    std::string out, err;
    EXPECT_EQ(RunExecutable("seedfill", "{snap filled}\n", out, err), 0) << err;
    const pc::Image end = Snapshot("end");
    // Enter ends the wait without changing the picture.
    EXPECT_EQ(Snapshot("filled").index, end.index);
    EXPECT_EQ(end.width, 640);
    EXPECT_EQ(end.height, 480);
    EXPECT_EQ(At(end, seedfill::SeedX, seedfill::SeedY), Blue);
    EXPECT_EQ(RunExecutable("seedfill", "", out, err), 124);
    EXPECT_NE(err.find("124"), std::string::npos);
}

}  // namespace
