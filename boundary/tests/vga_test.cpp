/*
 * Drives the emulated PC through its video modes, palette ports, frame hand-over and keyboard
 * interrupt, with a scripted display in place of a real one. The machine is shared state reached
 * through free functions, so the fixture starts a new one before each test and keeps a pointer to
 * its display. Tests act by SetVideoMode, PortOut, writes to VideoMemory and
 * TakeKeyboardInterrupt, then read the outcome from TheScreen, the display's counters or a
 * keyboard intercept. A graphics mode has to be set before video memory is written, since in text
 * mode there is none.
 */
#include "boundary/pc/vga.h"

#include <deque>
#include <gtest/gtest.h>

#include "boundary/pc/keyboard.h"
#include "boundary/pc/machine.h"

namespace pc {
namespace {

// Key events one per look, frames counted.
class TestDisplay final : public Frontend {
public:
    // Taken from the front, so a test lists its key events in the order they are to arrive.
    std::deque<KeyEvent> events;
    int frames = 0;
    // The screen's change count as it stood at the latest frame, kept so that a test can compare
    // it with a count taken earlier.
    uint64_t changesAtFrame = 0;

    std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen&) override {
        if (!events.empty()) {
            const KeyEvent ev = events.front();
            events.pop_front();
            return ev;
        }
        // With the queue empty, a wait could never be satisfied and the test would hang, so it
        // leaves by an exception with code 124. Other looks just report no key.
        if (why == Look::Wait) throw ProgramExit{124};
        return std::nullopt;
    }
    void PassTime(uint32_t, const Screen&) override {}
    void Frame(const Screen& s) override {
        ++frames;
        changesAtFrame = s.changes;
    }
    void Drawing(const Screen&) override {}
    void Ending(const Screen&, int) override {}
    bool GraphicsAvailable() const override { return true; }
    uint64_t Now() const override { return 0; }
    void Transcript(const std::string&) override {}
    void Notice(const std::string&) override {}
};

// The expected colours come from the loader itself, so the tests check that the default palette is
// in place, not which colours it holds.
Rgb6 LoadedDefault(size_t entry) {
    std::array<Rgb6, 256> standard{};
    LoadDefaultDac(standard);
    return standard[entry];
}

struct Vga : testing::Test {
    TestDisplay* display = nullptr;
    void SetUp() override {
        auto d = std::make_unique<TestDisplay>();
        // The raw pointer has to be taken before the move, which leaves d empty. The display
        // belongs to the machine from then on.
        display = d.get();
        StartMachine(std::move(d));
    }
};

TEST_F(Vga, Mode13hIs320x200InBlackWithTheDefaultDac) {
    SetVideoMode(0x13);
    const Screen& s = TheScreen();
    EXPECT_EQ(s.mode, Mode::Mcga320x200x256);
    // Checked first, because the loop over the pixels would pass without testing anything if the
    // memory were empty.
    ASSERT_EQ(VideoMemory().size(), 64000u);
    for (uint8_t p : VideoMemory()) ASSERT_EQ(p, 0);
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(s.dac[i].r, LoadedDefault(i).r) << i;
        EXPECT_EQ(s.dac[i].g, LoadedDefault(i).g) << i;
        EXPECT_EQ(s.dac[i].b, LoadedDefault(i).b) << i;
    }
}

TEST_F(Vga, VideoMemoryIsRowByRow) {
    SetVideoMode(0x13);
    // Row 5, column 7 lies at 5 * 320 + 7 = 1607.
    VideoMemory()[5 * 320 + 7] = 42;
    EXPECT_EQ(TheScreen().Pixel(7, 5), 42);
}

TEST_F(Vga, Mode03hIsTextAndHasNoVideoMemory) {
    SetVideoMode(0x13);
    VideoMemory()[0] = 9;
    SetVideoMode(0x03);
    EXPECT_EQ(TheScreen().mode, Mode::Text80x25);
    EXPECT_TRUE(VideoMemory().empty());
    SetVideoMode(0x13);
    EXPECT_EQ(VideoMemory()[0], 0);  // the switch clears it
}

TEST_F(Vga, UnknownModesAreIgnored) {
    SetVideoMode(0x13);
    VideoMemory()[3] = 4;
    // A mode number that is not supported must leave both the current mode and the pixels alone,
    // unlike a real switch, which clears them.
    SetVideoMode(0x12);
    EXPECT_EQ(TheScreen().mode, Mode::Mcga320x200x256);
    EXPECT_EQ(VideoMemory()[3], 4);
}

