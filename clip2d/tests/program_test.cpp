// The whole program run headless from scripts: the dialog, both pictures and the table.
#include "clip2d/program.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/formats/png.h"
#include "boundary/frontends/headless.h"
#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "testing/temp_folder.h"

namespace clip2d {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t Black = 0, Blue = 1, Red = 4, Yellow = 14, White = 15;

struct Line4 {
    int16_t x1, y1, x2, y2;
};

// A picture as the device draws it: the window in white and the given lines in red.
std::vector<uint8_t> ExpectedPicture(const Window& w, const std::vector<Line4>& lines) {
    // A separate machine with its own stream keeps this drawing out of the transcript under test.
    // TheScreen() then shows this machine, so a test must check its own run's screen before asking
    // for an expected picture.
    std::ostringstream sink;
    pc::StartMachine(pc::MakeHeadless({"", "", &sink, &sink}));
    int16_t driver = pc::Detect, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
    pc::SetColor(White);
    // The window goes first so that red covers white where a line touches the edge: the segment
    // clipped to (200, 269) ends on the right edge, and that pixel must be red.
    pc::Rectangle(w.XMin, w.YMin, w.XMax, w.YMax);
    pc::SetColor(Red);
    for (const Line4& l : lines) pc::Line(l.x1, l.y1, l.x2, l.y2);
    return pc::TheScreen().pixels;
}

struct Box {
    int x1, y1, x2, y2;
};
// The smallest box around the pixels of one colour; x1 > x2 when there are none.
Box Extent(const pc::Image& img, uint8_t colour) {
    // The box starts inside out, so the first matching pixel sets all four sides by min and max;
    // with no match x2 stays -1, which is what Has tests.
    Box b{img.width, img.height, -1, -1};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.index[size_t(y) * size_t(img.width) + size_t(x)] == colour)
                b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
}
bool Has(const pc::Image& img, uint8_t colour) { return Extent(img, colour).x2 >= 0; }
uint8_t At(const pc::Image& img, int x, int y) { return img.index[size_t(y) * size_t(img.width) + size_t(x)]; }

// A test writes data.txt, feeds Run a script, then compares the exit code, the transcript and the
// pictures that {snap name} saved. Typed lines answer the dialog, single characters the key waits.
class Clip2dProgramTest : public InTempFolder {
protected:
    void SetUp() override {
        fs::create_directories(dir / "snaps");
        EnterDir();
    }

    // Binary mode keeps line ends and Ctrl-Z as the test spells them; the temporary stream closes
    // with the statement, before Run can read the file.
    void Data(const std::string& bytes) { std::ofstream("data.txt", std::ios::binary) << bytes; }

    // Emptying both streams first lets a test judge this run's output alone. The result is the
    // program's exit code: 0 after a full run, 106 for a bad number, 124 when the script runs out.
    int Run(const std::string& script, bool graphics = true) {
        transcript_.str("");
        notices_.str("");
        pc::StartMachine(pc::MakeHeadless({script, (dir / "snaps").string(), &transcript_, &notices_, graphics}));
        return pc::RunBody(&Program);
    }

