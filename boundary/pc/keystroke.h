// The keystroke a press of a PC key puts in the BIOS buffer, the same for every frontend.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

// A key of the PC keyboard.
struct PcKey {
    uint8_t scan = 0;       // set-1 scan code, 0 when the PC keyboard has no such key
    bool extended = false;  // a grey key, sent after E0h
};

// A press as the BIOS reads it: the key, the shift states that change its code and the
// code page 866 character it types, if any.
struct PressedKey {
    uint8_t scan = 0;
    bool shift = false;
    bool ctrl = false;
    std::optional<uint8_t> character;
};

// (scan << 8) | character. A key that types no character gives the control characters (Enter,
// Esc, Backspace, Tab, Ctrl with a letter) or a two-part code (character 0); -1 when none.
int32_t KeystrokeOf(const PressedKey& press);

}  // namespace pc
