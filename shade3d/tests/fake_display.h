// A display for tests: key events handed over one per look from a queue, frames counted,
// and the window "closed" at a chosen frame.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "boundary/pc/frontend.h"
#include "boundary/pc/machine.h"

namespace shade3d::testing_support {

class FakeDisplay final : public pc::Frontend {
public:
    std::deque<pc::KeyEvent> events;
    int frames = 0;
    int closeAtFrame = -1;           // Frame() number that ends the program as a closed window does
    std::string transcript;          // code page 866
    std::vector<uint8_t> lastFrame;  // the screen as the last frame showed it

    std::optional<pc::KeyEvent> LookAtKeyboard(pc::Look why, const pc::Screen&) override {
        if (!events.empty()) {
            const pc::KeyEvent ev = events.front();
            events.pop_front();
            return ev;
        }
        if (why == pc::Look::Wait) throw pc::ProgramExit{124};
        return std::nullopt;
    }
    void PassTime(uint32_t, const pc::Screen&) override {}
    void Frame(const pc::Screen& s) override {
        lastFrame = s.pixels;
        if (++frames == closeAtFrame) throw pc::ProgramExit{255};
    }
    void Drawing(const pc::Screen&) override {}
    void Ending(const pc::Screen&, int) override {}
    bool GraphicsAvailable() const override { return true; }
    uint64_t Now() const override { return 0; }
    void Transcript(const std::string& cp866) override { transcript += cp866; }
    void Notice(const std::string&) override {}
};

inline pc::KeyEvent Press(uint8_t scan, int32_t keystroke = -1) { return {true, scan, false, keystroke}; }
inline pc::KeyEvent Release(uint8_t scan) { return {false, scan, false, -1}; }

// A fresh machine with a fake display; the display stays owned by the machine.
inline FakeDisplay& StartFakeMachine() {
    auto display = std::make_unique<FakeDisplay>();
    FakeDisplay& d = *display;
    pc::StartMachine(std::move(display));
    return d;
}

}  // namespace shade3d::testing_support
