// The built executable, as a user or a script starts it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

#include "boundary/formats/png.h"
#include "testing/json_lines.h"
#include "testing/program_run.h"

namespace {

class Clip2dExecutable : public InTempFolder {
protected:
    void SetUp() override { fs::create_directories(dir / "snaps"); }

    // Binary mode keeps the bytes as given, such as the \r\n line ends of data.txt.
    void File(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) { return rasterlab::ReadFile(dir / name); }
    // Runs clip2d headless in the test's directory; stdout and stderr go to out.txt and err.txt.
    int Run(const std::string& settings, const std::string& arguments = "") {
        return rasterlab::RunBuilt(dir, "clip2d", settings, arguments);
    }
};

TEST_F(Clip2dExecutable, HelpTellsWhatItDoes) {
    EXPECT_EQ(Run("", "--help"), 0);
    const std::string help = Read("out.txt");
    // The RASTERLAB_ names are not in clip2d's own help text, so pc::RunProgram has to add them to
    // the output.
    for (const char* words : {"clip2d", "data.txt", "RASTERLAB_DISPLAY", "RASTERLAB_INPUT", "RASTERLAB_SNAPSHOTS",
                              "RASTERLAB_GRAPHICS", "any key"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
}

TEST_F(Clip2dExecutable, ScriptedRunPrintsTheTableAndSavesThePictures) {
    File("data.txt", "10 20 300 400\r\n-10 -10 -5 400\r\n");
    File("keys.txt", "0 0 200 300\n{snap first} {snap second}  ");
    EXPECT_EQ(Run("RASTERLAB_INPUT=keys.txt RASTERLAB_SNAPSHOTS=snaps"), 0) << Read("err.txt");
    EXPECT_EQ(Read("out.txt"),
              "0 0 200 300\n"
              "10  20  300  400  0000  0110  0000  1  200  269  0  0\n"
              "-10  -10  -5  400  1001  0101  0001  0  0  0  0  0\n");
    pc::Image first, second, end;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/first.png").string(), first));
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/second.png").string(), second));
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/end.png").string(), end));
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 480);
    const auto at = [](const pc::Image& img, int x, int y) { return img.index[size_t(y) * 640 + size_t(x)]; };
    EXPECT_EQ(at(first, 300, 400), 4);   // the whole segment's end, beyond the window
    EXPECT_EQ(at(second, 300, 400), 0);  // clipped away
    EXPECT_EQ(at(second, 200, 269), 4);  // the crossing on the right edge
    EXPECT_EQ(at(second, 200, 0), 15);   // the window
    EXPECT_NE(Read("snaps/end.txt").find("200  269  0  0"), std::string::npos);
}

TEST_F(Clip2dExecutable, GraphicsOffEndsAtTheFirstDrawing) {
    File("data.txt", "");
    File("keys.txt", "0 0 200 300\n   ");
    // Program does not look at the result of InitGraph, so the run goes on to the dialog's first
    // drawing call and ends there with code 1, before data.txt is read.
    EXPECT_EQ(Run("RASTERLAB_GRAPHICS=off RASTERLAB_INPUT=keys.txt"), 1);
    EXPECT_NE((Read("out.txt") + Read("err.txt")).find("Graphics error: graphics not initialized (use InitGraph)"),
              std::string::npos);
}

// The trace of the window (0, 0)-(200, 300) and the worked segments: every segment's codes and
// class at the end, on the table line written for it, and, while its part is drawn, the line met
// with the right, left, top and bottom edge in that order: the point and what became of it.
struct TracedSegment {
    const char* line;
    const char* startCode;
    const char* endCode;
    const char* className;
    int hits;  // -1: nothing drawn, so no note while drawing
    const char* crossings;
};
const TracedSegment TracedSegments[] = {
    {"10 20 300 400", "0000", "0110", "clipped", 1,
     "right 200 269 taken; left 0 7 not crossed; top -5 0 off the window; bottom 224 300 off the window"},
    {"-50 100 300 200", "0001", "0010", "clipped", 2,
     "right 200 171 taken; left 0 114 taken; top -400 0 off the window; bottom 650 300 off the window"},
    {"-10 -10 -5 400", "1001", "0101", "hidden", -1, ""},
    {"-50 150 250 150", "0001", "0010", "hidden", -1, ""},
    {"50 50 150 50", "0000", "0000", "wholly inside", 0,
     "right 0 0 not computed; left 0 0 not computed; top 0 0 not computed; bottom 0 0 not computed"},
    // Out through the corner: the right and the bottom edge both give it, one slot each.
    {"100 200 250 350", "0000", "0110", "clipped", 2,
     "right 200 300 taken; left 0 100 not crossed; top -100 0 off the window; bottom 200 300 taken"},
    {"50 50 200 100", "0000", "0000", "wholly inside", 0,
     "right 200 100 not crossed; left 0 33 not crossed; top -100 0 off the window; bottom 800 300 off the window"},
};

TEST_F(Clip2dExecutable, TraceTellsEachSegmentsCodesCrossingsAndClass) {
    std::string data;
    for (const TracedSegment& s : TracedSegments) data += std::string(s.line) + "\n";
    File("data.txt", data);
    File("keys.txt", "0 0 200 300\nxxx");
    ASSERT_EQ(Run("RASTERLAB_TRACE=trace.jsonl RASTERLAB_INPUT=keys.txt"), 0) << Read("err.txt");

    std::map<long long, rasterlab::Json> classNotes, clipNotes;
    std::map<long long, int> clipPixels;
    for (const rasterlab::Json& step : rasterlab::ReadJsonLines((dir / "trace.jsonl").string())) {
        if (!step.Has("note")) continue;
        const rasterlab::Json& values = step["note"]["values"];
        const long long segment = values["segment"].Whole();
        if (step["note"]["what"].text == "segment class") {
            EXPECT_EQ(step["change"].text, "text");
            classNotes[segment] = values;
        } else {
            ASSERT_EQ(step["note"]["what"].text, "segment clipped");
            ASSERT_EQ(step["change"].text, "pixel");
            EXPECT_EQ(step["entry"].Whole(), 4);  // the visible part, red
            clipNotes[segment] = values;
            ++clipPixels[segment];
        }
    }
    ASSERT_EQ(classNotes.size(), std::size(TracedSegments));
    for (size_t i = 0; i < std::size(TracedSegments); ++i) {
        const TracedSegment& want = TracedSegments[i];
        SCOPED_TRACE(want.line);
        const long long number = static_cast<long long>(i) + 1;
        const rasterlab::Json& c = classNotes[number];
        EXPECT_EQ(c["start code"].text, want.startCode);
        EXPECT_EQ(c["end code"].text, want.endCode);
        EXPECT_EQ(c["class"].text, want.className);
        EXPECT_EQ(c["rejected"].flag, std::string(want.line) == "-10 -10 -5 400");  // the ends share "left"
        if (want.hits < 0) {
            EXPECT_EQ(clipNotes.count(number), 0u);
            continue;
        }
        const rasterlab::Json& d = clipNotes[number];
        EXPECT_EQ(d["start code"].text, want.startCode);
        EXPECT_EQ(d["end code"].text, want.endCode);
        EXPECT_EQ(d["trivially visible"].flag, want.hits == 0);
        EXPECT_EQ(d["crossings"].Whole(), want.hits);
        EXPECT_EQ(d["class"].text, want.className);
        std::string crossings;
        for (const std::string edge : {"right", "left", "top", "bottom"})
            crossings += (crossings.empty() ? "" : "; ") + edge + " " + std::to_string(d[edge + " x"].Whole()) + " " +
                         std::to_string(d[edge + " y"].Whole()) + " " + d[edge].text;
        EXPECT_EQ(crossings, want.crossings);
    }
    EXPECT_EQ(clipPixels[6], 1);    // the corner, both slots
    EXPECT_EQ(clipPixels[5], 101);  // (50, 50) to (150, 50) whole
}

}  // namespace
