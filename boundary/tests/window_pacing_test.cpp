// The window's pacing on a clock of the test's own: the viewer's steps end 70 a second from
// the first, late steps are caught up, a stall is not; a program is idle only after 16 empty
// polls in a row, each with 1 ms at once after the last and nothing drawn.
#include "boundary/frontends/window_pacing.h"

#include <gtest/gtest.h>

namespace {

using pc::pacing::Clock;
using namespace std::chrono_literals;

const Clock::time_point T0 = Clock::time_point{} + 1h;

// Step n of steps counted from `first` ends n/70 s later, to the nanosecond rounded down.
Clock::time_point StepEnd(Clock::time_point first, int64_t n) {
    return first + std::chrono::nanoseconds(n * 1'000'000'000 / 70);
}

TEST(ViewerSteps, KeepTo70ASecondCountedFromTheFirst) {
    pc::pacing::ViewerSteps steps;
    EXPECT_EQ(steps.Begin(T0), StepEnd(T0, 1));
    // A step that begins late still ends on the count: the lag is caught up.
    EXPECT_EQ(steps.Begin(T0 + 20ms), StepEnd(T0, 2));
    EXPECT_EQ(steps.Begin(T0 + 100ms), StepEnd(T0, 3));
    for (int64_t n = 4; n <= 140; ++n) EXPECT_EQ(steps.Begin(StepEnd(T0, n - 1)), StepEnd(T0, n));
}

TEST(ViewerSteps, AfterAStallTheyAreCountedAfresh) {
    pc::pacing::ViewerSteps steps;
    steps.Begin(T0);
    const Clock::time_point late = StepEnd(T0, 1) + 250ms;  // as late as they may be
    EXPECT_EQ(steps.Begin(late), StepEnd(T0, 2));
    const Clock::time_point stalled = StepEnd(T0, 2) + 250ms + 1ns;
    EXPECT_EQ(steps.Begin(stalled), StepEnd(stalled, 1));
    EXPECT_EQ(steps.Begin(stalled + 1ms), StepEnd(stalled, 2));
}

// Empty polls, each followed by a pass of ms at `gap` after the last pass ended; whether the
// last one found the program idle.
bool Polls(pc::pacing::IdlePolling& idle, int count, uint32_t ms, Clock::duration gap, uint64_t changes = 0) {
    bool idleNow = false;
    Clock::time_point t = T0;
    for (int i = 0; i < count; ++i) {
        idle.Looked(true);
        idleNow = idle.PassBegins(t + gap, ms, changes);
        t += gap + 1ms;
        idle.PassEnded(t);
    }
    return idleNow;
}

TEST(IdlePolling, SixteenEmptyPollsInARowAtOnceAreIdle) {
    struct Case {
        int polls;
        uint32_t ms;
        Clock::duration gap;
        bool idle;
    };
    const Case cases[] = {
        {16, 1, 0us, true},   {15, 1, 0us, false},   {16, 0, 100us, true},
        {40, 1, 499us, true}, {40, 1, 500us, false}, {40, 2, 0us, false},
    };
    for (const Case& c : cases) {
        pc::pacing::IdlePolling idle;
        idle.PassEnded(T0);
        EXPECT_EQ(Polls(idle, c.polls, c.ms, c.gap), c.idle)
            << c.polls << " polls of " << c.ms << " ms, " << c.gap.count() << " ticks apart";
    }
}

TEST(IdlePolling, AKeyALookThatIsNoPollOrADrawingStartsTheCountAgain) {
    pc::pacing::IdlePolling idle;
    idle.PassEnded(T0);
    ASSERT_TRUE(Polls(idle, 16, 1, 0us));
    const Clock::time_point t = T0 + 1s;
    idle.PassEnded(t);
    idle.Looked(false);  // a key came, or the look was no poll
    EXPECT_FALSE(idle.PassBegins(t, 1, 0));
    idle.PassEnded(t);
    idle.Looked(true);
    EXPECT_FALSE(idle.PassBegins(t, 1, 1));  // something was drawn since
    idle.PassEnded(t);
    EXPECT_FALSE(idle.PassBegins(t, 1, 1));  // time passed with no look before it
}

}  // namespace
