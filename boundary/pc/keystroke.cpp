#include "boundary/pc/keystroke.h"

#include <algorithm>
#include <iterator>

#include "boundary/pc/keyboard.h"

namespace pc {
namespace {

constexpr uint8_t Keypad5 = 0x4C, KeypadMinus = 0x4A, KeypadPlus = 0x4E;

// The letter of a letter key, 0 for any other key.
char LetterOf(uint8_t scanCode) {
    const uint8_t* at = std::find(std::begin(scan::Letters), std::end(scan::Letters), scanCode);
    return at == std::end(scan::Letters) ? 0 : char('A' + (at - std::begin(scan::Letters)));
}

}  // namespace

int32_t KeystrokeOf(const PressedKey& press) {
    const int32_t high = press.scan << 8;
    if (press.character) return high | *press.character;
    switch (press.scan) {
        case scan::Enter: return high | 0x0D;
        case scan::Esc: return high | 0x1B;
        case scan::Backspace: return high | 0x08;
        case scan::Tab: return press.shift ? high : high | 0x09;
        // F11 and F12 have codes apart from F1 to F10.
        case scan::F11: return 0x85 << 8;
        case scan::F12: return 0x86 << 8;
        case Keypad5: return -1;  // without Num Lock it types nothing
        default: break;
    }
    if (press.scan >= scan::F1 && press.scan <= scan::F10) return high;
    // The cursor and editing keys, grey or on the keypad without Num Lock.
    if (press.scan >= scan::Home && press.scan <= scan::Del && press.scan != KeypadMinus && press.scan != KeypadPlus)
        return high;
    if (const char letter = LetterOf(press.scan); press.ctrl && letter != 0) return high | (1 + (letter - 'A'));
    return -1;
}

}  // namespace pc
