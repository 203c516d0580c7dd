// The program end to end, headless: the seven surfaces in order with their prompts, the keys,
// the snapshots, the end and the failing graphics start-up.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "boundary/formats/png.h"
#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/real.h"
#include "boundary/pc/screen.h"
#include "boundary/pc/text.h"
#include "horizon/program.h"
#include "horizon/renderer.h"
#include "horizon/surfaces.h"
#include "testing/json_lines.h"
#include "testing/temp_folder.h"

namespace horizon {
namespace {

namespace fs = std::filesystem;

const std::string Next = "Press any key to show next function";
const std::string Exit = "Press any key to exit";

struct Expected {
    SurfaceFunction f;
    double scaleXY, scaleZ;
    std::string prompt;
};
// The show as a user sees it: the decimals as the program's Reals hold them.
const Expected Surfaces[] = {
    {RippleUp, 0.017, 200, Next},       {RippleDown, 0.017, 200, Next}, {FastRippleUp, 0.013, 200, Next},
    {FastRippleDown, 0.013, 200, Next}, {CosProduct, 0.02, 100, Next},  {QuarticSaddle, 0.01, 100, Next},
    {SineProduct, 0.01, 100, Exit},
};

struct ShowRun {
    int code;
    std::string transcript, notices;
};

ShowRun RunShow(const std::string& script, const std::string& snapshots = "", bool graphics = true) {
    std::ostringstream transcript, notices;
    pc::StartMachine(pc::MakeHeadless({script, snapshots, &transcript, &notices, graphics}));
    const int code = pc::RunBody(&Program);
    return {code, transcript.str(), notices.str()};
}

// What surface k of the show looks like on its own: a fresh screen, the start-up's colours,
// the plot with its axes and the prompt.
pc::Image Rendered(const Expected& e) {
    std::ostringstream sink;
    pc::StartMachine(pc::MakeHeadless({"", "", &sink, &sink}));
    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
    pc::SetPalette(1, 8);
    pc::SetBkColor(1);
    pc::SetColor(15);
    const Real s = pc::Real48(e.scaleXY);
    PlotSurface(ViewSettings{}, e.f, s, s, e.scaleZ);
    pc::OutTextXY(0, 10, pc::CP(e.prompt));
    return pc::Render(pc::TheScreen());
}

TEST(HorizonShowTest, SevenSurfacesInOrderEachSnappedAtItsPrompt) {
    const rasterlab::TempFolder dir;
    std::string script;
    for (int k = 1; k <= 7; ++k) script += "{snap s" + std::to_string(k) + "}x";
    const ShowRun run = RunShow(script, dir.Path().string());
    EXPECT_EQ(run.code, 0) << run.notices;
    EXPECT_EQ(run.transcript, "");
    EXPECT_EQ(run.notices, "");

    const pc::Rgb8 darkBlue = pc::EgaColour(8);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE("surface " + std::to_string(k));
        pc::Image snap;
        ASSERT_TRUE(pc::ReadPng((dir.Path() / (std::string("s") + std::to_string(k) + ".png")).string(), snap));
        ASSERT_EQ(snap.width, 640);
        ASSERT_EQ(snap.height, 480);
        ASSERT_EQ(snap.palette.size(), 16u);
        // The background (entry 0) and entry 1 both show colour value 8, a dark blue.
        for (int entry : {0, 1}) {
            EXPECT_EQ(snap.palette[size_t(entry)].r, darkBlue.r);
            EXPECT_EQ(snap.palette[size_t(entry)].g, darkBlue.g);
            EXPECT_EQ(snap.palette[size_t(entry)].b, darkBlue.b);
        }
        EXPECT_EQ(darkBlue.r, 0);
        EXPECT_EQ(darkBlue.g, 0);
        EXPECT_GT(darkBlue.b, 0);
        // White on blue, and exactly this surface: the screen was cleared before it.
        const pc::Image expected = Rendered(Surfaces[k - 1]);
        EXPECT_TRUE(snap.index == expected.index);
        for (uint8_t v : snap.index) ASSERT_TRUE(v == 0 || v == 15) << int(v);
    }
    // The end: the text screen is back.
    pc::Image end;
    ASSERT_TRUE(pc::ReadPng((dir.Path() / "end.png").string(), end));
    EXPECT_EQ(end.height, 400);
    EXPECT_TRUE(fs::exists(dir.Path() / "end.txt"));
}

TEST(HorizonShowTest, ThePromptIsDrawnOverTheSurfaceAndItsAxes) {
    const rasterlab::TempFolder dir;
    const ShowRun run = RunShow("{snap first}xxxxxxx", dir.Path().string());
    ASSERT_EQ(run.code, 0);
    pc::Image snap;
    ASSERT_TRUE(pc::ReadPng((dir.Path() / "first.png").string(), snap));
    // Rows 10 to 17 hold the prompt's 8x8 letters, 35 of them from column 0; nothing of the
    // surface reaches so high, so only the letters and the axis at column 320 are white there.
    int letters = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 640; ++x) {
            if (snap.index[size_t(y) * 640 + size_t(x)] != 15 || x == 320) continue;
            ASSERT_TRUE(y >= 10 && y < 18 && x < 35 * 8) << x << "," << y;
            ++letters;
        }
    EXPECT_GT(letters, 100);
}

