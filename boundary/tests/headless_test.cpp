// The headless contract: the script language, looks, program time, snapshots, the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "boundary/console.h"
#include "boundary/frontends/headless.h"
#include "boundary/keyboard.h"
#include "boundary/machine.h"
#include "boundary/png.h"
#include "boundary/text.h"
#include "boundary/vga.h"
#include "testing/program_run.h"

namespace {

// The streams are passed by address, so they live in the fixture: a test reads them after RunBody,
// long after Start has returned.
struct Headless : InTempFolder {
    std::ostringstream transcript, notices;
    void Start(const std::string& script) {
        pc::StartMachine(pc::MakeHeadless({script, dir.string(), &transcript, &notices, true}));
    }
};

// The held keys as the viewer keeps them: a table its keyboard intercept writes, and a read of
// an entry that is a look at the keyboard.
uint8_t held[128];
// Call this after Start, since a fresh machine drops the hook of the run before. The table
// outlives a test, so it is cleared each time.
void KeepHeldKeys() {
    std::fill(std::begin(held), std::end(held), 0);
    pc::SetKeyHook([](const pc::KeyEvent& e) { held[e.scan & 0x7F] = e.down ? 1 : 0; });
}
// The look comes before the read: it lets the script apply what is due, the hook writes the table,
// and the same call already returns the new state.
uint8_t KeyDown(uint8_t scan) {
    pc::TakeKeyboardInterrupt();
    return held[scan];
}

TEST_F(Headless, ScriptsThatCannotBeReadAreRefusedWithTheirLine) {
    for (const char* bad : {"{Foo}", "ab\n{wait x}", "{snap ../x}", "{down}", "abc{", "{frames}"}) {
        try {
            pc::MakeHeadless({bad, "", nullptr, nullptr, true});
            ADD_FAILURE() << bad;
        } catch (const pc::ScriptError& e) {
            EXPECT_NE(e.message.find("line "), std::string::npos) << bad;
        }
    }
}

TEST_F(Headless, BracesAndCyrillicAreTyped) {
    // A doubled opening brace types one, and a closing brace outside a name types itself. ж takes
    // two bytes in UTF-8 but arrives as a single keystroke.
    Start("{{}ж");
    EXPECT_EQ(pc::ReadKey(), '{');
    EXPECT_EQ(pc::ReadKey(), '}');
    EXPECT_EQ(pc::ReadKey(), uint8_t(pc::CP("ж")[0]));
}

TEST_F(Headless, LettersByNameAndEnterFromLineBreaks) {
    // A letter key given by name types the small letter. CR LF is one Enter and the lone LF
    // another, so 13 comes twice, not three times.
    Start("{A}{Z}\r\n\n");
    EXPECT_EQ(pc::ReadKey(), 'a');
    EXPECT_EQ(pc::ReadKey(), 'z');
    EXPECT_EQ(pc::ReadKey(), 13);
    EXPECT_EQ(pc::ReadKey(), 13);
}

TEST_F(Headless, ASnapIsTakenAtTheLookAfterItsEvent) {
    // The key is applied at the first look; the program then changes the screen; the snap
    // comes at the next look and shows the change.
    Start("x{snap after}y");
    EXPECT_EQ(pc::ReadKey(), 'x');
    EXPECT_FALSE(fs::exists(dir / "after.png"));
    pc::Write("seen");
    EXPECT_EQ(pc::ReadKey(), 'y');
    ASSERT_TRUE(fs::exists(dir / "after.png"));
    std::ifstream txt(dir / "after.txt");
    std::string first;
    std::getline(txt, first);
    EXPECT_EQ(first, "seen");
    pc::Image img;
    ASSERT_TRUE(pc::ReadPng((dir / "after.png").string(), img));
    // 80 columns of 8 pixels by 25 rows of 16.
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 400);
}

TEST_F(Headless, WaitsCountFromTheLookThatAppliedTheLastEvent) {
    Start("a{wait 100}{snap s}b");
    EXPECT_EQ(pc::ReadKey(), 'a');
    pc::Delay(30);
    EXPECT_FALSE(fs::exists(dir / "s.png"));
    pc::Delay(80);
    EXPECT_TRUE(fs::exists(dir / "s.png"));   // due at 100, taken at the Delay's end at 110
    EXPECT_EQ(pc::ReadKey(), 'b');
    // 30 + 80: reading the keys adds no program time.
    EXPECT_EQ(pc::TheFrontend().Now(), 110u);
}

TEST_F(Headless, FramesCountWindowCopies) {
    Start("{down Left}{frames 3}{up Left}");
    KeepHeldKeys();
    EXPECT_EQ(KeyDown(0x4B), 1);
    // The key stays down through the looks before each of the three frames, so looks alone do not
    // count. After the third Frame the next look applies the release.
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(KeyDown(0x4B), 1) << frame;
        pc::TheFrontend().Frame(pc::TheScreen());
    }
    EXPECT_EQ(KeyDown(0x4B), 0);
}