TEST_F(Vga, DacDataFollowsTheWriteIndexThreeComponentsAtATime) {
    SetVideoMode(0x13);
    PortOut(DacWriteIndex, 10);
    // Seven values fill entries 10 and 11 and then only the red of 12. Its green stays at the
    // default, even after the index is moved elsewhere, as the last check shows.
    for (uint8_t v : {1, 2, 3, 4, 5, 6, 7}) PortOut(DacData, v);
    const Screen& s = TheScreen();
    EXPECT_EQ(s.dac[10].r, 1);
    EXPECT_EQ(s.dac[10].g, 2);
    EXPECT_EQ(s.dac[10].b, 3);
    EXPECT_EQ(s.dac[11].r, 4);
    EXPECT_EQ(s.dac[11].b, 6);
    EXPECT_EQ(s.dac[12].r, 7);
    // A new index starts again with red.
    PortOut(DacWriteIndex, 20);
    PortOut(DacData, 33);
    EXPECT_EQ(s.dac[20].r, 33);
    EXPECT_EQ(s.dac[12].g, LoadedDefault(12).g);
}

TEST_F(Vga, DacComponentsKeepSixBitsAndTheIndexWraps) {
    SetVideoMode(0x13);
    PortOut(DacWriteIndex, 255);
    // Six bits are kept of each value: 0xFF and 0x7F become 63, and 0x40 becomes 0. After the blue
    // of entry 255 the next value goes to the red of entry 0.
    for (uint8_t v : {0xFF, 0x40, 0x7F, 0x15, 0x16, 0x17}) PortOut(DacData, v);
    const Screen& s = TheScreen();
    EXPECT_EQ(s.dac[255].r, 63);
    EXPECT_EQ(s.dac[255].g, 0);
    EXPECT_EQ(s.dac[255].b, 63);
    EXPECT_EQ(s.dac[0].r, 0x15);
    EXPECT_EQ(s.dac[0].g, 0x16);
    EXPECT_EQ(s.dac[0].b, 0x17);
}

TEST_F(Vga, ShowFrameHandsTheDisplayOneFrameWithTheChangeSeen) {
    SetVideoMode(0x13);
    const uint64_t before = TheScreen().changes;
    // A plain memory write tells nobody of the change, yet it must be counted by the time the
    // frame is handed over.
    VideoMemory()[0] = 1;
    ShowFrame();
    ShowFrame();
    EXPECT_EQ(display->frames, 2);
    EXPECT_GT(display->changesAtFrame, before);
}

TEST_F(Vga, InterceptSeesEveryKeyEventBeforeTheKeystrokeIsStored) {
    std::vector<std::pair<uint8_t, bool>> seen;
    std::vector<bool> waitingWhenSeen;
    // Down, scan code, extended and keystroke, in that order. 0x1E61 is scan code 0x1E with the
    // character 0x61, and -1 means that the event types nothing.
    display->events = {
        {true, scan::A, false, 0x1E61}, {false, scan::A, false, -1}, {true, scan::Left, true, scan::Left << 8}};
    {
        KeyboardIntercept intercept([&](const KeyEvent& e) {
            seen.emplace_back(e.scan, e.down);
            waitingWhenSeen.push_back(KeystrokeWaiting());
        });
        TakeKeyboardInterrupt();
        TakeKeyboardInterrupt();
        TakeKeyboardInterrupt();
        TakeKeyboardInterrupt();  // nothing more
    }
    const std::vector<std::pair<uint8_t, bool>> expected = {{scan::A, true}, {scan::A, false}, {scan::Left, true}};
    EXPECT_EQ(seen, expected);
    // The first press is seen before its keystroke is stored, hence false. The later two find the
    // A still waiting, because nothing has read it.
    EXPECT_EQ(waitingWhenSeen, (std::vector<bool>{false, true, true}));
}

TEST_F(Vga, TheInterceptIsRemovedWhenItGoes) {
    int calls = 0;
    display->events = {{true, scan::Z, false, 0x2C7A}, {true, scan::Z, false, 0x2C7A}};
    {
        KeyboardIntercept intercept([&](const KeyEvent&) { ++calls; });
        TakeKeyboardInterrupt();
    }
    // The second press arrives after the scope has ended, so the count must stay at 1.
    TakeKeyboardInterrupt();
    EXPECT_EQ(calls, 1);
}

TEST_F(Vga, TheInterceptIsRemovedWhenTheProgramEndsByAnError) {
    // Static, so that the lambdas can reach it without a capture. It is set to 0 separately
    // because a static keeps its value if the test is run again in the same process.
    static int calls;
    calls = 0;
    display->events = {{true, scan::Z, false, 0x2C7A}};
    const int code = RunBody([] {
        KeyboardIntercept intercept([](const KeyEvent&) { ++calls; });
        RuntimeError(203);
    });
    EXPECT_EQ(code, 203);
    // The body took no interrupt, so the press is still queued. It must now pass without reaching
    // the handler, although the body ended early through the error.
    TakeKeyboardInterrupt();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace pc
