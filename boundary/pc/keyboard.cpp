#include "boundary/pc/keyboard.h"

#include "boundary/pc/machine.h"

namespace pc {
namespace {

// The BIOS buffer has 16 slots and keeps one free: 15 keystrokes, the rest are dropped.
constexpr size_t BiosBufferSlots = 15;

KeyboardState& State() { return TheMachine().keyboard; }

void Apply(const KeyEvent& ev) {
    KeyboardState& k = State();
    if (k.hook) k.hook(ev);
    if (ev.down && ev.keystroke >= 0 && k.keystrokes.size() < BiosBufferSlots) k.keystrokes.push_back(ev.keystroke);
}

// How long a wait for a key is shown in a recording: a keystroke of a quick typist.
constexpr uint32_t KeyWaitMs = 250;

}  // namespace

bool LookAtKeyboard(Look why) {
    if (why == Look::Wait) TheScreen().Held(KeyWaitMs);
    std::optional<KeyEvent> ev = TheFrontend().LookAtKeyboard(why, TheScreen());
    if (!ev) return false;
    Apply(*ev);
    return true;
}

bool KeystrokeWaiting() { return !State().keystrokes.empty(); }

int32_t TakeKeystroke() {
    KeyboardState& k = State();
    if (k.keystrokes.empty()) return -1;
    int32_t key = k.keystrokes.front();
    k.keystrokes.pop_front();
    return key;
}

void FlushKeystrokes() { State().keystrokes.clear(); }

void WaitForKeyEvent() {
    while (!LookAtKeyboard(Look::Wait)) {}
}

void SetKeyHook(std::function<void(const KeyEvent&)> hook) { State().hook = std::move(hook); }

}  // namespace pc
