// linerast as a user runs it: headless from a script, checking exit code, files, transcript
// and snapshot pixels.
#include <gtest/gtest.h>

#include "boundary/formats/png.h"
#include "testing/program_run.h"

namespace {

using rasterlab::ReadFile;

// Runs the built program as a user would, in a temporary folder of the test's own, and keeps the
// exit code and both output streams for the checks.
struct Run : InTempFolder {
    // Starts at a value no test expects, so a run that never happened cannot pass for a success.
    int code = -1;
    std::string out, err;

    void SetUp() override { fs::create_directories(dir / "snaps"); }

    void Linerast(const std::string& script, const std::string& settings = "") {
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // written out and closed before the program starts. Binary mode keeps its line ends as
        // given.
        std::ofstream(dir / "script.txt", std::ios::binary) << script;
        code = rasterlab::RunBuilt(dir, "linerast", settings + " RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps");
        out = ReadFile(dir / "out.txt");
        err = ReadFile(dir / "err.txt");
    }
};

// The first prompt, the echo of the typed line, then the other four prompts.
const char* const PromptsAndEcho =
    "Ведите начало отpезка по х\n0 0 8 2 5\nВедите начало отpезка по y\nВедите конец отpезка по х\n"
    "Ведите конец отpезка по y\nВедите цвет отpезка\n";

TEST_F(Run, FiveValuesOnOneLineDrawAllThreeAndWriteTheTables) {
    // The snapshot is taken while the program waits for a key; the x after it is that key and ends
    // the run.
    Linerast("0 0 8 2 5\n{snap drawn}x");
    ASSERT_EQ(code, 0) << err;
    // The typed line is echoed once, after the first prompt, because the other four numbers are
    // taken from the rest of the same line.
    EXPECT_EQ(out, PromptsAndEcho);

    // Code page 866 bytes, spelled out.
    const std::string head = "\xAB\xA8\xAD\xA8\xEF(0,0,8,2)\r\n";             // линия(
    // A \x escape swallows every hexadecimal digit after it. Here each one is followed by another
    // escape, a space, a bracket or the letter p; text starting with 0-9 or a-f would need a split
    // literal.
    const std::string heading = "\xE8\xA0\xA3    (x,y)         Pixel  \r\n";  // шаг
    EXPECT_EQ(ReadFile(dir / "result1.txt"),
              head +
                  "\x96\xA8\xE4p\xAE\xA2\xAE\xA9 \xA4\xA8\xE4\xE4\xA8p\xA5\xAD\xE6\xA8\xA0\xAB\xEC\xAD\xEB\xA9 "
                  "\xA0\xAD\xA0\xAB\xA8\xA7\xA0\xE2\xAEp:\r\n" +
                  heading +
                  "1  (0.500,0.500)  (1 , 1)\r\n2  (1.500,0.750)  (2 , 1)\r\n3  (2.500,1.000)  (3 , 1)\r\n"
                  "4  (3.500,1.250)  (4 , 1)\r\n5  (4.500,1.500)  (5 , 2)\r\n6  (5.500,1.750)  (6 , 2)\r\n"
                  "7  (6.500,2.000)  (7 , 2)\r\n8  (7.500,2.250)  (8 , 2)\r\n");
    const std::string stepwise = ReadFile(dir / "result.txt");
    EXPECT_EQ(stepwise.substr(0, head.size()), head);
    // The leading line end ties the match to the start of a row, so a row 19 could not pass for
    // row 9.
    EXPECT_NE(stepwise.find("\r\n9  (8,2.000)  (8 , 2)\r\n"), std::string::npos);
    const std::string bresenham = ReadFile(dir / "result2.txt");
    EXPECT_NE(bresenham.find("\x80\xAB\xA3\xAEp\xA8\xE2\xAC \x81p\xAE\xA7\xA5\xAD\xE5\xA5\xA9\xAC\xA0:\r\n"),
              std::string::npos);
    EXPECT_NE(bresenham.find("\r\n8  (7.000,2.000)  (7 , 2)\r\n"), std::string::npos);

    pc::Image img;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/drawn.png").string(), img));
    // The lambda below computes its index with a fixed row length of 640, so the width is checked
    // first.
    ASSERT_EQ(img.width, 640);
    auto at = [&](int x, int y) { return img.index[size_t(y) * 640 + size_t(x)]; };
    EXPECT_EQ(at(320, 240), 5);  // the last two methods' start, magenta over
    // The step-by-step method includes the segment's end; Bresenham's stops one pixel before it,
    // at (327, 238).
    EXPECT_EQ(at(328, 238), 5);
    EXPECT_EQ(at(327, 238), 5);
    EXPECT_EQ(at(300, 200), 0);
}

TEST_F(Run, OnePromptAtATimeWhenTypedOnePerLine) {
    Linerast("1\n2\n3\n4\n14\nx");
    ASSERT_EQ(code, 0) << err;
    EXPECT_EQ(out,
              "Ведите начало отpезка по х\n1\nВедите начало отpезка по y\n2\nВедите конец отpезка по х\n3\n"
              "Ведите конец отpезка по y\n4\nВедите цвет отpезка\n14\n");
}

TEST_F(Run, ABadNumberEndsBeforeGraphicsWith106) {
    // The first two numbers are accepted and the third read fails, before the graphics start.
    Linerast("0 0 eight\n");
    EXPECT_EQ(code, 106);
    EXPECT_NE(out.find("Runtime error 106 at"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "result1.txt"));
    pc::Image img;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/end.png").string(), img));
    // Text mode is 400 pixels high and the graphics mode 480, so the height tells which screen the
    // run ended on.
    EXPECT_EQ(img.height, 400);  // still the text screen
}

TEST_F(Run, NoGraphicsEndsWithExitCode1WritingNothing) {
    Linerast("0 0 8 2 5\nx", "RASTERLAB_GRAPHICS=off");
    EXPECT_EQ(code, 1);
    // An exact match: the failed start adds no message to the transcript.
    EXPECT_EQ(out, PromptsAndEcho);
    EXPECT_FALSE(fs::exists(dir / "result1.txt"));
}

TEST_F(Run, AWindowAskedForThatCannotOpenEndsWithExitCode1BeforeItStartsAndSaysWhy) {
    std::ofstream(dir / "typed.txt") << "0 0 8 2 5\n";
    // Calls RunBuilt directly, because the fixture's helper would supply a script. The members
    // code, out and err stay unset, so the checks read the files themselves.
    EXPECT_EQ(
        rasterlab::RunBuilt(dir, "linerast", "RASTERLAB_DISPLAY=window DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=", "",
                            "typed.txt"),
        1);
    EXPECT_TRUE(ReadFile(dir / "err.txt").starts_with("linerast: no display found - ")) << ReadFile(dir / "err.txt");
    // Not even the first prompt appears, so the run ended before the program's body began.
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");
}

TEST_F(Run, AnUnwritableTableEndsAfterItsDrawingKeepingTheFilesBefore) {
    fs::create_directory(dir / "result.txt");  // the second table cannot be created
    // No key follows the values: the run must end at the second table, before it waits for one.
    Linerast("0 0 8 2 5\n");
    EXPECT_EQ(code, 5);
    EXPECT_NE(out.find("Runtime error 5 at"), std::string::npos);
    EXPECT_NE(ReadFile(dir / "result1.txt").find("8  (7.500,2.250)  (8 , 2)\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "result2.txt"));
    pc::Image img;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/end.png").string(), img));
    EXPECT_EQ(img.index[size_t(238) * 640 + 327], 5);  // the step-by-step drawing is complete
    EXPECT_EQ(img.index[size_t(240) * 640 + 321], 5);
}

TEST_F(Run, AScriptThatRunsOutEndsWith124) {
    // The same script as in the test before, but now all tables can be written, so the run reaches
    // its wait for a key and finds the script used up.
    Linerast("0 0 8 2 5\n");
    EXPECT_EQ(code, 124);
    EXPECT_NE(err.find("nothing more"), std::string::npos);
}

TEST_F(Run, HelpAndArguments) {
    EXPECT_EQ(rasterlab::RunBuilt(dir, "linerast", "", "--help"), 0);
    // linerast's own help text does not name this setting, so finding it shows that the runner
    // adds the shared part.
    EXPECT_NE(ReadFile(dir / "out.txt").find("RASTERLAB_SNAPSHOTS"), std::string::npos);
    // 64 is the conventional exit code for wrong usage. An unexpected argument and an unknown
    // display setting both count as that.
    EXPECT_EQ(rasterlab::RunBuilt(dir, "linerast", "", "extra"), 64);
    EXPECT_EQ(rasterlab::RunBuilt(dir, "linerast", "RASTERLAB_DISPLAY=tv"), 64);
}

}  // namespace
