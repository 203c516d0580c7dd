/*
 * Drives the viewer on a fake display at two levels and checks the light, the solid, the screen
 * and the keyboard afterwards. The Frames tests fill a key table by hand and call RunFrame, so
 * state and pixels can be compared after a known number of frames. The ProgramRun tests queue key
 * events, run Program to its end and look at such results as the exit code, the frames shown and
 * the keystrokes left behind. Both start from StartFakeMachine, whose display replaces the one
 * before it, so a frame needed later must be copied first.
 */
#include <gtest/gtest.h>

#include "boundary/pc/keyboard.h"
#include "boundary/pc/text.h"
#include "boundary/pc/vga.h"
#include "shade3d/program.h"
#include "shade3d/tests/fake_display.h"

namespace shade3d {
namespace {

namespace scan = pc::scan;
using testing_support::FakeDisplay;
using testing_support::Press;
using testing_support::Release;
using testing_support::StartFakeMachine;

// Frames run with keys held in the table, as the loop runs them.
struct Frames : testing::Test {
    FakeDisplay& display = StartFakeMachine();
    Viewer viewer;
    KeyTable keyDown{};
    std::unique_ptr<FrameBuffer> fb = std::make_unique<FrameBuffer>();

    // RunFrame is called here without Program, so the test itself sets the graphics mode, 320 by
    // 200 in 256 colours.
    void SetUp() override { pc::SetVideoMode(0x13); }
    // Adds to the keys already held and lets none go: a test that wants other keys clears keyDown
    // first.
    void Run(int frames, std::initializer_list<uint8_t> held) {
        for (uint8_t key : held) keyDown[key] = 1;
        for (int i = 0; i < frames; ++i) RunFrame(viewer, keyDown, *fb);
    }
};

// The keys held through all the frames, and where the light and the solid stand afterwards,
// counted from the light at (-30, -30) and distance 0.
struct KeyCase {
    std::vector<uint8_t> held;
    int frames;
    int16_t lightX, lightY, distance;
};

// Frames is already a testing::Test, so only the parameter interface is mixed in; TestWithParam
// would bring a second Test base.
class KeyTableLimits : public Frames, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableLimits, MovesOneStepAFrameUpToItsLimit) {
    const KeyCase& c = GetParam();
    // The keys come as a vector, which Run's initializer_list cannot take, so its two loops are
    // repeated here.
    for (uint8_t key : c.held) keyDown[key] = 1;
    for (int i = 0; i < c.frames; ++i) RunFrame(viewer, keyDown, *fb);
    EXPECT_EQ(viewer.light.x, c.lightX);
    EXPECT_EQ(viewer.light.y, c.lightY);
    EXPECT_EQ(viewer.solid.distance, c.distance);
    // The direction has to follow the light to its new place.
    EXPECT_EQ(viewer.lightDirection, AimLight(viewer.light));
    EXPECT_EQ(display.frames, c.frames);
}

// Del takes x from -30 to -59 in 29 frames and to its limit -60 in 30; after 45 it is still there.
// A with Z, or PgDn with Del, cancel out, while Home with Del moves both axes: 5 frames give (-35,
// -35).
INSTANTIATE_TEST_SUITE_P(Keys, KeyTableLimits,
                         testing::Values(KeyCase{{scan::Del}, 29, -59, -30, 0}, KeyCase{{scan::Del}, 30, -60, -30, 0},
                                         KeyCase{{scan::Del}, 45, -60, -30, 0}, KeyCase{{scan::PgDn}, 90, 60, -30, 0},
                                         KeyCase{{scan::PgDn}, 95, 60, -30, 0}, KeyCase{{scan::Home}, 20, -30, -50, 0},
                                         KeyCase{{scan::Home}, 25, -30, -50, 0}, KeyCase{{scan::End}, 79, -30, 49, 0},
                                         KeyCase{{scan::End}, 80, -30, 50, 0}, KeyCase{{scan::End}, 90, -30, 50, 0},
                                         KeyCase{{scan::A}, 299, -30, -30, 299}, KeyCase{{scan::A}, 300, -30, -30, 300},
                                         KeyCase{{scan::A}, 310, -30, -30, 300}, KeyCase{{scan::Z}, 50, -30, -30, -50},
                                         KeyCase{{scan::Z}, 60, -30, -30, -50},
                                         KeyCase{{scan::A, scan::Z}, 20, -30, -30, 0},
                                         KeyCase{{scan::Home, scan::Del}, 5, -35, -35, 0},
                                         KeyCase{{scan::PgDn, scan::Del}, 7, -30, -30, 0},
                                         KeyCase{{scan::Up, scan::Esc, scan::Enter}, 10, -30, -30, 0}));

TEST_F(Frames, AtTheNearLimitZAndAActTogether) {
    // Z stays held through the second Run. The result shows the order of the two keys: with Z
    // tested first, Z would be stopped at -50 and A would end the frame at -49.
    Run(60, {scan::Z});
    ASSERT_EQ(viewer.solid.distance, -50);
    // At -50, A and Z together: +1 to -49, then -1 back to -50.
    Run(3, {scan::A});
    EXPECT_EQ(viewer.solid.distance, -50);
}

TEST_F(Frames, ArrowsTurnOneWayOnlyAndTogether) {
    Run(2, {scan::Left, scan::Right});
    EXPECT_DOUBLE_EQ(viewer.solid.spinX, 0.02);
    EXPECT_DOUBLE_EQ(viewer.solid.spinY, 0.02);
    EXPECT_EQ(viewer.solid.spinZ, 0.0);
    // Without this Left and Right would still be held, and spinX would not stay at 0.02.
    keyDown = {};
    Run(3, {scan::Down, scan::Up});
    EXPECT_DOUBLE_EQ(viewer.solid.spinX, 0.02);
    // Three frames at 0.01: holding Down and Up together neither doubles this turn nor cancels it.
    EXPECT_DOUBLE_EQ(viewer.solid.spinZ, 0.03);
}

TEST_F(Frames, NoKeyNoChange) {
    Run(5, {});
    EXPECT_EQ(viewer.solid.spinX, 0.0);
    EXPECT_EQ(viewer.solid.spinY, 0.0);
    EXPECT_EQ(viewer.solid.spinZ, 0.0);
    EXPECT_EQ(viewer.light.x, -30);
    EXPECT_EQ(viewer.light.y, -30);
}

TEST_F(Frames, FirstFrameShowsTheMarkerAroundItsUntouchedCentre) {
    Run(1, {});
    const pc::Screen& s = pc::TheScreen();
    // The centre is the light's place added to (160, 100): (-30, -30) gives (130, 70). The pixels
    // above and below it are 50, those left and right 130.
    EXPECT_EQ(s.Pixel(130, 71), 50);
    EXPECT_EQ(s.Pixel(130, 69), 50);
    EXPECT_EQ(s.Pixel(131, 70), 130);
    EXPECT_EQ(s.Pixel(129, 70), 130);
    EXPECT_EQ(s.Pixel(130, 70), WindowBackground);
    EXPECT_EQ(s.Pixel(160, 140), 33);  // face 4 6 0, green, turned away from the light
    EXPECT_EQ(s.Pixel(160, 60), 71);   // the top, green, lit
    // This point is inside the window but off the marker and the solid; the next one is a column
    // left of the window.
    EXPECT_EQ(s.Pixel(105, 55), WindowBackground);
    EXPECT_EQ(s.Pixel(99, 100), 0);
}

TEST_F(Frames, TheFrameIsDrawnFromTheStateAfterItsKeys) {
    // One frame of Del: the marker already stands one column further left.
    Run(1, {scan::Del});
    const pc::Screen& s = pc::TheScreen();
    // Del moves x from -30 to -31 and so the centre to 129. Drawn from the state before the key,
    // (130, 70) would be the empty centre instead of the right arm.
    EXPECT_EQ(s.Pixel(129, 71), 50);
    EXPECT_EQ(s.Pixel(130, 70), 130);
    EXPECT_EQ(s.Pixel(128, 70), 130);
}

TEST_F(Frames, MarkerPixelsOutsideTheWindowAreNotShown) {
    Run(70, {scan::Del, scan::Home});  // light at (-60, -50): centre (100, 50)
    ASSERT_EQ(viewer.light.x, -60);
    ASSERT_EQ(viewer.light.y, -50);
    const pc::Screen& s = pc::TheScreen();
    // The buffer holds the whole marker; its left and upper pixels, one step outside the window,
    // are missing only on the screen.
    EXPECT_EQ(BufferPixel(*fb, 99, 50), 130);
    EXPECT_EQ(BufferPixel(*fb, 100, 49), 50);
    EXPECT_EQ(s.Pixel(99, 50), 0);
    EXPECT_EQ(s.Pixel(100, 49), 0);
    EXPECT_EQ(s.Pixel(101, 50), 130);
    EXPECT_EQ(s.Pixel(100, 51), 50);
    EXPECT_EQ(s.Pixel(100, 50), WindowBackground);

    keyDown = {};
    // From the opposite corner x has 120 steps to go and y 100, so 130 frames reach both limits.
    Run(130, {scan::PgDn, scan::End});  // (60, 50): centre (220, 150)
    EXPECT_EQ(BufferPixel(*fb, 221, 150), 130);
    EXPECT_EQ(BufferPixel(*fb, 220, 151), 50);
    EXPECT_EQ(s.Pixel(221, 150), 0);
    EXPECT_EQ(s.Pixel(220, 151), 0);
    EXPECT_EQ(s.Pixel(219, 150), 130);
    EXPECT_EQ(s.Pixel(220, 149), 50);
}

// The whole program on a fake display.
struct ProgramRun : testing::Test {
    FakeDisplay& display = StartFakeMachine();
    // Returns the exit code: these tests expect 0 after Esc, 124 when the events run out on the
    // help screen, and 255 when closeAtFrame closes the window.
    int Run(std::initializer_list<pc::KeyEvent> events) {
        display.events = events;
        return pc::RunBody(&Program);
    }
    // Keystrokes still waiting once the program is over, after `typed` more key presses.
    int KeystrokesAfterwards(int typed) {
        // Keystrokes left over from the run are taken out first, so that only the new ones are
        // counted.
        while (pc::TakeKeystroke() >= 0) {}
        for (int i = 0; i < typed; ++i) {
            // Each press is delivered before the next is queued. A hook still in place would empty
            // the buffer at each press, so three presses would leave 1 keystroke and not 3.
            display.events.push_back(Press(0x1E, 0x1E61));
            pc::LookAtKeyboard(pc::Look::KeyState);
        }
        int waiting = 0;
        while (pc::TakeKeystroke() >= 0) ++waiting;
        return waiting;
    }
};

TEST_F(ProgramRun, WritesTheHelpTextInCodePage866) {
    EXPECT_EQ(Run({Press(scan::Enter), Press(scan::Esc)}), 0);
    std::string expected;
    for (const char* line : HelpLines) expected += pc::CP(line) + "\n";
    EXPECT_EQ(display.transcript, expected);
    EXPECT_EQ(pc::ToUtf8(display.transcript.substr(0, expected.find('\n'))),
              "Управление объектом осуществляется кнопками:");
}

TEST(HelpText, ColonsStandInColumn26AndTheLettersAreLatin) {
    for (int line = 1; line <= 6; ++line) {
        // In code page 866 each character is one byte, so index 25 is column 26; in UTF-8 each
        // Cyrillic letter before the colon would count twice.
        const std::string cp = pc::CP(HelpLines[size_t(line)]);
        EXPECT_EQ(cp.find(':'), 25u) << "line " << line + 1;
    }
    // A Cyrillic letter of the same shape takes two bytes in UTF-8, so the fourth byte would
    // differ from the Latin one.
    EXPECT_EQ(std::string(HelpLines[4]).substr(0, 4), " - A");
    EXPECT_EQ(std::string(HelpLines[5]).substr(0, 4), " - Z");
    EXPECT_EQ(std::string(HelpLines[7]), "");
    EXPECT_EQ(std::string(HelpLines[9]), "Press ENTER to continue...");
}

TEST_F(ProgramRun, EndsAfterTheFrameInWhichEscIsHeld) {
    EXPECT_EQ(Run({Press(scan::Enter), Press(scan::Esc)}), 0);
    EXPECT_EQ(display.frames, 1);
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);
}

