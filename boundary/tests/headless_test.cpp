// The headless contract: the script language, looks, program time, snapshots, the end.
#include "boundary/frontends/headless.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <vector>

#include "boundary/formats/png.h"
#include "boundary/pc/console.h"
#include "boundary/pc/keyboard.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/text.h"
#include "boundary/pc/vga.h"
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
    EXPECT_TRUE(fs::exists(dir / "s.png"));  // due at 100, taken at the Delay's end at 110
    EXPECT_EQ(pc::ReadKey(), 'b');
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
    EXPECT_EQ(pc::RunBody([] {
                  while (!pc::KeyPressed()) {}
              }),
              124);
}

TEST_F(Headless, APollWithAKeyWaitingIsALookThatNeverEndsTheRun) {
    Start("x{snap s}");
    EXPECT_TRUE(pc::KeyPressed());  // applies x
    EXPECT_FALSE(fs::exists(dir / "s.png"));
    EXPECT_TRUE(pc::KeyPressed());  // the next look takes the snap
    EXPECT_TRUE(fs::exists(dir / "s.png"));
    EXPECT_TRUE(pc::KeyPressed());  // the script is used up, but a key waits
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
        {"{wait 86000000}a\n{frames 28001}",
         "line 2: the waits and frames add up to more than 24 hours of program time"},
        {"{wait 99999999999999}", "line 1: the waits and frames add up to more than 24 hours of program time"},
        {"x\n{frames 000000000000000000006048001}",
         "line 2: the waits and frames add up to more than 24 hours of program time"},
    };
    for (const auto& b : bad) {
        try {
            pc::MakeHeadless({b.script, "", nullptr, nullptr, true});
            ADD_FAILURE() << b.script;
        } catch (const pc::ScriptError& e) {
            EXPECT_EQ(e.message, b.message);
        }
    }
    // A day is allowed, in milliseconds, in frames of 1/70 s, or in both.
    for (const char* day :
         {"{wait 86400000}", "{frames 6048000}", "{wait 86000000}a\n{frames 28000}", "{wait 0086400000}"})
        EXPECT_NO_THROW(pc::MakeHeadless({day, "", nullptr, nullptr, true})) << day;
}

// A key event as a timeline shows it: a typed character as itself, a press or release of a key
// with + or - and its name.
std::string Named(const pc::KeyEvent& e) {
    if (e.scan == 0) return std::string(1, char(e.keystroke & 0xFF));
    const std::string name = e.scan == 0x1C ? "Enter" : e.scan == 0x4B ? "Left" : "key" + std::to_string(e.scan);
    return (e.down ? "+" : "-") + name;
}

std::vector<std::string>* timeline = nullptr;
int step = 0;

// What a script gives a program that looks at the keyboard once a step, a poll that passes a
// millisecond or a frame of the viewer: each key event and snap, with the step it came at.
std::string Timeline(const std::string& script, bool viewer) {
    std::vector<std::string> seen;
    timeline = &seen;
    step = 0;
    pc::HeadlessOptions options{script, "", nullptr, nullptr, true};
    options.snapped = [](const std::string& name, const pc::Screen&) {
        timeline->push_back(name + "@" + std::to_string(step));
    };
    try {
        pc::StartMachine(pc::MakeHeadless(std::move(options)));
    } catch (const pc::ScriptError& e) {
        return e.message;
    }
    pc::Frontend& frontend = pc::TheFrontend();
    try {
        for (; step < 100000; ++step) {
            const auto event = frontend.LookAtKeyboard(viewer ? pc::Look::KeyState : pc::Look::Poll, pc::TheScreen());
            if (event) seen.push_back(Named(*event) + "@" + std::to_string(step));
            if (viewer) frontend.Frame(pc::TheScreen());
            else frontend.PassTime(1, pc::TheScreen());
        }
    } catch (const pc::ProgramExit&) {  // the script is used up
    }
    std::string all;
    for (const std::string& s : seen) all += (all.empty() ? "" : " ") + s;
    return all;
}

