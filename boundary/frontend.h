// What a frontend gives the emulated PC: it shows the screen, hands over key events and keeps
// program time. The window and the headless script implement this; nothing else differs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen.h"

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
    bool down = true;        // a press (or a repeat) when true, a release when false
    uint8_t scan = 0;        // scan code without the release bit; 0 for a typed character that holds no key
    bool extended = false;   // a grey key, sent with the E0h prefix
    // The keystroke a press puts in the BIOS buffer: (scan << 8) | character, where character 0
    // makes a two-part code. -1 for a release or a key that types nothing.
    int32_t keystroke = -1;
};

// Why the program looks at the keyboard.
enum class Look : uint8_t {
    Wait,      // waits for a key or a line: block until an event
    Poll,      // asks whether a key waits (KeyPressed); the caller passes 1 ms when nothing comes
    Peek,      // asks whether a key waits while one already does: it never ends the program
    DelayEnd,  // a Delay has just ended
    KeyState,  // reads an entry of the key-state table
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // One look at the keyboard: returns at most one key event. For Look::Wait it returns only
    // with an event (or ends the program when no event can ever come).
    virtual std::optional<KeyEvent> LookAtKeyboard(Look why, const Screen& s) = 0;
    // Program time passes by ms (Delay, a poll that found nothing).
    virtual void PassTime(uint32_t ms, const Screen& s) = 0;
    // The viewer copied its window to the screen: one frame, paced to the display.
    virtual void Frame(const Screen& s) = 0;
    // Called now and then while a program draws without looking: show what is new if due.
    virtual void Drawing(const Screen& s) = 0;
    // The program ends with this exit code; the screen is final.
    virtual void Ending(const Screen& s, int exitCode) = 0;
    // Whether a graphics mode can be shown at all (no window: no graphics).
    virtual bool GraphicsAvailable() const = 0;
    // Program time in milliseconds since start.
    virtual uint64_t Now() const = 0;
    // Lines of the console transcript: what the programs write and the echo of what is typed,
    // as code page 866 bytes ('\n' ends a line).
    virtual void Transcript(const std::string& cp866) = 0;
    // One line for the user, outside the emulated console (stderr).
    virtual void Notice(const std::string& utf8) = 0;
};

}  // namespace pc
