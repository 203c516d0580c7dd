// The template frontend runs a program to its first wait for a key: what it wrote, the time it
// let pass and the pixels it drew are there, and the run ends as one without keys does.
#include <gtest/gtest.h>
#include <sstream>

#include "boundary/frontends/template.h"
#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/runtime.h"

namespace {

// At file scope because the frontend is handed these streams and is still in place after
// RunOnTemplate returns, as the clock test shows. The tests also read them afterwards.
std::ostringstream transcript, notices;

// Runs body on a new machine and gives back its exit code. The streams are shared by all the
// tests, so they are emptied first, or the text of the run before would be compared too.
int RunOnTemplate(void (*body)()) {
    transcript.str("");
    notices.str("");
    pc::StartMachine(pc::MakeTemplate(transcript, notices));
    return pc::RunBody(body);
}

struct Case {
    const char* name;
    // A plain function pointer, so a case's lambda can capture nothing; what it does shows only
    // through the exit code, the streams, the screen and the clock.
    void (*body)();
    int exitCode;
    const char* transcript;
    const char* notices;
};

// The names become test names as they stand, so they must be distinct and hold no spaces. The last
// case writes the code page 866 bytes 8F E0 A8 and expects the same three letters as UTF-8 in the
// transcript.
const Case Cases[] = {
    {"Ends", [] { pc::WriteLn("done"); }, 0, "done\n", ""},
    {"Halts", [] { pc::Halt(3); }, 3, "", ""},
    {"WaitsForAKey",
     [] {
         // Text written before the wait must be in the transcript, though no line end follows it.
         pc::Write("Press a key");
         pc::ReadKey();
         pc::Write("never");
     },
     pc::NoKeysExit, "Press a key", "template: no keys come while the program waits for a key (exit code 124)\n"},
    {"PollsForAKey",
     [] {
         // The body has no way out of this loop by itself: the run ends only because the frontend
         // ends it from within the polling.
         while (!pc::KeyPressed()) {}
     },
     pc::NoKeysExit, "", "template: no keys come while the program polls for a key (exit code 124)\n"},
    {"TypesInCodePage866", [] { pc::Write("\x8f\xe0\xa8"); }, 0, "При", ""},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TemplateRun : public testing::TestWithParam<Case> {};

TEST_P(TemplateRun, EndsAsItShould) {
    const Case& c = GetParam();
    EXPECT_EQ(RunOnTemplate(c.body), c.exitCode);
    EXPECT_EQ(transcript.str(), c.transcript);
    EXPECT_EQ(notices.str(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(Bodies, TemplateRun, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

TEST(Template, TimePassesAsTheProgramMakesItPass) {
    EXPECT_EQ(RunOnTemplate([] {
                  pc::Delay(250);
                  pc::Delay(30);
              }),
              0);
    // Exactly 250 + 30: real time spent running the body adds nothing. The frontend can still be
    // asked after the body has ended.
    EXPECT_EQ(pc::TheFrontend().Now(), 280u);
}

TEST(Template, DrawsOnAGraphicsScreen) {
    EXPECT_EQ(RunOnTemplate([] {
                  int16_t driver = 9, mode = 2;
                  pc::InitGraph(driver, mode, "");
                  pc::PutPixel(10, 20, 14);
                  pc::ReadKey();
              }),
              pc::NoKeysExit);
    // The wait for a key ended the run, yet the screen still holds what was drawn before it.
    EXPECT_EQ(pc::TheScreen().Pixel(10, 20), 14);
    EXPECT_EQ(notices.str(), "template: no keys come while the program waits for a key (exit code 124)\n");
}

}  // namespace