TEST_F(Headless, WaitsAndFramesCountFromTheMarkAndLineBreaksAreEnter) {
    const struct {
        const char* script;
        bool viewer;  // steps are frames, else milliseconds of polls
        const char* timeline;
    } rows[] = {
        {"ab", false, "a@0 b@1"},
        // A line break is Enter pressed and released, one event a look.
        {"a\nb\r\n", false, "a@0 +Enter@1 -Enter@2 b@3 +Enter@4 -Enter@5"},
        {"\xEF\xBB\xBF"
         "a\n",
         false, "a@0 +Enter@1 -Enter@2"},
        // The mark: the look that applied the key before, or the moment the wait before fell due.
        {"{wait 10}{wait 10}x", false, "x@20"},
        {"a{wait 10}{snap s}{wait 5}b", false, "a@0 s@10 b@15"},
        {"a{wait 10}b{wait 10}c", false, "a@0 b@10 c@20"},
        {"{frames 10}{snap a}{frames 10}{snap b}", true, "a@10 b@20"},
        {"{down Left}{frames 3}{up Left}{frames 2}x", true, "+Left@0 -Left@3 x@5"},
        // 2 frames, then 100 ms from the second frame: the first look at or after 128.6 ms.
        {"{frames 2}{wait 100}x", true, "x@9"},
    };
    for (const auto& row : rows) EXPECT_EQ(Timeline(row.script, row.viewer), row.timeline) << row.script;
}

TEST_F(Headless, ALineBreakHoldsEnterDownForALook) {
    Start("\n");
    KeepHeldKeys();
    EXPECT_EQ(KeyDown(0x1C), 1);
    EXPECT_EQ(KeyDown(0x1C), 0);
    EXPECT_EQ(pc::ReadKey(), 13);
}

struct Shade3dRun : ProgramRun {};

// The viewer's help screen reads the held Enter key: a line break holds it down for a look.
TEST_F(Shade3dRun, ALineBreakLeavesTheHelpScreen) {
    std::ofstream(dir / "keys.txt") << "\n{down Esc}";
    EXPECT_EQ(rasterlab::RunBuilt(dir, "shade3d", "RASTERLAB_INPUT=keys.txt"), 0) << ReadFile(dir / "err.txt");
}

TEST_F(Headless, AGraphicsEndLeavesNoTextOfAnEarlierRunBesideIt) {
    std::ofstream(dir / "end.txt") << "an earlier run's text screen\n";
    Start("");
    EXPECT_EQ(pc::RunBody([] { pc::StartGraphicsOrExit(); }), 0);
    EXPECT_TRUE(fs::exists(dir / "end.png"));
    EXPECT_FALSE(fs::exists(dir / "end.txt"));
}

TEST_F(Headless, ATranscriptThatCannotBeWrittenIsSaidOnceAndTheRunGoesOnToEndWith74) {
    std::ostream broken(nullptr);  // every write fails
    pc::StartMachine(pc::MakeHeadless({"x", dir.string(), &broken, &notices, true}));
    static bool ended;
    ended = false;
    EXPECT_EQ(pc::RunBody([] {
                  pc::Write("first");
                  pc::ReadKey();
                  pc::Write("second");
                  ended = true;
              }),
              pc::LostTranscriptExit);
    EXPECT_TRUE(ended);
    EXPECT_EQ(notices.str(),
              "headless: cannot write the transcript on standard output; the run goes on and ends "
              "with exit code 74\n");
    EXPECT_TRUE(fs::exists(dir / "end.txt"));
}

TEST_F(Headless, SnapsWithoutASnapshotFolderAreWarnedOfOnce) {
    pc::StartMachine(pc::MakeHeadless({"{snap a}x{snap b}", "", &transcript, &notices, true}));
    EXPECT_EQ(notices.str(),
              "headless: RASTERLAB_SNAPSHOTS is not set, so the script's {snap NAME} pictures are not saved\n");
    pc::StartMachine(pc::MakeHeadless({"x", "", &transcript, &notices, true}));
    const std::string both = notices.str();
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 1);  // not for a script without snaps
}

TEST_F(Headless, EachSnapIsHandedOnAsItIsTaken) {
    static std::vector<std::string> taken;  // with the first line of the screen then
    taken.clear();
    pc::HeadlessOptions options{"x{snap a}y{snap last}", "", &transcript, &notices, true};
    options.snapped = [](const std::string& name, const pc::Screen& s) {
        taken.push_back(name + ":" + pc::TextLines(s)[0]);
    };
    pc::StartMachine(pc::MakeHeadless(std::move(options)));
    EXPECT_EQ(pc::RunBody([] {
                  pc::ReadKey();
                  pc::Write("1");
                  pc::ReadKey();
                  pc::Write("2");
              }),
              0);
    EXPECT_EQ(taken, (std::vector<std::string>{"a:1", "last:12"}));  // the one left over at the end too
    EXPECT_EQ(notices.str(), "");                                    // they are not lost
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
    EXPECT_TRUE(pc::KeyPressed());  // applies a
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
