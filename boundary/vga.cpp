#include "vga.h"

#include "keyboard.h"
#include "machine.h"

namespace pc {

namespace {

// Where the next 3C9h write goes: the register and which of its three components.
struct DacPort {
    uint8_t index = 0;
    int component = 0;
};
DacPort dacWrite;

uint8_t& DacComponent(Rgb6& c, int component) {
    return component == 0 ? c.r : component == 1 ? c.g : c.b;
}

}  // namespace

void SetVideoMode(uint8_t mode) {
    Screen& s = TheScreen();
    if (mode == 0x13) {
        s.SetMode(Mode::Mcga320x200x256);
    } else if (mode == 0x03) {
        s.SetMode(Mode::Text80x25);
    } else {
        return;
    }
    dacWrite = {};
    ++s.changes;
}

void PortOut(uint16_t port, uint8_t value) {
    if (port == DacWriteIndex) {
        dacWrite = {value, 0};
    } else if (port == DacData) {
        Screen& s = TheScreen();
        DacComponent(s.dac[dacWrite.index], dacWrite.component) = value & 0x3F;
        ++s.changes;
        if (++dacWrite.component == 3) {
            dacWrite.component = 0;
            ++dacWrite.index;   // wraps from 255 to 0, as the DAC's index does
        }
    }
}

std::span<uint8_t> VideoMemory() {
    Screen& s = TheScreen();
    if (s.mode != Mode::Mcga320x200x256) return {};
    return s.pixels;
}

void ShowFrame() {
    Screen& s = TheScreen();
    ++s.changes;   // video memory was written behind the screen's back
    TheFrontend().Frame(s);
}

KeyboardIntercept::KeyboardIntercept(std::function<void(const KeyEvent&)> handler) {
    SetKeyHook(std::move(handler));
}

KeyboardIntercept::~KeyboardIntercept() {
    SetKeyHook({});
}

void TakeKeyboardInterrupt() {
    LookAtKeyboard(Look::KeyState);
}

}  // namespace pc
