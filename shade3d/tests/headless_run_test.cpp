// The viewer run from scripts, headless: held keys over frames, snapshots, the executable.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <vector>

#include "boundary/formats/png.h"
#include "boundary/frontends/headless.h"
#include "boundary/pc/text.h"
#include "boundary/pc/vga.h"
#include "shade3d/program.h"
#include "shade3d/tests/fake_display.h"
#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace shade3d {
namespace {

namespace fs = std::filesystem;
namespace scan = pc::scan;

// A run whose files and snapshots go to the test's own temporary folder.
struct RunFolder : InTempFolder {
    std::string Read(const std::string& name) const { return rasterlab::ReadFile(dir / name); }
    pc::Image Snapshot(const std::string& name) const {
        pc::Image img;
        EXPECT_TRUE(pc::ReadPng((dir / (name + ".png")).string(), img)) << name;
        return img;
    }
};

std::string HelpUtf8() {
    std::string text;
    for (const char* line : HelpLines) text += std::string(line) + "\n";
    return text;
}

// The screen after `frames` frames with `held` down from the first, computed apart from any
// script: the reference a snapshot must match.
std::vector<uint8_t> ReferenceScreen(int frames, std::initializer_list<uint8_t> held) {
    // Replaces the machine a script ran on, so callers finish their run first; a snapshot lives in
    // a file and is not affected.
    testing_support::StartFakeMachine();
    pc::SetVideoMode(0x13);
    LoadPalette();
    Viewer viewer;
    KeyTable keyDown{};
    for (uint8_t key : held) keyDown[key] = 1;
    auto fb = std::make_unique<FrameBuffer>();
    for (int i = 0; i < frames; ++i) RunFrame(viewer, keyDown, *fb);
    return pc::TheScreen().pixels;
}

// The display writes into the two streams through pointers, so they are members that outlive the
// run. Run starts a new machine, goes through the whole program and returns its exit code.
struct ScriptRun : RunFolder {
    std::ostringstream transcript, notices;
    int Run(const std::string& script) {
        pc::StartMachine(pc::MakeHeadless({script, dir.string(), &transcript, &notices, true}));
        return pc::RunBody(&Program);
    }
};

TEST_F(ScriptRun, HelpThenTheFirstFrameThenTextModeAgain) {
    // The help is captured before Enter, which lets the frames start; Esc, still down, then ends
    // the viewer.
    ASSERT_EQ(Run("{snap help}{Enter}{frames 1}{snap first}{down Esc}"), 0) << notices.str();
    EXPECT_EQ(transcript.str(), HelpUtf8());

    // The help screen follows the console; the last line waits for Enter.
    const std::string help = Read("help.txt");
    // The empty rows below the help give the first run of three newlines. The text compared stops
    // there, so the help's own last newline is taken off too.
    EXPECT_EQ(help.substr(0, help.find("\n\n\n")), HelpUtf8().substr(0, HelpUtf8().size() - 1));

    const pc::Image first = Snapshot("first");
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 200);
    EXPECT_EQ(first.index, ReferenceScreen(1, {}));
    // Offsets are row * 320 + column. The light starts at (-30, -30) from the centre (160, 100),
    // so its marker is the four pixels around (130, 70).
    EXPECT_EQ(first.index[71 * 320 + 130], 50);
    EXPECT_EQ(first.index[69 * 320 + 130], 50);
    EXPECT_EQ(first.index[70 * 320 + 131], 130);
    EXPECT_EQ(first.index[70 * 320 + 129], 130);
    ASSERT_EQ(first.palette.size(), 256u);
    const std::pair<int, pc::Rgb6> colours[] = {
        {185, {0, 0, 26}}, {50, {0, 52, 0}}, {130, {52, 0, 0}}, {30, {0, 31, 0}}, {0, {0, 0, 0}}};
    for (const auto& [entry, rgb] : colours) {
        const pc::Rgb8 want = pc::DacColour(rgb);
        EXPECT_EQ(first.palette[size_t(entry)].r, want.r) << entry;
        EXPECT_EQ(first.palette[size_t(entry)].g, want.g) << entry;
        EXPECT_EQ(first.palette[size_t(entry)].b, want.b) << entry;
    }