TEST(HorizonShowTest, EveryPromptWaitsForOneKey) {
    EXPECT_EQ(RunShow("1234567").code, 0);
    const ShowRun shortOfOne = RunShow("123456");
    EXPECT_EQ(shortOfOne.code, 124);  // still waiting at the seventh surface
    EXPECT_NE(shortOfOne.notices.find("waits for a key"), std::string::npos) << shortOfOne.notices;
}

// A cursor key sends two parts: the first ends this wait, the second the wait of the next
// surface at once, so the next look at the keyboard comes with the third surface.
TEST(HorizonShowTest, ATwoPartKeyCountsAsTwoPresses) {
    EXPECT_EQ(RunShow("{Up}xxxxx").code, 0);
    EXPECT_EQ(RunShow("{Up}xxxx").code, 124);
    EXPECT_EQ(RunShow("{F1}{Down}{PgDn}x").code, 0);

    const rasterlab::TempFolder dir;
    ASSERT_EQ(RunShow("{Up}{snap after}xxxxx", dir.Path().string()).code, 0);
    pc::Image snap;
    ASSERT_TRUE(pc::ReadPng((dir.Path() / "after.png").string(), snap));
    EXPECT_TRUE(snap.index == Rendered(Surfaces[2]).index);
}

TEST(HorizonShowTest, WithoutGraphicsTheMessageAndExitCode1) {
    const rasterlab::TempFolder dir;
    const ShowRun run = RunShow("xxxxxxx", dir.Path().string(), false);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.transcript, "Graph Error! Can not find \"VGA.DRV\"\n");
    // Nothing was drawn: the text screen shows the message.
    pc::Image end;
    ASSERT_TRUE(pc::ReadPng((dir.Path() / "end.png").string(), end));
    EXPECT_EQ(end.height, 400);
}

// The built executable, with the settings a user gives it.
struct Executed {
    int code;
    std::string out;
};
Executed Execute(const fs::path& workDir, const std::string& settings, const std::string& args = "") {
    const std::string command = "cd '" + workDir.string() + "' && " + settings +
                                " '" RASTERLAB_BINARY_DIR "/horizon/horizon' " + args + " 2>stderr.txt";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(HorizonProgramTest, TheExecutableWithGraphicsOff) {
    const rasterlab::TempFolder dir;
    const Executed run = Execute(dir.Path(), "RASTERLAB_DISPLAY=headless RASTERLAB_GRAPHICS=off", "</dev/null");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Graph Error! Can not find \"VGA.DRV\"\n");
}

