// scale2d run headless: the two questions, the figure for 20 seconds, the scaled figure in its
// place, the key then Enter, and replies that are no numbers.
#include <gtest/gtest.h>
#include <ostream>

#include "scale2d/program.h"
#include "testing/program_run.h"

namespace {

constexpr uint8_t Red = 4;

// DrawShown takes no arguments, so the figure to draw reaches it through this variable; Figure
// sets it before each drawing.
scale2d::Pentagon shown;
void DrawShown() { scale2d::DrawPentagon(shown); }

// The expected screen comes from the program's own DrawPentagon, so a comparison with it checks
// the points and that nothing else is left on the screen, but not which colour DrawPentagon picks.
pc::Image Figure(const scale2d::Pentagon& p) {
    shown = p;
    return ProgramRun::Drawn(&DrawShown);
}

// Index 0 is the colour ErasePentagon draws in, so an erased figure counts as blank while a single
// red pixel does not.
bool Blank(const pc::Image& img) {
    for (uint8_t p : img.index)
        if (p != 0) return false;
    return true;
}

using Scale2dProgram = ProgramRun;

// The last newline in the script is the Enter that both ends the polling loop and completes the
// closing ReadLn; its echo is the empty line at the end of the transcript.
TEST_F(Scale2dProgram, AsksForBothFactorsAtTheConsole) {
    EXPECT_EQ(Run(&scale2d::Program, "2\n1.5\n\n"), 0);
    // The first question ends in the Cyrillic Х, the second in the Latin Y.
    EXPECT_EQ(transcript.str(),
              "введите масштаб по \u0425\n2\n"
              "введите масштаб по Y\n1.5\n\n");
}

// The factors field holds both replies but stops before the second Enter, because the test presses
// and releases that key in separate steps.
struct FigureCase {
    const char* name;
    const char* factors;
    scale2d::Pentagon scaled;
};
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

// The second factor's Enter is given by the script.
const FigureCase FigureCases[] = {
    {"two_and_one_and_a_half", "2\n1.5", {{{{60, 225}, {60, 105}, {150, 15}, {240, 105}, {240, 225}}}}},
    {"halves", "0.5\n0.5", {{{{15, 75}, {15, 35}, {38, 5}, {60, 35}, {60, 75}}}}},
    {"one_lands_on_the_erased_figure", "1\n1", {{{{30, 150}, {30, 70}, {75, 10}, {120, 70}, {120, 150}}}}},
    {"written_with_an_exponent", "2E0\n  3e-1  rest", {{{{60, 45}, {60, 21}, {150, 3}, {240, 21}, {240, 45}}}}},
};

class Scale2dFigures : public ProgramRun, public testing::WithParamInterface<FigureCase> {};

TEST_P(Scale2dFigures, ShowTheFigureForTwentySecondsThenTheScaledOneAlone) {
    const FigureCase& c = GetParam();
    // The program's next look after the second factor's Enter is when the 20 s have passed:
    // the release of Enter waits for it, so the snap before the release shows the figure then.
    const std::string script = std::string(c.factors) + "{down Enter}{snap shape}{up Enter}{wait 1}{snap scaled}\n";
    EXPECT_EQ(Run(&scale2d::Program, script), 0);
    EXPECT_EQ(ProgramTime(), 20001u) << "20 s of program time, then a poll";
    EXPECT_EQ(Snapshot("shape").index, Figure(scale2d::Shape()).index);
    EXPECT_EQ(Snapshot("scaled").index, Figure(c.scaled).index);
}

INSTANTIATE_TEST_SUITE_P(Factors, Scale2dFigures, testing::ValuesIn(FigureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Factor -1 takes x from 30..120 to -30..-120, left of the screen; factor -0.5 takes y from
// 10..150 to -5..-75, above it. The other factor stays positive, so each axis is tested alone.
TEST_F(Scale2dProgram, ANegativeFactorMirrorsTheFigureOutOfSight) {
    EXPECT_EQ(Run(&scale2d::Program, "-1\n2\n{wait 20001}{snap scaled}\n"), 0);
    EXPECT_TRUE(Blank(Snapshot("scaled")));
    EXPECT_EQ(Run(&scale2d::Program, "1\n-0.5\n{wait 20001}{snap scaled}\n"), 0);
    EXPECT_TRUE(Blank(Snapshot("scaled")));
}

// Program ends in two stages: KeyPressed leaves the key unread, then ReadLn takes it as the start
// of a line. A script that runs out in either stage gives 124, and the notice tells which one it
// was: polling for a key or waiting for Enter.
TEST_F(Scale2dProgram, AKeyThenEnterEndsIt) {
    EXPECT_EQ(Run(&scale2d::Program, "2\n2\n"), 124) << "polls for the key";
    EXPECT_NE(notices.str().find("polls"), std::string::npos);
    EXPECT_EQ(Run(&scale2d::Program, "2\n2\nx"), 124) << "the key starts a line that waits for Enter";
    EXPECT_NE(notices.str().find("waits"), std::string::npos);
    EXPECT_EQ(Run(&scale2d::Program, "2\n2\nxy\n"), 0);
    // The second line's Enter is released when the 20 s have passed, and the wait counts from there.
    EXPECT_EQ(Run(&scale2d::Program, "2\n2\n{wait 10000}\n"), 0) << "Enter alone ends it at once";
    EXPECT_EQ(ProgramTime(), 30000u);
    // Program returns without calling pc::CloseGraph, so the mode is still the graphics one.
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Vga640x480x16) << "the graphics screen stays up";
}

struct BadReply {
    const char* name;
    const char* script;
};
void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }

// Text straight after the digits makes a reply invalid, as in "2x", whereas the figure cases
// accept "3e-1  rest", where blanks come between.
const BadReply BadReplies[] = {
    {"letters_for_x", "abc\n"},
    {"a_comma_for_x", "1,5\n"},
    {"letters_for_y", "2\nzz\n"},
    {"trailing_letters", "2x\n"},
};

class Scale2dBadNumbers : public ProgramRun, public testing::WithParamInterface<BadReply> {};

// Both questions come before StartGraphicsOrExit, so a bad reply to either one leaves the text
// mode in place.
TEST_P(Scale2dBadNumbers, EndItWithRunTimeError106BeforeTheGraphicsStart) {
    EXPECT_EQ(Run(&scale2d::Program, GetParam().script), 106);
    EXPECT_NE(transcript.str().find("Runtime error 106 at"), std::string::npos) << transcript.str();
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);
}