TEST_F(Headless, AViewerWhoseScriptRanOutEnds) {
    Start("{down Esc}");
    KeepHeldKeys();
    EXPECT_EQ(pc::RunBody([] {
                  for (;;) {
                      // This look at Left is what applies the Esc press, so the later read of 0x01
                      // finds it and the body returns by itself.
                      KeyDown(0x4B);
                      pc::TheFrontend().Frame(pc::TheScreen());
                      if (KeyDown(0x01)) return;
                  }
              }),
              0);
    Start("{down Left}");
    KeepHeldKeys();
    // This loop has no exit of its own, so RunBody returns only because the front end ends the run
    // once the script is used up.
    EXPECT_EQ(pc::RunBody([] {
                  for (;;) {
                      KeyDown(0x4B);
                      pc::TheFrontend().Frame(pc::TheScreen());
                  }
              }),
              124);
}

TEST_F(Headless, PollsWaitingOnFramesThatNeverComeGiveUp) {
    Start("{frames 2}x");
    // The body never calls Frame, so the count of 2 is never reached and x is never typed. Without
    // a limit on such polls the test would hang.
    EXPECT_EQ(pc::RunBody([] { while (!pc::KeyPressed()) {} }), 124);
}

TEST_F(Headless, APollWithAKeyWaitingIsALookThatNeverEndsTheRun) {
    Start("x{snap s}");
    EXPECT_TRUE(pc::KeyPressed());   // applies x
    EXPECT_FALSE(fs::exists(dir / "s.png"));
    EXPECT_TRUE(pc::KeyPressed());   // the next look takes the snap
    EXPECT_TRUE(fs::exists(dir / "s.png"));
    EXPECT_TRUE(pc::KeyPressed());   // the script is used up, but a key waits
    EXPECT_EQ(pc::ReadKey(), 'x');
}

TEST_F(Headless, TheEndLeavesEndPngAndTheSnapsStillInTheScript) {
    Start("{snap last}");
    // Writing is not a look, so the snap is still pending when the body returns, and the end takes
    // it.
    EXPECT_EQ(pc::RunBody([] { pc::Write("bye"); }), 0);
    EXPECT_TRUE(fs::exists(dir / "last.png"));
    EXPECT_TRUE(fs::exists(dir / "end.png"));
}

TEST_F(Headless, AKeyWaitWithAnEmptyScriptEndsWith124AndSaysWhy) {
    Start("");
    EXPECT_EQ(pc::RunBody([] { pc::ReadKey(); }), 124);
    EXPECT_NE(notices.str().find("124"), std::string::npos);
}

TEST_F(Headless, ScriptsAreRefusedWithWhatIsWrong) {
    const struct {
        const char* script;
        const char* message;
    } bad[] = {
        {"{snap}", "line 1: {snap} needs a name, as in {snap NAME}"},
        {"x{snap }", "line 1: {snap} needs a name, as in {snap NAME}"},
        {"{wait}", "line 1: {wait} needs a number of milliseconds, as in {wait MS}"},
        {"{down}", "line 1: {down} needs a key name, as in {down NAME}"},
        {"a\n\xFF\xFE", "line 2: a byte that is not UTF-8: \\xFF"},
        {"\xE2\x82\xAC", "line 1: a character outside code page 866: \xE2\x82\xAC"},
        {"{Ent\ner}", "line 1: unknown key {Ent\\x0Aer}"},
        // Lines end with LF or CR LF, and each is one line.
        {"a\r\nb\r\n{Foo}", "line 3: unknown key {Foo}"},
        {"\n\n\n{wait x}", "line 4: {wait} needs a whole number, not 'x'"},
        {"{wait 5}\r\n{snap a}\n{up}", "line 3: {up} needs a key name, as in {up NAME}"},
        {"{wait 86400001}", "line 1: the waits and frames add up to more than 24 hours of program time"},
        {"{frames 6048001}", "line 1: the waits and frames add up to more than 24 hours of program time"},
        {"{wait 86000000}a\n{frames 28000}", "line 2: the waits and frames add up to more than 24 hours of program time"},
    };
    for (const auto& b : bad) {
        try {
            pc::MakeHeadless({b.script, "", nullptr, nullptr, true});
            ADD_FAILURE() << b.script;
        } catch (const pc::ScriptError& e) {
            EXPECT_EQ(e.message, b.message);
        }
    }
    // 24 * 60 * 60 * 1000 = 86400000 is the limit itself; the table above refuses one millisecond
    // more.
    EXPECT_NO_THROW(pc::MakeHeadless({"{wait 86400000}", "", nullptr, nullptr, true}));   // a day is allowed
}

TEST_F(Headless, SnapsWithoutASnapshotFolderAreWarnedOfOnce) {
    pc::StartMachine(pc::MakeHeadless({"{snap a}x{snap b}", "", &transcript, &notices, true}));
    EXPECT_EQ(notices.str(), "headless: RASTERLAB_SNAPSHOTS is not set, so the script's {snap NAME} pictures are not saved\n");
    pc::StartMachine(pc::MakeHeadless({"x", "", &transcript, &notices, true}));
    const std::string both = notices.str();
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 1);   // not for a script without snaps
}

