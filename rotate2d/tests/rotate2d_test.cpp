// rotate2d run headless: the start with its centre mark, the hint, the steps a key lets pass,
// passes that start again, and all of it in program time.
#include <gtest/gtest.h>
#include <ostream>

#include "boundary/pc/text.h"
#include "rotate2d/program.h"
#include "testing/program_run.h"

namespace {

constexpr uint8_t Cyan = 3, Red = 4;

uint8_t At(const pc::Image& img, int x, int y) { return img.index[size_t(y * img.width + x)]; }

// The figure after the given steps of a pass, and how many steps the expected screen shows.
int stepsShown = 0;

rotate2d::Brick Turned(int steps) {
    rotate2d::Brick b;
    rotate2d::BuildScreenBrick(b);
    const rotate2d::Point c = rotate2d::RotationCentre();
    for (int i = 0; i < steps; ++i) rotate2d::TurnBrick(b, rotate2d::StepAngle(), c.x, c.y);
    return b;
}

// The screen of the animation: the hint and the figure after stepsShown steps.
void HintAndFigure() {
    pc::SetColor(Cyan);
    pc::OutTextXY(180, 450, pc::CP("Для выхода нажмите клавишу!!!"));
    rotate2d::DrawBrick(Turned(stepsShown));
}

pc::Image Animation(int steps) {
    stepsShown = steps;
    return ProgramRun::Drawn(&HintAndFigure);
}

void StartScreen() {
    rotate2d::DrawBrick(Turned(0));
    pc::PutPixel(266, 182, Red);
}

TEST(Rotate2dScreen, BuildsTheFigureAndItsCentreFromTheScreenSize) {
    pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr, true}));
    pc::StartGraphicsOrExit();
    rotate2d::Brick b;
    rotate2d::BuildScreenBrick(b);
    rotate2d::Brick expected;
    rotate2d::BuildBrick(213, 159, 53, 19, 159, 30, expected);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(rotate2d::RotationCentre(), (rotate2d::Point{266, 182}));
}

using Rotate2dProgram = ProgramRun;

TEST_F(Rotate2dProgram, ShowsTheFigureAndItsRedCentreForThirtySeconds) {
    EXPECT_EQ(Run(&rotate2d::Program, "{snap start}"), 124) << "polls after the first step";
    EXPECT_EQ(ProgramTime(), 32000u) << "30 s to the hint, 2 s for the first step";
    const pc::Image start = Snapshot("start");
    EXPECT_EQ(start.index, Drawn(&StartScreen).index) << "no hint yet";
    EXPECT_EQ(At(start, 266, 182), Red);
    EXPECT_EQ(At(start, 266, 181), Cyan) << "the mark sits on the front face's edge";
    EXPECT_EQ(Snapshot("end").index, Animation(1).index);
}

TEST_F(Rotate2dProgram, AKeyDuringTheFirstThirtySecondsEndsItAfterTheFirstStep) {
    EXPECT_EQ(Run(&rotate2d::Program, "{wait 100}x{snap after}"), 0);
    EXPECT_EQ(ProgramTime(), 32000u);
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25) << "the graphics device is closed";
    EXPECT_EQ(Snapshot("after").index, Animation(1).index) << "the red mark is gone";
}

struct KeyCase {
    const char* name;
    int keyAtMs;     // what the script waits before the key
    int stepsShown;  // of the pass the key ends
    uint64_t endMs;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Program time: 30 s, then 2 s per step and 1 ms for each poll that finds nothing; a pass's
// 31st step is not followed by the inner poll, only by the outer one.
const KeyCase KeyCases[] = {
    {"during_the_third_step", 35000, 3, 36002},     {"at_the_end_of_the_first_step", 32000, 1, 32000},
    {"just_after_the_first_step", 32001, 2, 34001}, {"at_the_last_step_of_the_pass", 92030, 31, 92030},
    {"in_the_second_pass", 95000, 2, 96032},
};

class Rotate2dKeys : public ProgramRun, public testing::WithParamInterface<KeyCase> {};

TEST_P(Rotate2dKeys, EndTheProgramAfterTheStepUnderWay) {
    const KeyCase& c = GetParam();
    const std::string script = "{wait " + std::to_string(c.keyAtMs) + "}{snap last}x";
    EXPECT_EQ(Run(&rotate2d::Program, script), 0);
    EXPECT_EQ(ProgramTime(), c.endMs);
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);
    EXPECT_EQ(Snapshot("last").index, Animation(c.stepsShown).index);
}

INSTANTIATE_TEST_SUITE_P(Keys, Rotate2dKeys, testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rotate2dProgram, EndsWithCodeOneWhenTheGraphicsCannotStart) {
    EXPECT_EQ(Run(&rotate2d::Program, "x", false), 1);
    EXPECT_EQ(ProgramTime(), 0u);
}

TEST_F(Rotate2dProgram, RunsAsItsExecutable) {
    std::string out, err;
    EXPECT_EQ(RunExecutable("rotate2d", "{snap start}{wait 40000}{snap turning}{Esc}", out, err), 0) << err;
    EXPECT_EQ(Snapshot("start").index, Drawn(&StartScreen).index);
    EXPECT_EQ(Snapshot("turning").index, Animation(5).index);
    const pc::Image end = Snapshot("end");
    EXPECT_EQ(end.width, 640);
    EXPECT_EQ(end.height, 400) << "back on the text screen";
}

}  // namespace