    pc::Image Snap(const std::string& name) {
        pc::Image img;
        EXPECT_TRUE(pc::ReadPng((dir / "snaps" / (name + ".png")).string(), img)) << name;
        return img;
    }
    std::vector<std::string> SnapText(const std::string& name) {
        std::ifstream in(dir / "snaps" / (name + ".txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::ostringstream transcript_, notices_;
};

// The worked segments of the window (0, 0)-(200, 300).
const char* const WorkedData =
    "10 20 300 400\n"
    "-50 100 300 200\n"
    "-10 -10 -5 400\n"
    "-50 150 250 150\n"
    "50 50 150 50\n"
    "100 200 250 350\n"
    "50 50 200 100\n";
// After the coordinates come the start code, the end code, their bitwise AND, the class (0 hidden,
// 1 clipped, 2 wholly inside) and two crossing slots. The bits mean top, bottom, right and left:
// (-10, -10) is 1001 and (-5, 400) is 0101, sharing 0001, left. In the first row x = 200 gives y =
// 20 + 190 * 380 / 290 = 268.97, so 269; an unused slot reads 0 0.
const std::vector<std::string> WorkedTable = {
    "10  20  300  400  0000  0110  0000  1  200  269  0  0",
    "-50  100  300  200  0001  0010  0000  1  200  171  0  114",
    "-10  -10  -5  400  1001  0101  0001  0  0  0  0  0",
    "-50  150  250  150  0001  0010  0000  0  0  0  0  0",
    "50  50  150  50  0000  0000  0000  2  0  0  0  0",
    "100  200  250  350  0000  0110  0000  1  200  300  200  300",
    "50  50  200  100  0000  0000  0000  2  0  0  0  0",
};

TEST_F(Clip2dProgramTest, WorkedSegmentsPicturesAndTable) {
    Data(WorkedData);
    // The three spaces answer the waits after the first picture, the second picture and the table;
    // each snap stands before its space, so it catches the screen while the program waits.
    ASSERT_EQ(Run("0 0 200 300\n{snap first} {snap second} {snap table} "), 0) << notices_.str();
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);  // the table is on the text screen

    const Window w{0, 0, 200, 300};
    EXPECT_EQ(Snap("first").index, ExpectedPicture(w, {{10, 20, 300, 400},
                                                       {-50, 100, 300, 200},
                                                       {-10, -10, -5, 400},
                                                       {-50, 150, 250, 150},
                                                       {50, 50, 150, 50},
                                                       {100, 200, 250, 350},
                                                       {50, 50, 200, 100}}));
    // The two segments of class 0 are gone, and the one through the corner shrinks to the point
    // (200, 300). The second line runs from its right crossing to its left one, like the table's
    // slots.
    EXPECT_EQ(
        Snap("second").index,
        ExpectedPicture(
            w, {{10, 20, 200, 269}, {200, 171, 0, 114}, {50, 50, 150, 50}, {200, 300, 200, 300}, {50, 50, 200, 100}}));

    std::string table;
    for (const std::string& line : WorkedTable) table += line + "\n";
    EXPECT_EQ(transcript_.str(), "0 0 200 300\n" + table);
    const std::vector<std::string> screen = SnapText("table");
    ASSERT_GE(screen.size(), WorkedTable.size());
    EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + long(WorkedTable.size())), WorkedTable);
}

// Both segments pass through the corner (0, 0). The second has x = -10 + (y + 20) / 2, so it also
// meets the bottom edge at (50, 100); the table is to list that point alone, and the picture just
// the window.
TEST_F(Clip2dProgramTest, OriginCrossingIsNeitherDrawnNorVisible) {
    Data("-10 -10 50 50\n-10 -20 60 120\n");
    ASSERT_EQ(Run("0 0 100 100\n {snap second}  "), 0) << notices_.str();
    EXPECT_EQ(Snap("second").index, ExpectedPicture({0, 0, 100, 100}, {}));
    EXPECT_EQ(transcript_.str(),
              "0 0 100 100\n"
              "-10  -10  50  50  1001  0000  0000  0  0  0  0  0\n"
              "-10  -20  60  120  1001  0100  0000  1  50  100  0  0\n");
}