    // The end switches back to text mode, which clears the help away.
    const std::string end = Read("end.txt");
    EXPECT_EQ(end.find_first_not_of('\n'), std::string::npos) << end;
}

struct HeldCase {
    const char* name;
    const char* script;
    std::vector<uint8_t> held;  // from the first frame
    int frames;                 // before the snapshot
    bool moving = true;         // the picture changes from frame to frame here
};

class HeldKeys : public ScriptRun, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldKeys, SnapshotMatchesTheFramesOfTheHeldKeys) {
    const HeldCase& c = GetParam();
    ASSERT_EQ(Run(c.script), 0) << notices.str();
    const pc::Image snap = Snapshot("held");
    std::vector<uint8_t> reference;
    switch (c.held.size()) {
        case 1: reference = ReferenceScreen(c.frames, {c.held[0]}); break;
        case 2: reference = ReferenceScreen(c.frames, {c.held[0], c.held[1]}); break;
        default: FAIL();
    }
    EXPECT_EQ(snap.index, reference);
    // One frame less would show a different picture.
    if (c.moving) {
        EXPECT_NE(snap.index, ReferenceScreen(c.frames - 1, {c.held[0]}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HeldKeys,
    testing::Values(HeldCase{"Left157",
                             "{Enter}{down Left}{frames 157}{snap held}{up Left}{down Esc}",
                             {scan::Left},
                             157,
                             false},  // near a quarter turn the pixels stand still
                    HeldCase{"RightAndDown",
                             "{Enter}{down Right}{down Down}{frames 60}{snap held}{up Right}{up Down}{down Esc}",
                             {scan::Right, scan::Down},
                             60},
                    HeldCase{"Nearest", "{Enter}{down Z}{frames 45}{snap held}{up Z}{down Esc}", {scan::Z}, 45},
                    HeldCase{"End", "{Enter}{down End}{frames 40}{snap held}{down Esc}", {scan::End}, 40}),
    [](const testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// 157 frames of 0.01 radian make 1.57, almost a quarter turn, so a vertex's MZ becomes its VY and
// its MY, negated, its VZ. Vertex 2, with MZ 46, lands at row 100 - 46 = 54, and vertex 10, with
// MY 45, at VZ -45.
TEST_F(ScriptRun, QuarterTurnAboutXBringsTheTopNear) {
    ASSERT_EQ(Run("{Enter}{down Left}{frames 157}{snap turned}{up Left}{down Esc}"), 0);
    const pc::Image turned = Snapshot("turned");
    // Vertex 10, the top, now nearest at the centre; vertex 2 at the top of the picture (row 54),
    // vertex 5 at its bottom (row 145).
    auto at = [&](int x, int y) { return turned.index[size_t(y) * 320 + size_t(x)]; };
    EXPECT_NE(at(160, 54), WindowBackground);
    EXPECT_EQ(at(160, 52), WindowBackground);
    EXPECT_NE(at(160, 145), WindowBackground);
    EXPECT_EQ(at(160, 147), WindowBackground);
}

TEST_F(ScriptRun, DistanceStopsAtItsLimits) {
    // 350 frames cover the way from 300 to -50 even at one unit a frame. The 20 extra frames must
    // leave the picture as it was, with the key still down.
    ASSERT_EQ(Run("{Enter}{down A}{frames 300}{snap far}{frames 20}{snap farther}{up A}"
                  "{down Z}{frames 350}{snap near}{frames 20}{snap nearer}{down Esc}"),
              0);
    const pc::Image far = Snapshot("far");
    EXPECT_EQ(far.index, Snapshot("farther").index);
    // At 300 the solid keeps within columns 142..178 and rows 82..118; the rest is background
    // but for the light marker.
    for (int y = 50; y <= 150; ++y) {
        // At distance 300 the factor is 180 / 480 = 0.375, so a vertex about 46 from the centre
        // shows some 17 pixels away from (160, 100).
        for (int x = 100; x <= 220; ++x) {
            const uint8_t p = far.index[size_t(y) * 320 + size_t(x)];
            const bool marker = std::abs(x - 130) + std::abs(y - 70) == 1;
            if ((x < 142 || x > 178 || y < 82 || y > 118) && !marker) {
                ASSERT_EQ(p, WindowBackground) << x << "," << y;
            }
        }
    }
    const pc::Image near = Snapshot("near");
    EXPECT_EQ(near.index, Snapshot("nearer").index);
    // At -50 the solid is cut by the window's edges.
    EXPECT_NE(near.index[150 * 320 + 160], WindowBackground);
    // At -50 the factor is 180 / 130, which puts the bottom vertex at row 162. Rows past 150 are
    // not copied to the screen, so they keep the 0 of the mode switch.
    EXPECT_EQ(near.index[151 * 320 + 160], 0);
    EXPECT_EQ(near.index[152 * 320 + 160], 0);
}

TEST_F(ScriptRun, ScriptUsedUpWhileFramesRunEndsWithoutHanging) {
    // No Esc is left in the script, so the viewer would draw for ever; the run ends with 124
    // instead.
    EXPECT_EQ(Run("{Enter}{down Left}"), 124);
    EXPECT_NE(notices.str().find("124"), std::string::npos);
}

TEST_F(ScriptRun, ScriptUsedUpOnTheHelpScreenEndsWithoutHanging) {
    // Neither key leaves the help screen, so the program is still waiting for Enter when the
    // script runs out.
    EXPECT_EQ(Run("{Left}{Esc}"), 124);
    EXPECT_EQ(transcript.str(), HelpUtf8());
}

struct Executable : RunFolder {
    int Run(const std::string& settings, const std::string& arguments = "", const std::string& input = "/dev/null") {
        return rasterlab::RunBuilt(dir, "shade3d", settings, arguments, input);
    }
};

TEST_F(Executable, HelpTellsWhatItDoes) {
    EXPECT_EQ(Run("", "--help"), 0);
    const std::string help = Read("out.txt");
    for (const char* words : {"shade3d", "Left arrow", "Esc", "Del", "PgDn", "Home", "End", "RASTERLAB_DISPLAY",
                              "RASTERLAB_INPUT", "RASTERLAB_SNAPSHOTS", "{frames N}"}) {
        EXPECT_NE(help.find(words), std::string::npos) << words;
    }
}

TEST_F(Executable, RefusesArguments) {
    EXPECT_EQ(Run("", "now"), 64);
    EXPECT_NE(Read("err.txt").find("no arguments"), std::string::npos) << Read("err.txt");
}

TEST_F(Executable, ScriptedRunWritesTheHelpAndTheSnapshots) {
    // The unnamed stream is destroyed at the end of the statement, so the script is flushed to the
    // file before the program opens it.
    std::ofstream(dir / "keys.txt") << "{Enter}{down Right}{frames 30}{snap spun}{down Esc}";
    EXPECT_EQ(Run("RASTERLAB_INPUT=keys.txt RASTERLAB_SNAPSHOTS=.", ""), 0) << Read("err.txt");
    EXPECT_EQ(Read("out.txt"), HelpUtf8());
    pc::Image spun;
    ASSERT_TRUE(pc::ReadPng((dir / "spun.png").string(), spun));
    EXPECT_EQ(spun.index, ReferenceScreen(30, {scan::Right}));
    // The script asks for no such snapshot; the end of the run writes it.
    EXPECT_TRUE(fs::exists(dir / "end.png"));
}

TEST_F(Executable, ReadsTheScriptFromStandardInput) {
    std::ofstream(dir / "keys.txt") << "{down Esc}{Enter}";
    EXPECT_EQ(Run("", "", "keys.txt"), 0) << Read("err.txt");
    EXPECT_EQ(Read("out.txt"), HelpUtf8());
}

// The first frame as its note tells it, against the faces worked out for it: painted far to
// near with their colours, and the shade D of each as its colour family gives it (blue 160,
// red 80, green 0: D = family + 20 - colour); the other twelve turned away.
TEST_F(Executable, TheTraceTellsTheFirstFramesFacesAndShades) {
    struct Painted {
        const char* corners;
        int colour, family;
    };
    const Painted painted[] = {
        {"6 7 1", 100, Red},   {"0 6 1", 180, Blue}, {"4 6 0", 33, Green}, {"5 9 10", 71, Green},
        {"5 10 8", 71, Green}, {"4 9 5", 232, Blue}, {"5 8 6", 201, Blue}, {"4 5 6", 33, Green},
    };
    const char* const sorted[] = {"1 7 2",  "2 11 3", "1 2 3",  "10 11 2", "10 2 7",  "1 3 0", "6 7 1",
                                  "9 3 11", "0 6 1",  "3 4 0",  "8 10 7",  "9 11 10", "6 8 7", "9 4 3",
                                  "4 6 0",  "5 9 10", "5 10 8", "4 9 5",   "5 8 6",   "4 5 6"};
    std::string drawn, shades, colours, turnedAway;
    const auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    std::set<int> drawnColours;
    for (const Painted& p : painted) {
        add(drawn, p.corners);
        add(shades, std::to_string(p.family + 20 - p.colour));
        add(colours, std::to_string(p.colour));
        drawnColours.insert(p.colour);
    }
    for (const char* face : sorted)
        if (drawn.find(face) == std::string::npos) add(turnedAway, face);

    std::ofstream(dir / "keys.txt") << "{Enter}{frames 1}{snap first}{down Esc}";
    ASSERT_EQ(Run("RASTERLAB_INPUT=keys.txt RASTERLAB_SNAPSHOTS=. RASTERLAB_TRACE=t.jsonl"), 0) << Read("err.txt");
    const std::vector<rasterlab::Json> steps = rasterlab::ReadJsonLines((dir / "t.jsonl").string());
    const auto frame = std::find_if(steps.begin(), steps.end(),
                                    [](const rasterlab::Json& s) { return s["change"].text == "frame"; });
    ASSERT_NE(frame, steps.end());
    ASSERT_TRUE(frame->Has("note"));
    const rasterlab::Json& v = (*frame)["note"]["values"];
    EXPECT_EQ((*frame)["note"]["what"].text, "faces painted");
    EXPECT_EQ(v["drawn"].text, drawn);
    EXPECT_EQ(v["shades"].text, shades);
    EXPECT_EQ(v["colours"].text, colours);
    EXPECT_EQ(v["turned away"].text, turnedAway);
    EXPECT_EQ(v["light x"].Whole(), -457);
    EXPECT_EQ(v["light y"].Whole(), 457);
    EXPECT_EQ(v["light z"].Whole(), -762);
    // What the frame shows is painted in those colours only: nothing of a face turned away.
    const pc::Image first = Snapshot("first");
    std::set<int> shown;
    for (const uint8_t c : first.index)
        if (c != WindowBackground && c != 50 && c != 130 && c != 0) shown.insert(c);  // not the marker
    for (const int c : shown) EXPECT_EQ(drawnColours.count(c), 1u) << c;
    for (const int c : {33, 71, 232, 201}) EXPECT_EQ(shown.count(c), 1u) << c;  // 100 and 180 lie under nearer faces
}

}  // namespace
}  // namespace shade3d
