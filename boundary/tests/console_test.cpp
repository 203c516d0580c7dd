// The console and keyboard as programs see them, driven by headless scripts.
#include "boundary/pc/console.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/keyboard.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/text.h"

namespace {

struct Console : ::testing::Test {
    std::ostringstream transcript, notices;
    // A test may call this more than once. The two streams belong to the fixture, so text from an
    // earlier script stays in them until the test clears it.
    void Start(const std::string& script) {
        pc::StartMachine(pc::MakeHeadless({script, "", &transcript, &notices, true}));
    }
    int ExitCodeOf(void (*body)()) { return pc::RunBody(body); }
};

TEST_F(Console, SeveralNumbersOnOneLineAnswerSeveralReads) {
    Start("0 0 8\n2 5\n");
    int32_t v[5];
    for (int32_t& x : v) ASSERT_TRUE(pc::ReadInt32(x));
    EXPECT_EQ((std::vector<int32_t>(v, v + 5)), (std::vector<int32_t>{0, 0, 8, 2, 5}));
    EXPECT_EQ(transcript.str(), "0 0 8\n2 5\n");
}

TEST_F(Console, TabsSeparateNumbersAndEchoAsBlanks) {
    Start("0\t0{Tab}8\t2\t5\n");
    int32_t v[5];
    for (int32_t& x : v) ASSERT_TRUE(pc::ReadInt32(x));
    EXPECT_EQ((std::vector<int32_t>(v, v + 5)), (std::vector<int32_t>{0, 0, 8, 2, 5}));
    EXPECT_EQ(transcript.str(), "0 0 8 2 5\n");
    EXPECT_EQ(pc::TextLines(pc::TheScreen())[0], "0 0 8 2 5");
}

// The Backspace takes away the second tab as one character. The program reads a real tab between a
// and b, while the echo shows a single blank for it.
TEST_F(Console, ATabIsOneCharacterOfTheLine) {
    Start("a\tb\t{Backspace}\n");
    std::string line;
    for (char ch = 0; pc::ReadChar(ch) && ch != '\r';) line += ch;
    EXPECT_EQ(line, "a\tb");
    EXPECT_EQ(transcript.str(), "a b\n");
}

// $10 is hexadecimal and reads as 16. -70000 would not fit in sixteen bits, and 2147483647 is the
// largest int32_t.
TEST_F(Console, NumbersReadAsThirtyTwoBitsWithSignAndHex) {
    Start("-70000 $10 +7 2147483647\n");
    int32_t a, b, c, d;
    ASSERT_TRUE(pc::ReadInt32(a) && pc::ReadInt32(b) && pc::ReadInt32(c) && pc::ReadInt32(d));
    EXPECT_EQ(a, -70000);
    EXPECT_EQ(b, 16);
    EXPECT_EQ(c, 7);
    EXPECT_EQ(d, 2147483647);
}

TEST_F(Console, ABadNumberEndsTheProgramWithError106) {
    Start("12x\n");
    EXPECT_EQ(ExitCodeOf([] {
                  int32_t v;
                  pc::ReadInt32(v);
              }),
              106);
    EXPECT_NE(transcript.str().find("Runtime error 106 at"), std::string::npos);
}

TEST_F(Console, APendingErrorSkipsInputUntilTaken) {
    // "abc 7": the failed read leaves its error pending, the discard is skipped, and the next
    // read takes 7 from the same line without waiting.
    Start("abc 7\n");
    // With checking on, the first bad number would end the program and there would be no result to
    // take.
    pc::SetIoChecking(false);
    int32_t v = 0;
    EXPECT_FALSE(pc::ReadInt32(v));
    pc::ReadLn();
    EXPECT_FALSE(pc::ReadInt32(v));
    // Two reads failed, but one result is held: the first call takes 106 and clears it, so the
    // second gives 0.
    EXPECT_EQ(pc::IOResult(), 106);
    EXPECT_EQ(pc::IOResult(), 0);
    EXPECT_TRUE(pc::ReadInt32(v));
    EXPECT_EQ(v, 7);
}

TEST_F(Console, AnEmptyLineReadsAsTheLineEndAndReadLnTakesIt) {
    // The Esc after the line shows whether ReadLn took too much or waited: ReadKey must still find
    // its 27.
    Start("\n{Esc}");
    char c = 0;
    ASSERT_TRUE(pc::ReadChar(c));
    EXPECT_EQ(c, '\r');
    pc::ReadLn();  // must not wait for another line
    EXPECT_EQ(pc::ReadKey(), 27);
}

TEST_F(Console, OnlyTheFirstCharacterCountsWhenTheRestIsDropped) {
    Start("12\n5\n");
    char c = 0;
    ASSERT_TRUE(pc::ReadChar(c));
    // Drops the 2 together with its line end, so the next ReadChar starts at the 5 of the second
    // line.
    pc::ReadLn();
    EXPECT_EQ(c, '1');
    ASSERT_TRUE(pc::ReadChar(c));
    EXPECT_EQ(c, '5');
}

TEST_F(Console, BackspaceEditsTheTypedLine) {
    Start("19{Backspace}2\n");
    int32_t v = 0;
    ASSERT_TRUE(pc::ReadInt32(v));
    EXPECT_EQ(v, 12);
    EXPECT_EQ(transcript.str(), "12\n");
    EXPECT_EQ(pc::TextLines(pc::TheScreen())[0], "12");
}

TEST_F(Console, ReadLnWithEmptyBufferWaitsForEnter) {
    Start("ab\n");
    pc::ReadLn();
    // The first ReadLn took the whole line. This one finds the script used up, and the run ends
    // with 124 instead of waiting forever.
    EXPECT_EQ(ExitCodeOf([] { pc::ReadLn(); }), 124);  // nothing more to give
    EXPECT_NE(notices.str().find("nothing more"), std::string::npos);
}

// An extended key reads as 0 and then its scan code: 0x4B for Left, 0x3B for F1. A plain key such
// as a comes in one part.
TEST_F(Console, ExtendedKeysComeInTwoParts) {
    Start("{Left}{F1}a");
    EXPECT_EQ(pc::ReadKey(), 0);
    EXPECT_TRUE(pc::KeyPressed());  // the second part waits
    EXPECT_EQ(pc::ReadKey(), 0x4B);
    EXPECT_EQ(pc::ReadKey(), 0);
    EXPECT_EQ(pc::ReadKey(), 0x3B);
    EXPECT_EQ(pc::ReadKey(), 'a');
}

TEST_F(Console, ASecondPartPendingAtALineIsTypedIntoIt) {
    Start("{Left}\n");
    EXPECT_EQ(pc::ReadKey(), 0);
    char c = 0;
    ASSERT_TRUE(pc::ReadChar(c));
    // The 0 of Left is already read, and its second part, 0x4B, is the character code of K.
    EXPECT_EQ(c, 'K');
}

TEST_F(Console, KeyPressedPollsPassProgramTimeUntilAKeyIsDue) {
    Start("{wait 250}x");
    int polls = 0;
    while (!pc::KeyPressed()) ++polls;
    // Each look that finds no key passes about one unit of program time, so a key due at 250 takes
    // about 250 looks. The bounds leave room for how the first and last look are counted.
    EXPECT_GE(pc::TheFrontend().Now(), 250u);
    EXPECT_LE(pc::TheFrontend().Now(), 252u);
    EXPECT_GE(polls, 249);
    EXPECT_EQ(pc::ReadKey(), 'x');
}

TEST_F(Console, DelayPassesProgramTimeAndAReadJumpsToTheNextEvent) {
    Start("a{wait 5000}b");
    EXPECT_EQ(pc::ReadKey(), 'a');
    pc::Delay(1000);
    EXPECT_EQ(pc::TheFrontend().Now(), 1000u);
    EXPECT_EQ(pc::ReadKey(), 'b');
    // The wait runs alongside the delay and is not added to it: 1000 of the 5000 had already
    // passed, so the clock ends at 5000 and not 6000.
    EXPECT_EQ(pc::TheFrontend().Now(), 5000u);
}

TEST_F(Console, TheKeyboardBufferHoldsFifteenKeystrokesAndDropsTheRest) {
    Start("abcdefghijklmnopqrst{wait 1000}u");
    for (int look = 0; look < 20; ++look) pc::KeyPressed();  // each look applies one more key, none is read
    std::string read;
    while (pc::KeystrokeWaiting()) read += char(pc::ReadKey());
    // Twenty letters, a to t, arrive unread. The first fifteen, a to o, are kept, and p to t are
    // lost.
    EXPECT_EQ(read, "abcdefghijklmno");
    EXPECT_EQ(pc::ReadKey(), 'u') << "an emptied buffer takes keys again";
}

TEST_F(Console, TheHookSeesEveryEventBeforeItsKeystrokeIsStored) {
    Start("x{Left}");
    // A lambda without captures can reach a static but not an ordinary local. It is zeroed by hand
    // because a static keeps its value when the test is repeated in one process.
    static int events;
    events = 0;
    pc::SetKeyHook([](const pc::KeyEvent&) {
        ++events;
        pc::FlushKeystrokes();
    });
    pc::WaitForKeyEvent();  // x is stored after the hook ran
    pc::WaitForKeyEvent();  // the Left press: the hook drops x, then Left is stored
    // The scan code is in the high byte and the character, 0 for an extended key, in the low one.
    EXPECT_EQ(pc::TakeKeystroke(), 0x4B00);
    EXPECT_FALSE(pc::KeystrokeWaiting());
    pc::WaitForKeyEvent();  // the release
    EXPECT_EQ(events, 3);
    pc::SetKeyHook(nullptr);
}

TEST_F(Console, WritesWrapScrollAndGoToTheTranscript) {
    Start("");
    // GotoXY counts from 1, while the rows of TextLines count from 0. The first letter fills the
    // last cell, and the next one wraps and scrolls the screen, so the first letter ends in row 23
    // and the rest in row 24. The transcript gets no line end for the wrap.
    pc::GotoXY(80, 25);
    pc::Write(pc::CP("яZ!"));
    EXPECT_EQ(pc::TextLines(pc::TheScreen())[23], std::string(79, ' ') + "я");
    EXPECT_EQ(pc::TextLines(pc::TheScreen())[24], "Z!");
    pc::WriteLn();
    pc::Write(pc::FormatInt(-12, 5));
    pc::Write(pc::FormatReal(-0.0625, 0, 3));
    EXPECT_EQ(transcript.str(), "яZ!\n  -12-0.063");
}

TEST_F(Console, TextColorSetsTheForegroundOnly) {
    Start("");
    pc::TextColor(15);
    pc::Write("W");
    EXPECT_EQ(pc::TheScreen().At(0, 0).attr, 0x0F);
    pc::TextColor(7);
    pc::Write("g");
    EXPECT_EQ(pc::TheScreen().At(1, 0).attr, 0x07);
}

TEST_F(Console, TextColorKeepsTheBackgroundAndTakesTheBlinkBitFromTheColour) {
    struct Case {
        uint8_t attr, colour, written;
    };
    // Bits 4 to 6 stay from the old attribute, and bits 0 to 3 and 7 come from the colour. So 0x47
    // with 0x8E gives 0x40 | 0x8E = 0xCE, and 0x9F with 2 gives 0x10 | 0x02 = 0x12.
    const Case cases[] = {
        {0x17, 15, 0x1F},    // white on blue stays on blue
        {0x70, 0, 0x70},     // black on grey
        {0x47, 0x8E, 0xCE},  // blinking yellow on red
        {0x9F, 2, 0x12},     // the blink went with the colour before
    };
    for (const Case& c : cases) {
        Start("");
        pc::TheMachine().console.attr = c.attr;
        pc::TextColor(c.colour);
        pc::Write("x");
        EXPECT_EQ(pc::TheScreen().At(0, 0).attr, c.written) << std::hex << int(c.attr) << " " << int(c.colour);
    }
}

TEST_F(Console, TheBellWritesNothingAndMovesNothing) {
    Start("");
    // The literal is split because b is a hexadecimal digit and would otherwise be taken into the
    // escape.
    pc::Write(
        "a\x07"
        "b\x07");
    EXPECT_EQ(pc::TextLines(pc::TheScreen())[0], "ab");
    EXPECT_EQ(pc::TheScreen().cursorColumn, 2);

    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
    pc::GotoXY(5, 3);
    const std::vector<uint8_t> before = pc::TheScreen().pixels;
    pc::Write("\x07");
    EXPECT_EQ(pc::TheScreen().pixels, before) << "on the graphics screen";
    EXPECT_EQ(pc::TheScreen().cursorColumn, 4);
    EXPECT_EQ(pc::TheScreen().cursorRow, 2);
}

TEST_F(Console, TheLineEditorTakes127CharactersAndDropsTheRest) {
    struct Case {
        std::string typed, line;
    };
    // In the second case the 127 a's fill the line, b and c are dropped, Backspace removes the
    // last a, and d takes its place.
    const Case cases[] = {
        {std::string(130, '7') + "\n", std::string(127, '7')},
        // Backspace makes room again for one.
        {std::string(127, 'a') + "bc{Backspace}d\n", std::string(126, 'a') + "d"},
    };
    for (const Case& c : cases) {
        Start(c.typed);
        std::string line;
        for (char ch = 0; pc::ReadChar(ch) && ch != '\r';) line += ch;
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(transcript.str(), c.line + "\n");
        const auto rows = pc::TextLines(pc::TheScreen());
        // The echo of 127 characters covers two rows of the screen, 80 in the first and 47 in the
        // second.
        EXPECT_EQ(rows[0] + rows[1], c.line) << "the echo";
        transcript.str("");
    }
}

}  // namespace
