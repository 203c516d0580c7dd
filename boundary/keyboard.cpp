/*
 * Takes key events from the frontend one at a time and spreads each over a held-key table, an
 * optional hook and a bounded keystroke queue. The queue functions work on what is already stored;
 * KeyDown and WaitForKeyEvent pull events in themselves.
 */
#include "keyboard.h"

#include <array>
#include <deque>

#include "machine.h"

namespace pc {
namespace {

// The BIOS buffer has 16 slots and keeps one free: 15 keystrokes, the rest are dropped.
constexpr size_t BiosBufferSlots = 15;

struct KeyboardState {
    std::deque<int32_t> keystrokes;
    std::array<uint8_t, 128> down{};
    std::function<void(const KeyEvent&)> hook;
};

KeyboardState& State() {
    static KeyboardState state;
    return state;
}

void Apply(const KeyEvent& ev) {
    KeyboardState& k = State();
    // Scan 0 marks no table entry; the mask keeps the index below 128, so 0xC8 lands on 0x48.
    if (ev.scan != 0) k.down[ev.scan & 0x7F] = ev.down ? 1 : 0;
    if (k.hook) k.hook(ev);
    if (ev.down && ev.keystroke >= 0 && k.keystrokes.size() < BiosBufferSlots)
        k.keystrokes.push_back(ev.keystroke);
}

}  // namespace

bool LookAtKeyboard(Look why) {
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

uint8_t KeyDown(uint8_t scan) {
    // At most one event is applied per call, so a loop on KeyDown alone still sees releases.
    LookAtKeyboard(Look::KeyState);
    return State().down[scan & 0x7F];
}

void WaitForKeyEvent() {
    while (!LookAtKeyboard(Look::Wait)) {
    }
}

void SetKeyHook(std::function<void(const KeyEvent&)> hook) { State().hook = std::move(hook); }

void ResetKeyboard() { State() = KeyboardState{}; }

}  // namespace pc
