// Slow motion as plain arithmetic on the steady clock, apart from any display: the speed the
// user picks, a pause with steps one at a time, and how long each step of the screen holds the
// program back. The window and the page both keep one.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace pc::slow {

using Clock = std::chrono::steady_clock;

constexpr int64_t SlowestSpeed = 1;  // steps a second
constexpr int64_t FastestSpeed = 100'000;
constexpr int64_t FirstSpeed = 200;

// The keys of slow motion (with Alt alone, in the window and on the page): on and off, faster,
// slower, paused and one step on. They never reach a program. The page's buttons give them by
// these numbers.
enum class ViewKey : uint8_t { SlowMotion = 0, Faster = 1, Slower = 2, Pause = 3, NextStep = 4 };
// Whether holding the key down repeats it: speed and steps follow repeats, switches do not.
inline bool Repeats(ViewKey k) { return k == ViewKey::Faster || k == ViewKey::Slower || k == ViewKey::NextStep; }

class SlowMotion {
public:
    // A program that fell behind by more than this (it waited for a key, the machine was busy)
    // starts a fresh count rather than rushing to catch up.
    static constexpr std::chrono::milliseconds MostLag{250};

    bool On() const { return on_; }
    bool Paused() const { return on_ && paused_; }
    int64_t Speed() const { return speed_; }

    // What a title shows: "slow, 200 px/s", "paused", or nothing while off.
    std::string State() const {
        if (!on_) return {};
        return paused_ ? "paused" : "slow, " + std::to_string(speed_) + " px/s";
    }

    // What a key does; the speed changes only while slow motion is on.
    void Press(ViewKey k) {
        switch (k) {
            case ViewKey::SlowMotion: Toggle(); break;
            case ViewKey::Faster:
                if (on_) Faster();
                break;
            case ViewKey::Slower:
                if (on_) Slower();
                break;
            case ViewKey::Pause: TogglePause(); break;
            case ViewKey::NextStep: Next(); break;
        }
    }

    // On at the speed last picked, or off (no longer paused).
    void Toggle() {
        on_ = !on_;
        paused_ = false;
        nextAllowed_ = waiting_ = false;
    }

    void Faster() { SetSpeed(std::min(FastestSpeed, speed_ * 2)); }
    void Slower() { SetSpeed(std::max(SlowestSpeed, speed_ / 2)); }
    void SetSpeed(int64_t stepsPerSecond) {
        const int64_t speed = std::clamp(stepsPerSecond, SlowestSpeed, FastestSpeed);
        end_ += Period(speed) - Period(speed_);
        speed_ = speed;
    }

    // Pauses (turning slow motion on) or goes on.
    void TogglePause() {
        if (!on_) Toggle();
        paused_ = !paused_;
        nextAllowed_ = false;
    }

    // While paused, lets one more step be shown; otherwise pauses.
    void Next() {
        if (!on_) Toggle();
        if (paused_) nextAllowed_ = true;
        else paused_ = true;
    }

    // The program made a step at now: when it may go on. time_point::max() while paused: the
    // caller waits for the user and asks Again.
    Clock::time_point Step(Clock::time_point now) {
        if (!on_) return now;
        waiting_ = true;
        return Again(now);
    }

    // When the latest step's hold ends, as it stands at now (after the user changed something).
    Clock::time_point Again(Clock::time_point now) {
        if (!on_) return now;
        if (waiting_) {
            if (paused_) {
                if (!nextAllowed_) return Clock::time_point::max();
                nextAllowed_ = waiting_ = false;
                end_ = now;
                counting_ = true;
                return now;
            }
            waiting_ = false;
            if (!counting_ || now > end_ + MostLag) end_ = now;
            counting_ = true;
            end_ += Period(speed_);
        }
        return end_;
    }

private:
    static Clock::duration Period(int64_t speed) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / speed));
    }

    bool on_ = false;
    bool paused_ = false;
    bool nextAllowed_ = false;  // paused: the user asked for one more step
    bool waiting_ = false;      // a step waits for the pause to let it go
    bool counting_ = false;     // whether a step has been held yet, so that end_ means something
    int64_t speed_ = FirstSpeed;
    Clock::time_point end_;  // when the hold of the latest step ends
};

}  // namespace pc::slow