TEST_F(ProgramRun, EscOnTheHelpScreenEndsOnlyAfterTheFirstFrame) {
    // Esc does not leave the help screen, but with no release it is still held when the first
    // frame tests it.
    EXPECT_EQ(Run({Press(scan::Esc), Press(scan::Enter)}), 0);
    EXPECT_EQ(display.frames, 1);
}

TEST_F(ProgramRun, EscReleasedBeforeItIsTestedIsMissed) {
    // With Esc missed nothing else ends the loop, so the window is closed at the fifth frame.
    display.closeAtFrame = 5;
    EXPECT_EQ(Run({Press(scan::Enter), Press(scan::Esc), Release(scan::Esc)}), 255);
    EXPECT_EQ(display.frames, 5);
}

TEST_F(ProgramRun, KeysLetGoOnTheHelpScreenHaveNoEffect) {
    display.closeAtFrame = 1;
    Run({Press(scan::Left), Press(scan::Del), Release(scan::Left), Release(scan::Del), Press(scan::Enter)});
    // The first frame as it stands with no key: marker at (130, 70).
    ASSERT_EQ(display.lastFrame.size(), 64000u);
    // A pixel is found at y * 320 + x, and 320 * 200 gives the 64000 bytes.
    EXPECT_EQ(display.lastFrame[71 * 320 + 130], 50);
    EXPECT_EQ(display.lastFrame[70 * 320 + 131], 130);
    // A copy, because the next StartFakeMachine takes the old display and its lastFrame away.
    const std::vector<uint8_t> afterKeys = display.lastFrame;

    FakeDisplay& fresh = StartFakeMachine();  // the old display is gone from here on
    fresh.closeAtFrame = 1;
    fresh.events = {Press(scan::Enter)};
    pc::RunBody(&Program);
    EXPECT_EQ(afterKeys, fresh.lastFrame);
}