TEST_F(Headless, EachSnapIsHandedOnAsItIsTaken) {
    // Static, so that the lambda below reaches it with nothing captured; cleared, since a repeated
    // test would find it filled.
    static std::vector<std::string> taken;   // with the first line of the screen then
    taken.clear();
    pc::HeadlessOptions options{"x{snap a}y{snap last}", "", &transcript, &notices, true};
    options.snapped = [](const std::string& name, const pc::Screen& s) {
        taken.push_back(name + ":" + pc::TextLines(s)[0]);
    };
    pc::StartMachine(pc::MakeHeadless(std::move(options)));
    EXPECT_EQ(pc::RunBody([] {
                  // This read applies x, and the next one takes snap a with 1 on the screen. No
                  // look follows the 2, so last waits for the end and shows 12.
                  pc::ReadKey();
                  pc::Write("1");
                  pc::ReadKey();
                  pc::Write("2");
              }),
              0);
    EXPECT_EQ(taken, (std::vector<std::string>{"a:1", "last:12"}));   // the one left over at the end too
    EXPECT_EQ(notices.str(), "");   // they are not lost
}

TEST_F(Headless, ASnapshotThatCannotBeWrittenMakesTheEnd64) {
    // A folder already standing at the picture's path makes the write fail. The run still goes on
    // to its end and saves end.png; the failure shows in the exit code and the notices.
    fs::create_directories(dir / "s.png");
    Start("{snap s}x");
    EXPECT_EQ(pc::RunBody([] {
                  pc::ReadKey();
                  pc::Write("done");
              }),
              64);
    EXPECT_EQ(transcript.str(), "done");
    EXPECT_NE(notices.str().find("s.png"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "end.png"));
}

std::string FirstLineOf(const fs::path& txt) {
    std::ifstream in(txt);
    std::string first;
    std::getline(in, first);
    return first;
}

// A read that finds its key already there still looks: what is due then is taken then.
TEST_F(Headless, ReadingTheSecondPartOfAKeyIsALook) {
    Start("{down F4}{snap s}{up F4}");
    EXPECT_EQ(pc::ReadKey(), 0);
    // Written between the two reads of one key: a snap taken at the first would have an empty
    // first line.
    pc::Write("drawn");
    EXPECT_EQ(pc::ReadKey(), 0x3E);
    EXPECT_EQ(FirstLineOf(dir / "s.txt"), "drawn");
}

TEST_F(Headless, ReadingAKeystrokeThatWaitsIsALook) {
    Start("a{snap s}b");
    EXPECT_TRUE(pc::KeyPressed());   // applies a
    pc::Write("drawn");
    EXPECT_EQ(pc::ReadKey(), 'a');
    EXPECT_EQ(FirstLineOf(dir / "s.txt"), "drawn");
    EXPECT_EQ(pc::ReadKey(), 'b');
}

TEST_F(Headless, KeyPressedWithASecondPartToComeIsALook) {
    Start("{down Left}{snap s}");
    EXPECT_EQ(pc::ReadKey(), 0);
    pc::Write("drawn");
    EXPECT_TRUE(pc::KeyPressed());
    EXPECT_EQ(FirstLineOf(dir / "s.txt"), "drawn");
    EXPECT_EQ(pc::ReadKey(), 0x4B);
}

struct HorizonRun : ProgramRun {};

// horizon waits for a key after each of its seven surfaces; F4 ends two of the waits.
TEST_F(HorizonRun, ASnapAfterTheFirstPartOfAKeyShowsTheSurfaceItsSecondPartEnds) {
    // One press of F4 gives two bytes, 0 and 0x3E, and each ends a wait. Enter and two dots end
    // surfaces 1 to 3, the 0 ends 4, the 0x3E ends 5, the spaces end 6 and 7, so t5 must show
    // surface 5.
    std::ofstream(dir / "keys.txt") << "{snap t1}{Enter}{snap t2}.{snap t3}.{snap t4}{down F4}{snap t5}{up F4}"
                                       "{snap t6}{Space}{snap t7}{Space}";
    // Plain keys as the yardstick: four dots end four surfaces, so this snap shows the fifth.
    std::ofstream(dir / "dots.txt") << "....{snap five}...";
    EXPECT_EQ(rasterlab::RunBuilt(dir, "horizon", "RASTERLAB_INPUT=keys.txt RASTERLAB_SNAPSHOTS=snaps"), 0);
    EXPECT_EQ(rasterlab::RunBuilt(dir, "horizon", "RASTERLAB_INPUT=dots.txt RASTERLAB_SNAPSHOTS=snaps"), 0);
    const pc::Image five = Snapshot("five");
    EXPECT_EQ(Snapshot("t5").index, five.index);
    EXPECT_NE(Snapshot("t6").index, five.index);
}

}  // namespace
