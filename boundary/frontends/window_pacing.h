// The frontends' pacing as plain arithmetic on the steady clock, apart from any display: the
// viewer's steps at 70 a second of real time (the window's), and when a program does nothing
// but poll for a key, so that its waits may sleep until one comes (the window's and the page's).
#pragma once

#include <chrono>
#include <cstdint>

namespace pc::pacing {

using Clock = std::chrono::steady_clock;

// The viewer's steps, 70 a second on every display, counted from the first. After a stall
// longer than MostLag (a busy machine, a dragged window) they are counted afresh rather than
// caught up at once.
class ViewerSteps {
public:
    static constexpr int64_t PerSecond = 70;
    static constexpr std::chrono::milliseconds MostLag{250};

    // A step begins at now; returns when it is to end.
    Clock::time_point Begin(Clock::time_point now) {
        if (begun_ == 0 || now > End(begun_) + MostLag) {
            first_ = now;
            begun_ = 0;
        }
        return End(++begun_);
    }

private:
    Clock::time_point End(int64_t step) const {
        return first_ +
               std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(step * 1'000'000'000 / PerSecond));
    }

    Clock::time_point first_;  // when the steps began to be counted
    int64_t begun_ = 0;        // and how many have begun since
};

// A program that only polls for a key: an empty poll, then 1 ms of program time, again and
// again at once, with nothing drawn.
class IdlePolling {
public:
    // Polls in a row like that before the program is taken to be idle.
    static constexpr int PollsBeforeIdle = 16;
    // What "at once" means between the end of one pass of time and the next.
    static constexpr std::chrono::microseconds MostGap{500};

    // The program looked at the keyboard: whether that was a poll that found no key.
    void Looked(bool pollFoundNothing) { lastLookFoundNothing_ = pollFoundNothing; }

    // Program time is to pass by ms, at now, with the screen at this count of changes:
    // whether the program is idle, polling and nothing else.
    bool PassBegins(Clock::time_point now, uint32_t ms, uint64_t changes) {
        const bool onlyPolling = lastLookFoundNothing_ && ms <= 1 && changes == changesAtLastPass_ &&
                                 now - lastPassEnd_ < MostGap;
        polls_ = onlyPolling ? polls_ + 1 : 0;
        changesAtLastPass_ = changes;
        lastLookFoundNothing_ = false;
        return polls_ >= PollsBeforeIdle;
    }

    void PassEnded(Clock::time_point now) { lastPassEnd_ = now; }

private:
    bool lastLookFoundNothing_ = false;
    uint64_t changesAtLastPass_ = 0;
    Clock::time_point lastPassEnd_;
    int polls_ = 0;
};

}  // namespace pc::pacing