TEST_F(ProgramRun, TypedKeysDoNotPileUp) {
    // The second argument is the keystroke word, scan code in the high byte and character in the
    // low one: 0x1E61 is key 0x1E with 'a'.
    EXPECT_EQ(Run({Press(scan::Enter, 0x1C0D), Press(0x1E, 0x1E61), Press(0x30, 0x3062), Press(0x2E, 0x2E63),
                   Press(scan::Esc, 0x011B)}),
              0);
    // Only the keystroke of the last press, stored after the hook emptied the buffer.
    EXPECT_EQ(pc::TakeKeystroke(), 0x011B);
    EXPECT_EQ(pc::TakeKeystroke(), -1);
}

TEST_F(ProgramRun, TheHookIsGoneAfterANormalEnd) {
    EXPECT_EQ(Run({Press(scan::Enter), Press(scan::Esc)}), 0);
    EXPECT_EQ(KeystrokesAfterwards(3), 3);
}

TEST_F(ProgramRun, TheHookIsGoneWhenTheInputEndsOnTheHelpScreen) {
    // Left does not leave the help screen and no event follows, so the run ends before any frame.
    EXPECT_EQ(Run({Press(scan::Left, scan::Left << 8)}), 124);
    EXPECT_EQ(display.frames, 0);
    EXPECT_EQ(KeystrokesAfterwards(3), 3);
}

TEST_F(ProgramRun, TheHookIsGoneWhenTheWindowIsClosed) {
    display.closeAtFrame = 3;
    EXPECT_EQ(Run({Press(scan::Enter, 0x1C0D)}), 255);
    EXPECT_EQ(display.frames, 3);
    EXPECT_EQ(KeystrokesAfterwards(3), 3);
}

TEST_F(ProgramRun, TheGreyArrowActsAsTheKeypadOne) {
    display.closeAtFrame = 2;
    // Both arrows carry the scan code scan::Right, so the second frame must come out the same for
    // either.
    Run({Press(scan::Enter), {true, scan::Right, true, scan::Right << 8}});
    const std::vector<uint8_t> grey = display.lastFrame;

    FakeDisplay& keypad = StartFakeMachine();
    keypad.closeAtFrame = 2;
    keypad.events = {Press(scan::Enter), Press(scan::Right)};
    pc::RunBody(&Program);
    EXPECT_EQ(keypad.lastFrame, grey);
}

}  // namespace
}  // namespace shade3d
