/*
 * Checks the palette ramps, the column-by-column pixel buffer and the copy of the view window to
 * the screen. Tests that look at colours or at the screen start a fake machine, switch to mode
 * 0x13, load or copy, and read the result back from pc::TheScreen(). That order matters, because
 * the mode switch fills the colour table with its own defaults. Tests of the buffer alone need no
 * machine.
 */
#include "shade3d/frame_buffer.h"

#include <gtest/gtest.h>

#include "boundary/pc/screen.h"
#include "boundary/pc/vga.h"
#include "shade3d/tests/fake_display.h"

namespace shade3d {
namespace {

using testing_support::FakeDisplay;
using testing_support::StartFakeMachine;

struct Palette : testing::Test {
    // gtest builds the fixture before it calls SetUp, so the machine is running by the time the
    // mode is set.
    FakeDisplay& display = StartFakeMachine();
    void SetUp() override {
        pc::SetVideoMode(0x13);
        // Comes after the mode switch, which would otherwise overwrite the ramps with the default
        // colours.
        LoadPalette();
    }
    const pc::Rgb6& Entry(int i) const { return pc::TheScreen().dac[size_t(i)]; }
};

struct EntryCase {
    int entry;
    uint8_t r, g, b;
};

TEST_F(Palette, FiguresOfTheEntriesTheViewerUses) {
    // Entry 185 is step 25 of the blue ramp 160 to 220: 25 * 63 / 60 = 26.25, stored as 26. Entry
    // 70 is step 9 of the 18 from 61 to 79, half way, so its red and blue are 21.
    const EntryCase cases[] = {
        {0, 0, 0, 0},      {185, 0, 0, 26},   {50, 0, 52, 0},  {130, 52, 0, 0},  {70, 21, 63, 21},
        {159, 63, 42, 42}, {239, 42, 42, 63}, {60, 0, 63, 0},  {61, 0, 63, 0},   {140, 63, 0, 0},
        {141, 63, 0, 0},   {220, 0, 0, 63},   {221, 0, 0, 63}, {79, 42, 63, 42}, {80, 0, 0, 0},
        {160, 0, 0, 0},    {20, 0, 21, 0},    {100, 21, 0, 0}, {180, 0, 0, 21},
    };
    for (const EntryCase& c : cases) {
        EXPECT_EQ(Entry(c.entry).r, c.r) << "entry " << c.entry;
        EXPECT_EQ(Entry(c.entry).g, c.g) << "entry " << c.entry;
        EXPECT_EQ(Entry(c.entry).b, c.b) << "entry " << c.entry;
    }
}

TEST_F(Palette, HalfwayStepsFollowTheFortyBitReal) {
    // 63/60 held in 40 bits is a little below 1.05: step 10 still rounds up to 11, steps 30 and
    // 50 (exactly 31.5 and 52.5) come out at 31 and 52.
    for (int base : {0, 80, 160}) {
        auto component = [&](int entry) {
            const pc::Rgb6& c = Entry(entry);
            return base == 0 ? c.g : base == 80 ? c.r : c.b;
        };
        EXPECT_EQ(component(base + 10), 11) << "family " << base;
        EXPECT_EQ(component(base + 30), 31) << "family " << base;
        EXPECT_EQ(component(base + 50), 52) << "family " << base;
    }
}

// The exactly rounded ramp value, halves away from zero, in whole numbers.
int ExactRamp(int c1, int c2, int step, int steps) {
    const int twice = 2 * ((c2 - c1) * step + c1 * steps);  // twice the value, times steps
    // Adding half the divisor before the truncating division rounds halves up. For 0 to 63 at step
    // 25 of 60, twice is 3150 and (3150 + 60) / 120 gives 26.
    return (twice + steps) / (2 * steps);                   // non-negative here
}

TEST_F(Palette, EveryOtherEntryIsItsExactlyRoundedValue) {
    struct Ramp {
        int first, last;
        pc::Rgb6 from, to;
    };
    // The paler ramps start one entry after the pure ones end, so 140 and 141 both hold full red.
    const Ramp ramps[] = {{80, 140, {0, 0, 0}, {63, 0, 0}},  {141, 159, {63, 0, 0}, {63, 42, 42}},
                          {0, 60, {0, 0, 0}, {0, 63, 0}},    {61, 79, {0, 63, 0}, {42, 63, 42}},
                          {160, 220, {0, 0, 0}, {0, 0, 63}}, {221, 239, {0, 0, 63}, {42, 42, 63}}};
    for (const Ramp& ramp : ramps) {
        const int steps = ramp.last - ramp.first;
        for (int i = ramp.first; i <= ramp.last; ++i) {
            const int step = i - ramp.first;
            // Step 10 is a half too, 10.5, but it is stored as 11, just as ExactRamp gives it, so
            // it stays in the test. The 18-step ramps have no halves, since 42 / 18 moves in
            // thirds.
            if (steps == 60 && (step == 30 || step == 50)) continue;  // the two halves above
            EXPECT_EQ(Entry(i).r, ExactRamp(ramp.from.r, ramp.to.r, step, steps)) << "entry " << i;
            EXPECT_EQ(Entry(i).g, ExactRamp(ramp.from.g, ramp.to.g, step, steps)) << "entry " << i;
            EXPECT_EQ(Entry(i).b, ExactRamp(ramp.from.b, ramp.to.b, step, steps)) << "entry " << i;
        }
    }
}

TEST_F(Palette, EntriesAbove239KeepWhatTheModeSwitchLoaded) {
    std::array<pc::Rgb6, 256> standard{};
    pc::LoadDefaultDac(standard);
    for (int i = 240; i < 256; ++i) {
        EXPECT_EQ(Entry(i).r, standard[size_t(i)].r) << "entry " << i;
        EXPECT_EQ(Entry(i).g, standard[size_t(i)].g) << "entry " << i;
        EXPECT_EQ(Entry(i).b, standard[size_t(i)].b) << "entry " << i;
    }
}

TEST(SetRamp, LastEntry255DoesNotWrap) {
    StartFakeMachine();
    pc::SetVideoMode(0x13);
    const pc::Rgb6 entry0 = pc::TheScreen().dac[0];
    // 255 is the highest index, where a byte counter would wrap to 0; hence the look at entry 0
    // below. Entry 253 is step 3 of 5, so green is 10 * 3 / 5 = 6.
    SetRamp(250, 255, {0, 0, 0}, {5, 10, 63});
    const auto& dac = pc::TheScreen().dac;
    EXPECT_EQ(dac[250].r, 0);
    EXPECT_EQ(dac[253].r, 3);
    EXPECT_EQ(dac[253].g, 6);
    EXPECT_EQ(dac[253].b, 38);  // 37.8
    EXPECT_EQ(dac[255].r, 5);
    EXPECT_EQ(dac[255].b, 63);
    EXPECT_EQ(dac[0].r, entry0.r);
    EXPECT_EQ(dac[0].g, entry0.g);
    EXPECT_EQ(dac[0].b, entry0.b);
}

TEST(SetRamp, FallingRampsRoundHalvesAwayFromZero) {
    StartFakeMachine();
    pc::SetVideoMode(0x13);
    SetRamp(10, 14, {9, 63, 0}, {0, 0, 2});  // red 9 -> 0 in quarters: 6.75, 4.5, 2.25
    const auto& dac = pc::TheScreen().dac;
    EXPECT_EQ(dac[11].r, 7);
    EXPECT_EQ(dac[12].r, 5);
    EXPECT_EQ(dac[13].r, 2);
    // 63 / 4 = 15.75 is exact in binary, so this stays a true half and rounds to 32, unlike step
    // 30 of a 60-step ramp, which gives 31.
    EXPECT_EQ(dac[12].g, 32);  // 31.5
    EXPECT_EQ(dac[12].b, 1);
    EXPECT_EQ(dac[14].r, 0);
}

TEST(SetRamp, FirstAfterLastLoadsNothing) {
    StartFakeMachine();
    pc::SetVideoMode(0x13);
    const auto before = pc::TheScreen().dac;
    SetRamp(100, 99, {63, 63, 63}, {63, 63, 63});
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(pc::TheScreen().dac[i].r, before[i].r);
}

TEST(SetRamp, FirstEqualToLastIsADivisionByZero) {
    FakeDisplay& display = StartFakeMachine();
    // The ramp divides by last - first, here 0. RunBody hands the runtime error back as the exit
    // code, and its message lands in the transcript.
    const int code = pc::RunBody([] { SetRamp(7, 7, {0, 0, 0}, {63, 63, 63}); });
    EXPECT_EQ(code, 200);
    EXPECT_NE(display.transcript.find("Runtime error 200"), std::string::npos) << display.transcript;
}

TEST(FrameBufferLayout, StoresColumnByColumn) {
    auto fb = std::make_unique<FrameBuffer>();
    fb->fill(0);
    PutPixel(*fb, 1, 0, 7);
    PutPixel(*fb, 0, 199, 8);
    PutPixel(*fb, 319, 199, 9);
    // A pixel lives at x * 200 + y: (1, 0) is at 200, just after (0, 199), and (319, 199) is at
    // 319 * 200 + 199 = 63999.
    EXPECT_EQ((*fb)[200], 7);
    EXPECT_EQ((*fb)[199], 8);
    EXPECT_EQ((*fb)[63999], 9);
    EXPECT_EQ(BufferPixel(*fb, 1, 0), 7);
}

// A buffer where every pixel tells where it is.
std::unique_ptr<FrameBuffer> Numbered() {
    auto fb = std::make_unique<FrameBuffer>();
    for (int x = 0; x < BufferColumns; ++x) {
        // The value wraps at 256, so it is not unique, but neighbours differ by 7 across and 3
        // down, and a copy shifted by one pixel shows.
        for (int y = 0; y < BufferRows; ++y) PutPixel(*fb, x, y, uint8_t(x * 7 + y * 3 + 1));
    }
    return fb;
}

bool InWindow(int x, int y) { return x >= WindowLeft && x <= WindowRight && y >= WindowTop && y <= WindowBottom; }

TEST(ClearWindow, SetsTheWindowAndNothingElse) {
    auto fb = Numbered();
    // A second buffer with the same numbers, because ClearWindow changes the first in place.
    const auto before = Numbered();
    ClearWindow(*fb, 185);
    for (int x = 0; x < BufferColumns; ++x) {
        for (int y = 0; y < BufferRows; ++y) {
            const uint8_t expected = InWindow(x, y) ? 185 : BufferPixel(*before, x, y);
            ASSERT_EQ(BufferPixel(*fb, x, y), expected) << x << "," << y;
        }
    }
}

TEST(CopyWindow, ShowsTheWindowOnlyAndCountsAFrame) {
    FakeDisplay& display = StartFakeMachine();
    pc::SetVideoMode(0x13);
    auto fb = Numbered();
    CopyWindow(*fb);
    EXPECT_EQ(display.frames, 1);
    const pc::Screen& s = pc::TheScreen();
    for (int x = 0; x < BufferColumns; ++x) {
        for (int y = 0; y < BufferRows; ++y) {
            // The mode switch leaves the screen at 0, so a pixel that the copy does not touch
            // reads 0 here.
            const uint8_t expected = InWindow(x, y) ? BufferPixel(*fb, x, y) : 0;
            ASSERT_EQ(s.Pixel(x, y), expected) << x << "," << y;
        }
    }
    // Just outside: written in the buffer, never shown.
    EXPECT_NE(BufferPixel(*fb, 99, 100), 0);
    EXPECT_EQ(s.Pixel(99, 100), 0);
    EXPECT_EQ(s.Pixel(221, 100), 0);
    EXPECT_EQ(s.Pixel(160, 49), 0);
    EXPECT_EQ(s.Pixel(160, 151), 0);
    EXPECT_EQ(s.Pixel(100, 50), BufferPixel(*fb, 100, 50));
    EXPECT_EQ(s.Pixel(220, 150), BufferPixel(*fb, 220, 150));
}

}  // namespace
}  // namespace shade3d
