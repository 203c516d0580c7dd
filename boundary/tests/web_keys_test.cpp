// The browser's keys as the PC keyboard gives them: scan codes by place, keystrokes by what
// the key types, the grey keys extended, the keypad as with and without Num Lock.
#include "boundary/frontends/web_keys.h"

#include <gtest/gtest.h>

namespace {

// One browser key press and the PC event expected of it. The code names the place on the keyboard,
// the key what is typed there, and the four flags are the modifiers held.
struct Press {
    const char* code;
    const char* key;
    bool shift, ctrl, alt, meta;
    int scan;  // -1: no key event at all
    bool extended;
    // Scan code in the high byte, code page 866 character in the low one: ф at the place of A is
    // 0x1E and 0xE4, so 0x1EE4. -1 means that the press is reported but types nothing.
    int32_t keystroke;
};

TEST(WebKeys, PressesGiveTheScanCodeOfThePlaceAndTheKeystrokeOfWhatIsTyped) {
    // Cases that are easy to break: Ctrl with C types character 3, and Shift with Tab has 0 as its
    // character. Alt alone or Meta types nothing, but Ctrl and Alt together are AltGr and type the
    // character. F11 and F12 have 0x85 and 0x86 in the keystroke, not their scan codes 0x57 and
    // 0x58. An empty code with a character of the code page still gives an event, with scan code
    // 0, while a press with neither gives none.
    const Press presses[] = {
        {"KeyA", "a", false, false, false, false, 0x1E, false, 0x1E61},
        {"KeyA", "A", true, false, false, false, 0x1E, false, 0x1E41},
        {"KeyQ", "й", false, false, false, false, 0x10, false, 0x10A9},
        {"KeyA", "ф", false, false, false, false, 0x1E, false, 0x1EE4},
        {"Digit1", "!", true, false, false, false, 0x02, false, 0x0221},
        {"Digit0", "0", false, false, false, false, 0x0B, false, 0x0B30},
        {"Space", " ", false, false, false, false, 0x39, false, 0x3920},
        {"Enter", "Enter", false, false, false, false, 0x1C, false, 0x1C0D},
        {"NumpadEnter", "Enter", false, false, false, false, 0x1C, true, 0x1C0D},
        {"Escape", "Escape", false, false, false, false, 0x01, false, 0x011B},
        {"Backspace", "Backspace", false, false, false, false, 0x0E, false, 0x0E08},
        {"Tab", "Tab", false, false, false, false, 0x0F, false, 0x0F09},
        {"Tab", "Tab", true, false, false, false, 0x0F, false, 0x0F00},
        {"ArrowLeft", "ArrowLeft", false, false, false, false, 0x4B, true, 0x4B00},
        {"Numpad4", "ArrowLeft", false, false, false, false, 0x4B, false, 0x4B00},
        {"Numpad4", "4", false, false, false, false, 0x4B, false, 0x4B34},
        {"Numpad5", "Clear", false, false, false, false, 0x4C, false, -1},
        {"NumpadDecimal", ",", false, false, false, false, 0x53, false, 0x532C},
        {"Delete", "Delete", false, false, false, false, 0x53, true, 0x5300},
        {"Home", "Home", false, false, false, false, 0x47, true, 0x4700},
        {"NumpadAdd", "+", false, false, false, false, 0x4E, false, 0x4E2B},
        {"F1", "F1", false, false, false, false, 0x3B, false, 0x3B00},
        {"F10", "F10", false, false, false, false, 0x44, false, 0x4400},
        {"F11", "F11", false, false, false, false, 0x57, false, 0x8500},
        {"F12", "F12", false, false, false, false, 0x58, false, 0x8600},
        {"KeyC", "c", false, true, false, false, 0x2E, false, 0x2E03},
        {"KeyX", "x", false, false, true, false, 0x2D, false, -1},
        {"KeyA", "a", false, false, false, true, 0x1E, false, -1},
        {"KeyQ", "@", false, true, true, false, 0x10, false, 0x1040},  // AltGr
        {"ShiftLeft", "Shift", true, false, false, false, 0x2A, false, -1},
        {"ControlRight", "Control", false, true, false, false, 0x1D, true, -1},
        {"Quote", "Dead", false, false, false, false, 0x28, false, -1},
        {"", "№", false, false, false, false, 0x00, false, 0x00FC},
        {"Lang1", "Unidentified", false, false, false, false, -1, false, -1},
        {"IntlYen", "¥", false, false, false, false, -1, false, -1},
    };
    for (const Press& p : presses) {
        const std::optional<pc::KeyEvent> ev = pc::PressOf({p.code, p.key, p.shift, p.ctrl, p.alt, p.meta});
        // Only a negative scan code stands for no event, since 0 is a valid expectation for text
        // that comes without a place.
        if (p.scan < 0) {
            EXPECT_FALSE(ev.has_value()) << p.code << " " << p.key;
            continue;
        }
        // Fatal, because the checks below read through the optional.
        ASSERT_TRUE(ev.has_value()) << p.code << " " << p.key;
        EXPECT_TRUE(ev->down) << p.code;
        EXPECT_EQ(ev->scan, p.scan) << p.code << " " << p.key;
        EXPECT_EQ(ev->extended, p.extended) << p.code << " " << p.key;
        EXPECT_EQ(ev->keystroke, p.keystroke) << p.code << " " << p.key;
    }
}

// A release is found from the code alone, so neither the typed character nor the modifiers can
// alter it. Its keystroke is -1, and the extended flag still tells the grey arrow from keypad 4,
// which share scan code 0x4B.
TEST(WebKeys, ReleasesLetGoOfThePlaceOnly) {
    const struct {
        const char* code;
        int scan;
        bool extended;
    } releases[] = {{"ArrowLeft", 0x4B, true},
                    {"Numpad4", 0x4B, false},
                    {"KeyZ", 0x2C, false},
                    {"Escape", 0x01, false},
                    {"Lang1", -1, false}};
    for (const auto& r : releases) {
        const std::optional<pc::KeyEvent> ev = pc::ReleaseOf(r.code);
        // A place the PC keyboard lacks has no release, just as its press has no event.
        if (r.scan < 0) {
            EXPECT_FALSE(ev.has_value()) << r.code;
            continue;
        }
        ASSERT_TRUE(ev.has_value()) << r.code;
        EXPECT_FALSE(ev->down) << r.code;
        EXPECT_EQ(ev->scan, r.scan) << r.code;
        EXPECT_EQ(ev->extended, r.extended) << r.code;
        EXPECT_EQ(ev->keystroke, -1) << r.code;
    }
}

TEST(WebKeys, TheViewsKeysAreTheirsWithAltAloneAndByPlace) {
    using pc::ViewKey;
    // The place decides, not the character: ы at KeyS still means slow motion, while Numpad8
    // reporting ArrowUp means nothing to the view. Shift, Ctrl or Meta held along with Alt cancels
    // the view key, which leaves AltGr free for typing.
    const struct {
        const char* code;
        const char* key;
        bool shift, ctrl, alt, meta;
        // Empty when the press is no command for the view.
        std::optional<ViewKey> view;
    } keys[] = {
        {"KeyS", "s", false, false, true, false, ViewKey::SlowMotion},
        {"KeyS", "ы", false, false, true, false, ViewKey::SlowMotion},  // another layout, the same place
        {"ArrowUp", "ArrowUp", false, false, true, false, ViewKey::Faster},
        {"ArrowDown", "ArrowDown", false, false, true, false, ViewKey::Slower},
        {"KeyP", "p", false, false, true, false, ViewKey::Pause},
        {"KeyN", "n", false, false, true, false, ViewKey::NextStep},
        {"KeyS", "s", false, false, false, false, std::nullopt},
        {"ArrowUp", "ArrowUp", false, false, false, false, std::nullopt},
        {"KeyS", "S", true, false, true, false, std::nullopt},
        {"KeyS", "s", false, true, true, false, std::nullopt},  // AltGr
        {"KeyS", "s", false, false, true, true, std::nullopt},
        {"KeyM", "m", false, false, true, false, std::nullopt},  // the page's lens is the pointer's
        {"Numpad8", "ArrowUp", false, false, true, false, std::nullopt},
    };
    for (const auto& k : keys)
        EXPECT_EQ(pc::ViewKeyOf({k.code, k.key, k.shift, k.ctrl, k.alt, k.meta}), k.view) << k.code << " " << k.key;
}

}  // namespace