INSTANTIATE_TEST_SUITE_P(Replies, Scale2dBadNumbers, testing::ValuesIn(BadReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// The first product, 30 * 1e9 = 3e10, is already past the 32-bit limit of about 2.1e9.
// ScalePentagon runs only after the delay and the erasing, hence the 20 seconds.
TEST_F(Scale2dProgram, AProductBeyondThirtyTwoBitsEndsItWithRunTimeError207) {
    EXPECT_EQ(Run(&scale2d::Program, "1e9\n1\n"), 207);
    EXPECT_NE(transcript.str().find("Runtime error 207 at"), std::string::npos);
    EXPECT_EQ(ProgramTime(), 20000u) << "after the figure's 20 seconds";
}

// The false argument makes the graphics start-up fail. Both factors are still read first, and the
// exit comes before the delay, so no program time passes.
TEST_F(Scale2dProgram, EndsWithCodeOneWhenTheGraphicsCannotStart) {
    EXPECT_EQ(Run(&scale2d::Program, "2\n2\n\n", false), 1);
    EXPECT_EQ(ProgramTime(), 0u);
}

TEST_F(Scale2dProgram, RunsAsItsExecutable) {
    std::string out, err;
    EXPECT_EQ(RunExecutable("scale2d", "2\n1.5{down Enter}{snap shape}{up Enter}{wait 5000}{snap scaled}x\n", out, err),
              0)
        << err;
    EXPECT_EQ(out, "введите масштаб по \u0425\n2\nвведите масштаб по Y\n1.5\nx\n");
    EXPECT_EQ(Snapshot("shape").index, Figure(scale2d::Shape()).index);
    const pc::Image scaled = Snapshot("scaled");
    EXPECT_EQ(scaled.index, Figure({{{{60, 225}, {60, 105}, {150, 15}, {240, 105}, {240, 225}}}}).index);
    // The roof's top, (75, 10), scales to (150, 15), which is index 15 * 640 + 150 = 9750. Naming
    // the colour here checks what the comparison with Figure cannot.
    EXPECT_EQ(scaled.index[size_t(15 * 640 + 150)], Red);
    EXPECT_EQ(scaled.palette[Red].r, 0xAA);
}

}  // namespace
