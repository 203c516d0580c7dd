#include "boundary/pc/vga.h"

#include "boundary/pc/keyboard.h"
#include "boundary/pc/machine.h"

namespace pc {

namespace {

// A frame of the viewer is shown for one refresh of the display, about.
constexpr uint32_t ViewerFrameMs = 14;

uint8_t& DacComponent(Rgb6& c, int component) { return component == 0 ? c.r : component == 1 ? c.g : c.b; }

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
    TheMachine().dac = {};
    ++s.changes;
}

void PortOut(uint16_t port, uint8_t value) {
    DacPort& dac = TheMachine().dac;
    if (port == DacWriteIndex) {
        dac = {value, 0};
    } else if (port == DacData) {
        Screen& s = TheScreen();
        DacComponent(s.dac[dac.index], dac.component) = value & 0x3F;
        if (++dac.component < 3) {
            ++s.changes;
            return;
        }
        // A register is set when its third component is: one step.
        dac.component = 0;
        ++dac.index;  // wraps from 255 to 0, as the DAC's index does
        s.OneStep(Change::Palette);
    }
}

std::span<uint8_t> VideoMemory() {
    Screen& s = TheScreen();
    if (s.mode != Mode::Mcga320x200x256) return {};
    return s.pixels;
}

void ShowFrame() {
    Screen& s = TheScreen();
    s.OneStep(Change::Frame);  // video memory was written behind the screen's back: the copy is one step
    s.Held(ViewerFrameMs);
    TheFrontend().Frame(s);
}

KeyboardIntercept::KeyboardIntercept(std::function<void(const KeyEvent&)> handler) { SetKeyHook(std::move(handler)); }

KeyboardIntercept::~KeyboardIntercept() { SetKeyHook({}); }

void TakeKeyboardInterrupt() { LookAtKeyboard(Look::KeyState); }

}  // namespace pc
