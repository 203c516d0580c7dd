// The headless contract: the script language, looks, program time, snapshots, the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "boundary/console.h"
#include "boundary/frontends/headless.h"
#include "boundary/keyboard.h"
#include "boundary/machine.h"
#include "boundary/png.h"
#include "boundary/text.h"

namespace fs = std::filesystem;

namespace {

struct Headless : ::testing::Test {
    std::ostringstream transcript, notices;
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rasterlab-headless-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Start(const std::string& script) {
        pc::StartMachine(pc::MakeHeadless({script, dir.string(), &transcript, &notices, true}));
    }
};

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
    Start("{{}ж");
    EXPECT_EQ(pc::ReadKey(), '{');
    EXPECT_EQ(pc::ReadKey(), '}');
    EXPECT_EQ(pc::ReadKey(), uint8_t(pc::CP("ж")[0]));
}

TEST_F(Headless, LettersByNameAndEnterFromLineBreaks) {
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
    EXPECT_EQ(pc::TheFrontend().Now(), 110u);
}

TEST_F(Headless, FramesCountWindowCopies) {
    Start("{down Left}{frames 3}{up Left}");
    EXPECT_EQ(pc::KeyDown(0x4B), 1);
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(pc::KeyDown(0x4B), 1) << frame;
        pc::TheFrontend().Frame(pc::TheScreen());
    }
    EXPECT_EQ(pc::KeyDown(0x4B), 0);
}

TEST_F(Headless, AViewerWhoseScriptRanOutEnds) {
    Start("{down Esc}");
    EXPECT_EQ(pc::RunBody([] {
                  for (;;) {
                      pc::KeyDown(0x4B);
                      pc::TheFrontend().Frame(pc::TheScreen());
                      if (pc::KeyDown(0x01)) return;
                  }
              }),
              0);
    Start("{down Left}");
    EXPECT_EQ(pc::RunBody([] {
                  for (;;) {
                      pc::KeyDown(0x4B);
                      pc::TheFrontend().Frame(pc::TheScreen());
                  }
              }),
              124);
}

TEST_F(Headless, PollsWaitingOnFramesThatNeverComeGiveUp) {
    Start("{frames 2}x");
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
    EXPECT_EQ(pc::RunBody([] { pc::Write("bye"); }), 0);
    EXPECT_TRUE(fs::exists(dir / "last.png"));
    EXPECT_TRUE(fs::exists(dir / "end.png"));
}

TEST_F(Headless, AKeyWaitWithAnEmptyScriptEndsWith124AndSaysWhy) {
    Start("");
    EXPECT_EQ(pc::RunBody([] { pc::ReadKey(); }), 124);
    EXPECT_NE(notices.str().find("124"), std::string::npos);
}

}  // namespace
