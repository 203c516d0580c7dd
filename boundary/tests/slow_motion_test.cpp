// Slow motion on a clock of the test's own: the speeds the keys step through, holds that add up
// to the step count at the speed, a pause that lets steps go one at a time, and a late program
// counted afresh.
#include "boundary/frontends/slow_motion.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using pc::slow::Clock;
using pc::slow::SlowMotion;
using namespace std::chrono_literals;

const Clock::time_point T0 = Clock::time_point{} + 1h;
constexpr Clock::time_point Never = Clock::time_point::max();

TEST(SlowMotion, OffHoldsNothingAndShowsNoState) {
    SlowMotion slow;
    EXPECT_EQ(slow.Step(T0), T0);
    EXPECT_EQ(slow.State(), "");
    slow.Toggle();
    EXPECT_EQ(slow.State(), "slow, 200 px/s");
    slow.Toggle();
    EXPECT_EQ(slow.Step(T0), T0);
}

TEST(SlowMotion, KeysDoubleAndHalveTheSpeedWithinOneToAHundredThousand) {
    SlowMotion slow;
    std::vector<int64_t> up, down;
    for (int i = 0; i < 11; ++i) up.push_back((slow.Faster(), slow.Speed()));
    for (int i = 0; i < 19; ++i) down.push_back((slow.Slower(), slow.Speed()));
    EXPECT_EQ(up, (std::vector<int64_t>{400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 100000, 100000, 100000}));
    EXPECT_EQ(down, (std::vector<int64_t>{50000, 25000, 12500, 6250, 3125, 1562, 781, 390, 195, 97, 48, 24, 12, 6, 3, 1,
                                          1, 1, 1}));
}

// The keys as the window and the page give them: the speed keys do nothing while it is off.
TEST(SlowMotion, KeysChangeTheSpeedOnlyWhileItIsOn) {
    SlowMotion slow;
    slow.Press(pc::slow::ViewKey::Faster);
    EXPECT_FALSE(slow.On());
    EXPECT_EQ(slow.Speed(), 200);
    slow.Press(pc::slow::ViewKey::SlowMotion);
    slow.Press(pc::slow::ViewKey::Slower);
    EXPECT_EQ(slow.State(), "slow, 100 px/s");
    slow.Press(pc::slow::ViewKey::Pause);
    EXPECT_EQ(slow.State(), "paused");
    slow.Press(pc::slow::ViewKey::NextStep);
    EXPECT_EQ(slow.Step(T0), T0);  // the one step Next let go
}

TEST(SlowMotion, StepsHoldTheProgramAsLongAsTheirCountAtTheSpeed) {
    for (const int64_t speed : {1, 200, 100000}) {
        SlowMotion slow;
        slow.Toggle();
        slow.SetSpeed(speed);
        // A program that draws at once: each step ends where the one before it did, plus a period.
        Clock::time_point now = T0, end{};
        for (int n = 0; n < 1000; ++n) {
            end = slow.Step(now);
            now = std::min(end, now + 1us);
        }
        EXPECT_EQ(end - T0, 1000 * std::chrono::nanoseconds(1'000'000'000 / speed)) << speed;
    }
}

TEST(SlowMotion, AProgramThatFellBehindIsCountedAfresh) {
    SlowMotion slow;
    slow.Toggle();
    EXPECT_EQ(slow.Step(T0), T0 + 5ms);
    EXPECT_EQ(slow.Step(T0 + 100ms), T0 + 10ms);   // behind, not too far: caught up
    EXPECT_EQ(slow.Step(T0 + 2s), T0 + 2s + 5ms);  // it waited for a key
}

// A clock that starts with its program (the browser's does) holds the first steps too.
TEST(SlowMotion, TheFirstStepsAreHeldWhenTheClockHasJustStarted) {
    SlowMotion slow;
    slow.Toggle();
    const Clock::time_point start{};
    EXPECT_EQ(slow.Step(start + 1ms), start + 6ms);
    EXPECT_EQ(slow.Step(start + 2ms), start + 11ms);
}

TEST(SlowMotion, PausedAStepWaitsUntilNextLetsItGo) {
    SlowMotion slow;
    slow.TogglePause();  // turns slow motion on, paused
    EXPECT_TRUE(slow.On());
    EXPECT_EQ(slow.State(), "paused");
    EXPECT_EQ(slow.Step(T0), Never);
    EXPECT_EQ(slow.Again(T0 + 1s), Never);
    slow.Next();
    EXPECT_EQ(slow.Again(T0 + 2s), T0 + 2s);
    // One step only: the next one waits again.
    EXPECT_EQ(slow.Step(T0 + 2s), Never);
    slow.TogglePause();
    EXPECT_EQ(slow.Again(T0 + 3s), T0 + 3s + 5ms);
    EXPECT_EQ(slow.State(), "slow, 200 px/s");
}

TEST(SlowMotion, NextWhileRunningPausesAndTurningOffLetsAWaitingStepGo) {
    SlowMotion slow;
    slow.Toggle();
    slow.Next();
    EXPECT_TRUE(slow.Paused());
    EXPECT_EQ(slow.Step(T0), Never);
    slow.Toggle();
    EXPECT_EQ(slow.Again(T0), T0);
    EXPECT_FALSE(slow.Paused());
}

TEST(SlowMotion, ASpeedPickedDuringAHoldMovesItsEnd) {
    SlowMotion slow;
    slow.Toggle();
    slow.SetSpeed(1);
    EXPECT_EQ(slow.Step(T0), T0 + 1s);
    slow.SetSpeed(100);
    EXPECT_EQ(slow.Again(T0 + 1ms), T0 + 10ms);
}

}  // namespace
