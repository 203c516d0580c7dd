// The keyboard as the PC has it: its keys by scan code, the key events a frontend hands over,
// and the BIOS keystroke buffer that ReadKey and line input take from.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace pc {

// PC scan codes (set 1) of the keys the programs and scripts name.
namespace scan {
constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
constexpr uint8_t A = 0x1E, Z = 0x2C;
constexpr uint8_t F1 = 0x3B, F10 = 0x44, F11 = 0x57, F12 = 0x58;
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D;
constexpr uint8_t End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
// The letter keys A to Z, in alphabetical order.
constexpr uint8_t Letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace scan

struct KeyEvent {
    bool down = true;       // a press (or a repeat) when true, a release when false
    uint8_t scan = 0;       // scan code without the release bit; 0 for a typed character that holds no key
    bool extended = false;  // a grey key, sent with the E0h prefix
    // The keystroke a press puts in the BIOS buffer: (scan << 8) | character, where character 0
    // makes a two-part code. -1 for a release or a key that types nothing.
    int32_t keystroke = -1;
};

enum class Look : uint8_t;  // why the program looks (frontend.h)

// One look at the keyboard: applies at most one event from the frontend (calling the hook,
// then queueing its keystroke). Returns whether one came.
bool LookAtKeyboard(Look why);

// The BIOS buffer.
bool KeystrokeWaiting();
int32_t TakeKeystroke();  // (scan << 8) | char, or -1 when empty
void FlushKeystrokes();

// Waits (blocking) until the next key event has been applied.
void WaitForKeyEvent();
// Called for every key event as it is applied, before its keystroke is stored; empty to remove.
void SetKeyHook(std::function<void(const KeyEvent&)> hook);

// What the machine holds of the keyboard.
struct KeyboardState {
    std::deque<int32_t> keystrokes;
    std::function<void(const KeyEvent&)> hook;
};

}  // namespace pc
