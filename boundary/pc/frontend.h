// What a frontend gives the emulated PC: it shows the screen, hands over key events and keeps
// program time. The window, the headless script and the web page implement this; nothing else
// differs. Adding a frontend means implementing this interface in one new file beside the
// others in boundary/frontends/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "boundary/pc/keyboard.h"
#include "boundary/pc/screen.h"

namespace pc {

// Why the program looks at the keyboard.
enum class Look : uint8_t {
    Wait,      // waits for a key or a line: block until an event
    Poll,      // asks whether a key waits (KeyPressed); the caller passes 1 ms when nothing comes
    Peek,      // asks whether a key waits while one already does: it never ends the program
    DelayEnd,  // a Delay has just ended
    KeyState,  // reads an entry of the table of held keys (a keyboard interrupt, vga.h)
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // The machine is in place and the program is about to start.
    virtual void Starting() {}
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