TEST_F(Clip2dProgramTest, DialogCaptionsBoxesAndEcho) {
    Data("");
    // The first snap shows the dialog before anything is typed; the second comes before the last
    // line end, so all four numbers are echoed while the dialog is still up.
    ASSERT_EQ(Run("{snap dialog}10\n20\n200\n300{snap echoed}\n   "), 0) << notices_.str();
    const pc::Image dialog = Snap("dialog");
    const pc::Image echoed = Snap("echoed");

    // The two captions in yellow, from (100, 100) down to the second one's line at y = 150.
    const Box yellow = Extent(dialog, Yellow);
    EXPECT_GE(yellow.x1, 100);
    EXPECT_GE(yellow.y1, 100);
    EXPECT_LT(yellow.y1, 150);
    EXPECT_GT(yellow.y2, 150);
    EXPECT_LT(yellow.y2, 300);
    EXPECT_FALSE(Has(dialog, Red));

    // Exactly the four blue boxes.
    const std::vector<uint8_t> boxes = [] {
        std::ostringstream sink;
        pc::StartMachine(pc::MakeHeadless({"", "", &sink, &sink}));
        int16_t driver = pc::Detect, mode = pc::VGAHi;
        pc::InitGraph(driver, mode, "");
        pc::SetColor(Blue);
        for (int16_t i = 0; i < 4; ++i) pc::Rectangle(97 + 145 * i, 300, 145 + 145 * i, 350);
        return pc::TheScreen().pixels;
    }();
    // Only whether a pixel is blue is compared, so the yellow captions do not matter; ASSERT stops
    // at the first wrong pixel instead of reporting thousands.
    for (size_t i = 0; i < boxes.size(); ++i)
        ASSERT_EQ(dialog.index[i] == Blue, boxes[i] == Blue) << "pixel " << i % 640 << "," << i / 640;

    // Each value is echoed in the 8x16 cells of row 21 from its column on, inside its box.
    for (const Box& cell :
         {Box{112, 320, 127, 335}, Box{256, 320, 271, 335}, Box{400, 320, 423, 335}, Box{544, 320, 567, 335}}) {
        // The cells fit the typed lengths: 10 takes two cells of 8 pixels, x = 112 to 127, and 200
        // takes three, x = 400 to 423. They must be black beforehand, so that ink found later
        // comes from typing.
        bool inked = false;
        for (int y = cell.y1; y <= cell.y2; ++y)
            for (int x = cell.x1; x <= cell.x2; ++x) {
                EXPECT_EQ(At(dialog, x, y), Black);
                inked = inked || At(echoed, x, y) != Black;
            }
        EXPECT_TRUE(inked) << "no echo at " << cell.x1;
    }
    // Nothing typed lands outside the boxes.
    for (int y = 0; y < echoed.height; ++y)
        for (int x = 0; x < echoed.width; ++x)
            if (At(echoed, x, y) != At(dialog, x, y)) {
                // The remainder is the distance from a box's left edge, and the right edge lies at
                // 48, so 1 to 47 is inside: x = 256 gives 159 % 145 = 14. Left of x = 97 it is
                // negative and fails too.
                const bool inBox = y > 300 && y < 350 && (x - 97) % 145 > 0 && (x - 97) % 145 < 48 && x < 580;
                ASSERT_TRUE(inBox) << "echo at " << x << "," << y;
            }
}

TEST_F(Clip2dProgramTest, RejectedWindowShowsTheErrorAndAsksAgain) {
    Data("");
    ASSERT_EQ(Run("0 0 640 479\n{snap error}x{snap again}0 0 639 479\n{snap first}   "), 0) << notices_.str();
    const pc::Image error = Snap("error");
    const Box red = Extent(error, Red);
    EXPECT_GE(red.x1, 100);
    EXPECT_GE(red.y1, 200);
    EXPECT_LT(red.y1, 260);
    // With no yellow or blue left, the message stands on a screen cleared of the dialog; below,
    // the message must be gone in turn when the dialog returns.
    EXPECT_FALSE(Has(error, Yellow));
    EXPECT_FALSE(Has(error, Blue));

    const pc::Image again = Snap("again");
    EXPECT_FALSE(Has(again, Red));
    EXPECT_TRUE(Has(again, Yellow));
    EXPECT_TRUE(Has(again, Blue));

    EXPECT_EQ(Snap("first").index, ExpectedPicture({0, 0, 639, 479}, {}));
    EXPECT_EQ(transcript_.str(), "0 0 640 479\n0 0 639 479\n");  // the table is empty
}

TEST_F(Clip2dProgramTest, RetriesWithoutLimit) {
    Data("");
    std::string script;
    for (int i = 0; i < 20; ++i) script += "5 5 5 5\nx";
    ASSERT_EQ(Run(script + "0 0 1 1\n{snap first}   "), 0) << notices_.str();
    EXPECT_EQ(Snap("first").index, ExpectedPicture({0, 0, 1, 1}, {}));
}

struct DialogCase {
    const char* typed;
    bool accepted;
    Window window;  // when accepted
};

class Clip2dDialogLimits : public Clip2dProgramTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(Clip2dDialogLimits, AcceptedWindowIsDrawnRejectedOneAsksAgain) {
    const DialogCase& c = GetParam();
    Data("");
    // One script serves both outcomes. After an accepted window, x, 0 and a space answer the three
    // waits and the rest stays unread. After a refused one, x answers the error, 0 0 10 10 is the
    // next window, and a, b and c answer the waits.
    ASSERT_EQ(Run(std::string(c.typed) + "\n{snap after}x0 0 10 10\nabc"), 0) << notices_.str();
    const pc::Image after = Snap("after");
    if (c.accepted) {
        EXPECT_EQ(after.index, ExpectedPicture(c.window, {}));
    } else {
        EXPECT_TRUE(Has(after, Red));
        EXPECT_FALSE(Has(after, White));
    }
}

