// The keystrokes the BIOS makes of key presses: a typed character with its key's scan code,
// the control characters, the two-part codes of the function and cursor keys (F11 and F12
// with codes of their own), Ctrl with a letter, and keys that give none.
#include "boundary/pc/keystroke.h"

#include <gtest/gtest.h>

#include "boundary/pc/keyboard.h"

namespace {

struct Case {
    pc::PressedKey press;
    int32_t keystroke;
};

TEST(Keystroke, PressesGiveTheBiosKeystrokes) {
    const Case cases[] = {
        {{pc::scan::A, false, false, 'a'}, 0x1E61},
        {{pc::scan::A, true, false, 'A'}, 0x1E41},
        {{pc::scan::A, false, false, 0xE4}, 0x1EE4},  // the Cyrillic ф on the same key
        {{pc::scan::Space, false, false, ' '}, 0x3920},
        {{0, false, false, 'x'}, 0x0078},  // a character that came without a key
        {{pc::scan::Enter, false, false, std::nullopt}, 0x1C0D},
        {{pc::scan::Enter, false, true, std::nullopt}, 0x1C0D},
        {{pc::scan::Esc, false, false, std::nullopt}, 0x011B},
        {{pc::scan::Backspace, false, false, std::nullopt}, 0x0E08},
        {{pc::scan::Tab, false, false, std::nullopt}, 0x0F09},
        {{pc::scan::Tab, true, false, std::nullopt}, 0x0F00},
        {{pc::scan::F1, false, false, std::nullopt}, 0x3B00},
        {{pc::scan::F10, false, false, std::nullopt}, 0x4400},
        {{pc::scan::F11, false, false, std::nullopt}, 0x8500},
        {{pc::scan::F12, false, false, std::nullopt}, 0x8600},
        {{pc::scan::Home, false, false, std::nullopt}, 0x4700},
        {{pc::scan::Left, false, false, std::nullopt}, 0x4B00},
        {{pc::scan::PgDn, false, false, std::nullopt}, 0x5100},
        {{pc::scan::Ins, false, false, std::nullopt}, 0x5200},
        {{pc::scan::Del, false, false, std::nullopt}, 0x5300},
        {{pc::scan::A, false, true, std::nullopt}, 0x1E01},
        {{pc::scan::Z, false, true, std::nullopt}, 0x2C1A},
        {{0x2E, false, true, std::nullopt}, 0x2E03},  // Ctrl+C
        {{0x4C, false, false, std::nullopt}, -1},     // keypad 5 without Num Lock
        {{0x4A, false, false, std::nullopt}, -1},     // keypad minus, typing nothing
        {{0x4E, false, false, std::nullopt}, -1},     // keypad plus, typing nothing
        {{pc::scan::A, true, false, std::nullopt}, -1},
        {{0x02, false, true, std::nullopt}, -1},   // Ctrl with a digit
        {{0x2A, false, false, std::nullopt}, -1},  // a shift key alone
        {{0, false, false, std::nullopt}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::KeystrokeOf(c.press), c.keystroke)
            << "scan " << int(c.press.scan) << " shift " << c.press.shift << " ctrl " << c.press.ctrl;
}

}  // namespace