TEST(HorizonProgramTest, TheExecutableRunsTheShowFromAScript) {
    const rasterlab::TempFolder dir;
    {
        std::FILE* f = std::fopen((dir.Path() / "keys.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("{snap one}x{wait 500}x{Space}{Esc}{Enter}ab", f);
        std::fclose(f);
    }
    const Executed run = Execute(dir.Path(),
                                 "RASTERLAB_DISPLAY=headless RASTERLAB_INPUT=keys.txt RASTERLAB_SNAPSHOTS=snaps");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(dir.Path() / "snaps" / "one.png"));
    EXPECT_TRUE(fs::exists(dir.Path() / "snaps" / "end.png"));
}

// The trace of the first surface in one column: every pixel there carries the note of a visible
// point of that column, and the horizons the notes compare with are what the heights drawn
// before left there (lower from GetMaxY, upper from 0), so an invisible point changed nothing.
TEST(HorizonProgramTest, TheTraceShowsEachColumnsHeightsAgainstItsHorizons) {
    const rasterlab::TempFolder dir;
    {
        std::FILE* f = std::fopen((dir.Path() / "keys.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("xxxxxxx", f);
        std::fclose(f);
    }
    const Executed run = Execute(dir.Path(),
                                 "RASTERLAB_DISPLAY=headless RASTERLAB_INPUT=keys.txt RASTERLAB_TRACE=t.jsonl");
    ASSERT_EQ(run.code, 0);
    const std::vector<rasterlab::Json> steps = rasterlab::ReadJsonLines((dir.Path() / "t.jsonl").string());

    constexpr int column = 320;
    int16_t lower = 479, upper = 0;
    std::string point;  // the grid point of the last note seen, "row y"
    int points = 0, pixels = 0, expectedPixels = 0;
    for (const rasterlab::Json& step : steps) {
        if (step["change"].text == "clear" && points > 0) break;  // the second surface begins
        if (step["change"].text != "pixel" || step["x"].Whole() != column || !step.Has("note")) continue;
        const rasterlab::Json& note = step["note"];
        if (note["what"].text == "axis lines") continue;
        ASSERT_EQ(note["what"].text, "horizon test");
        const rasterlab::Json& v = note["values"];
        ASSERT_EQ(v["surface"].text, "RippleUp");
        ASSERT_EQ(v["column"].Whole(), column);
        const std::string here = std::to_string(v["row"].Whole()) + " " + std::to_string(v["y"].Whole());
        ++pixels;
        if (here == point) continue;  // the second pixel of a point below and above both
        point = here;
        ++points;
        const auto h = int16_t(v["height"].Whole());
        SCOPED_TRACE("point " + here);
        EXPECT_EQ(v["lower horizon"].Whole(), lower);
        EXPECT_EQ(v["upper horizon"].Whole(), upper);
        EXPECT_EQ(v["below"].flag, h < lower);
        EXPECT_EQ(v["above"].flag, h > upper);
        EXPECT_TRUE(v["visible"].flag);
        EXPECT_EQ(2 * ViewSettings{}.ScreenOriginY - h, step["y"].Whole());  // height is 480 less the row
        expectedPixels += int(h < lower) + int(h > upper);
        if (h < lower) lower = h;
        if (h > upper) upper = h;
    }
    EXPECT_GT(points, 10);
    EXPECT_EQ(pixels, expectedPixels);
    // The first point of the surface, worked out: grid (-170, -170), height 100, pixel (320, 380).
    const auto first = std::find_if(steps.begin(), steps.end(), [](const rasterlab::Json& s) { return s.Has("note"); });
    ASSERT_NE(first, steps.end());
    EXPECT_EQ((*first)["note"]["values"]["row"].Whole(), -170);
    EXPECT_EQ((*first)["note"]["values"]["y"].Whole(), -170);
    EXPECT_EQ((*first)["note"]["values"]["height"].Whole(), 100);
    EXPECT_EQ((*first)["y"].Whole(), 380);
    // The prompt is no decision: the last step before the next surface carries no note.
    const auto clear = std::find_if(first, steps.end(),
                                    [](const rasterlab::Json& s) { return s["change"].text == "clear"; });
    ASSERT_NE(clear, steps.end());
    EXPECT_FALSE((clear - 1)->Has("note"));
}

TEST(HorizonProgramTest, HelpNamesTheKeysAndSettings) {
    const rasterlab::TempFolder dir;
    const Executed run = Execute(dir.Path(), "", "--help");
    EXPECT_EQ(run.code, 0);
    for (const char* word : {"horizon", "floating-horizon", "key", "RASTERLAB_DISPLAY", "RASTERLAB_INPUT",
                             "RASTERLAB_SNAPSHOTS", "RASTERLAB_GRAPHICS"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace horizon