// Numbers are cut to their low 16 bits before the limits are checked: 131551 is 2 * 65536 + 479
// and passes as 479, as does -65057, which is 479 - 65536. The four numbers may be spread over
// several lines.
INSTANTIATE_TEST_SUITE_P(Window, Clip2dDialogLimits,
                         ::testing::Values(DialogCase{"0 0 639 479", true, {0, 0, 639, 479}},
                                           DialogCase{"0\n0\n639\n479", true, {0, 0, 639, 479}},
                                           DialogCase{"  10   20\n\n 30 40", true, {10, 20, 30, 40}},
                                           DialogCase{"0 0 640 479", false, {}}, DialogCase{"0 0 639 480", false, {}},
                                           DialogCase{"-1 0 10 10", false, {}}, DialogCase{"0 -1 10 10", false, {}},
                                           DialogCase{"5 0 5 10", false, {}}, DialogCase{"0 7 10 7", false, {}},
                                           DialogCase{"10 10 5 20", false, {}},
                                           DialogCase{"65536 0 10 10", true, {0, 0, 10, 10}},  // low 16 bits: 0
                                           DialogCase{"0 0 65545 10", true, {0, 0, 9, 10}},
                                           DialogCase{"0 0 66175 10", true, {0, 0, 639, 10}},  // 65536 + 639
                                           DialogCase{"0 0 66176 10", false, {}},              // 65536 + 640
                                           DialogCase{"0 0 10 131551", true, {0, 0, 10, 479}},
                                           DialogCase{"0 0 10 $1DF", true, {0, 0, 10, 479}},
                                           DialogCase{"0 0 10 -65057", true, {0, 0, 10, 479}}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             // gtest wants names of letters, digits and underscores, which the
                             // typed texts would break.
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(Clip2dProgramTest, NotANumberIsRuntimeError106) {
    Data("");
    EXPECT_EQ(Run("10 2x 30 40\n"), 106);
    EXPECT_NE(transcript_.str().find("Runtime error 106"), std::string::npos) << transcript_.str();
}

TEST_F(Clip2dProgramTest, MissingDataFileIsRuntimeError2InGraphics) {
    // Without a Data call there is no data.txt in the folder. The script holds no key press, so a
    // wait before the file is opened would end the run with 124 instead of 2.
    EXPECT_EQ(Run("0 0 10 10\n"), 2);
    EXPECT_NE(transcript_.str().find("Runtime error 2"), std::string::npos) << transcript_.str();
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Vga640x480x16);
}

TEST_F(Clip2dProgramTest, GraphicsThatDoNotStartEndAtTheFirstDrawing) {
    Data(WorkedData);
    EXPECT_EQ(Run("0 0 200 300\n   ", false), 1);
    const std::string said = transcript_.str() + notices_.str();
    EXPECT_NE(said.find("Graphics error: graphics not initialized (use InitGraph)"), std::string::npos) << said;
    EXPECT_EQ(said.find("0 0 200 300"), std::string::npos);  // it ended before the dialog read
}

TEST_F(Clip2dProgramTest, TwoPartKeyCountsAsTwoPresses) {
    Data("");
    // The cursor key answers the first two waits and x the third.
    EXPECT_EQ(Run("0 0 10 10\n{Right}x"), 0) << notices_.str();
}

// The error's key wait takes the first part of a cursor key; the second part is the first
// character of the next typed line, which then is no number.
TEST_F(Clip2dProgramTest, TwoPartKeyAtTheErrorWaitReachesTheTypedLine) {
    Data("");
    // The second part of this cursor key is the character M, so the dialog meets M0 where it
    // expects its first number.
    EXPECT_EQ(Run("0 0 640 479\n{Right}0 0 10 10\nabc"), 106);
    EXPECT_NE(transcript_.str().find("M0 0 10 10\n"), std::string::npos) << transcript_.str();
}

TEST_F(Clip2dProgramTest, EmptyFileShowsTheWindowAloneAndAnEmptyTable) {
    Data("");
    ASSERT_EQ(Run("5 6 300 200\n{snap first} {snap second}  "), 0) << notices_.str();
    EXPECT_EQ(transcript_.str(), "5 6 300 200\n");
    const std::vector<uint8_t> window = ExpectedPicture({5, 6, 300, 200}, {});
    EXPECT_EQ(Snap("first").index, window);
    EXPECT_EQ(Snap("second").index, window);
}

TEST_F(Clip2dProgramTest, ScriptRunningOutEndsTheRun) {
    Data("");
    // One space answers the wait at the first picture; the next wait finds the script empty, and
    // the run ends with 124 instead of hanging.
    EXPECT_EQ(Run("0 0 10 10\n "), 124);
}

TEST_F(Clip2dProgramTest, EveryLineOfALongFileIsShown) {
    std::string data;
    std::vector<Line4> lines;
    // The lines start at y = 10, 30 and so on to 270 and drop 5 rows each, all inside the window,
    // so clipping leaves them whole.
    for (int i = 0; i < 14; ++i) {
        data += "10 " + std::to_string(10 + 20 * i) + " 300 " + std::to_string(15 + 20 * i) + "\n";
        lines.push_back({10, int16_t(10 + 20 * i), 300, int16_t(15 + 20 * i)});
    }
    Data(data);
    ASSERT_EQ(Run("0 0 639 479\n{snap first}   "), 0) << notices_.str();
    EXPECT_EQ(Snap("first").index, ExpectedPicture({0, 0, 639, 479}, lines));
    const std::string out = transcript_.str();
    // The typed line and the 14 table rows make 15 line ends.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 15);
    EXPECT_NE(out.find("\n10  270  300  275  0000  0000  0000  2  0  0  0  0\n"), std::string::npos) << out;
}

TEST_F(Clip2dProgramTest, FileNumbersAsTheReaderTakesThem) {
    // 70000 - 65536 is 4464, $10 is 16, and 5, tab and 6 form one token that counts as 0. The
    // empty line is a segment of four zeros. Ctrl-Z ends the file before 1 1 1 1; the literal is
    // split there because the escape would otherwise take the next 1 as another hex digit.
    Data(
        "70000 5\t6 $10 -3\r\n\r\n10,20 1 2\r\n\x1A"
        "1 1 1 1\r\n");
    ASSERT_EQ(Run("0 0 200 300\n   "), 0) << notices_.str();
    EXPECT_EQ(transcript_.str(),
              "0 0 200 300\n"
              "4464  0  16  -3  0010  1000  0000  0  0  0  0  0\n"
              "0  0  0  0  0000  0000  0000  2  0  0  0  0\n"
              "0  1  2  0  0000  0000  0000  2  0  0  0  0\n");
}

TEST(Clip2dShowCaption, PutsTheColourBack) {
    std::ostringstream sink;
    pc::StartMachine(pc::MakeHeadless({"", "", &sink, &sink}));
    int16_t driver = pc::Detect, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
    // 3 differs from the caption's colour, so finding it afterwards shows that it was restored;
    // the search for yellow shows that the caption was really drawn.
    pc::SetColor(3);
    ShowCaption(100, 100, Yellow, pc::ComplexFont, 4, "Hi");
    EXPECT_EQ(pc::GetColor(), 3);
    bool yellow = false;
    for (uint8_t p : pc::TheScreen().pixels) yellow = yellow || p == Yellow;
    EXPECT_TRUE(yellow);
}

TEST(Clip2dWindowAccepted, Limits) {
    struct Case {
        Window w;
        bool accepted;
    };
    // The minimum must be strictly below the maximum: 638 478 639 479, one step each way in the
    // far corner, passes, while 639 0 639 10 has no width and fails.
    const Case cases[] = {
        {{0, 0, 639, 479}, true},   {{0, 0, 640, 479}, false}, {{0, 0, 639, 480}, false}, {{-1, 0, 10, 10}, false},
        {{0, -1, 10, 10}, false},   {{5, 0, 5, 10}, false},    {{0, 5, 10, 5}, false},    {{638, 478, 639, 479}, true},
        {{639, 0, 639, 10}, false}, {{10, 0, 9, 10}, false},   {{0, 0, 1, 1}, true},      {{-32768, 0, 1, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowAccepted(c.w), c.accepted) << c.w.XMin << " " << c.w.YMin << " " << c.w.XMax << " " << c.w.YMax;
}

}  // namespace
}  // namespace clip2d
