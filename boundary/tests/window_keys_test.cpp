// The window's keys as the PC keyboard gives them, without a display: scan codes by place,
// the grey keys extended, the keypad as without Num Lock, the keystroke of what a press typed
// (more characters from an input method as keystrokes of no key) or else of the key itself,
// and text that is not UTF-8 or outside the code page typing nothing.
#include "boundary/frontends/window_keys.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

// An SDL key and the PC key expected for it; scan code 0 means that it has none.
struct Place {
    SDL_Scancode sdl;
    int scan;
    bool extended;
};

TEST(WindowKeys, EachSdlKeyHoldsThePcKeyInItsPlace) {
    // Pairs sharing a scan code are told apart by the extended flag alone, such as Return and
    // keypad Enter at 0x1C or the grey Up and keypad 8 at 0x48. Two different SDL keys may also
    // stand for one PC key, as both 0x2B entries do.
    const Place places[] = {
        {SDL_SCANCODE_A, 0x1E, false},          {SDL_SCANCODE_Q, 0x10, false},
        {SDL_SCANCODE_Z, 0x2C, false},          {SDL_SCANCODE_1, 0x02, false},
        {SDL_SCANCODE_0, 0x0B, false},          {SDL_SCANCODE_F1, 0x3B, false},
        {SDL_SCANCODE_F10, 0x44, false},        {SDL_SCANCODE_F11, 0x57, false},
        {SDL_SCANCODE_F12, 0x58, false},        {SDL_SCANCODE_RETURN, 0x1C, false},
        {SDL_SCANCODE_KP_ENTER, 0x1C, true},    {SDL_SCANCODE_ESCAPE, 0x01, false},
        {SDL_SCANCODE_MINUS, 0x0C, false},      {SDL_SCANCODE_BACKSLASH, 0x2B, false},
        {SDL_SCANCODE_NONUSHASH, 0x2B, false},  {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
        {SDL_SCANCODE_GRAVE, 0x29, false},      {SDL_SCANCODE_SLASH, 0x35, false},
        {SDL_SCANCODE_KP_DIVIDE, 0x35, true},   {SDL_SCANCODE_LCTRL, 0x1D, false},
        {SDL_SCANCODE_RCTRL, 0x1D, true},       {SDL_SCANCODE_RSHIFT, 0x36, false},
        {SDL_SCANCODE_RALT, 0x38, true},        {SDL_SCANCODE_LGUI, 0x5B, true},
        {SDL_SCANCODE_PRINTSCREEN, 0x37, true}, {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
        {SDL_SCANCODE_UP, 0x48, true},          {SDL_SCANCODE_KP_8, 0x48, false},
        {SDL_SCANCODE_DELETE, 0x53, true},      {SDL_SCANCODE_KP_PERIOD, 0x53, false},
        {SDL_SCANCODE_KP_5, 0x4C, false},       {SDL_SCANCODE_PAUSE, 0, false},
        {SDL_SCANCODE_F13, 0, false},           {SDL_SCANCODE_UNKNOWN, 0, false},
    };
    for (const Place& p : places) {
        const pc::PcKey k = pc::PcKeyOf(p.sdl);
        EXPECT_EQ(k.scan, p.scan) << SDL_GetScancodeName(p.sdl);
        EXPECT_EQ(k.extended, p.extended) << SDL_GetScancodeName(p.sdl);
    }
}

// A press with SDL's modifier bits and the UTF-8 text it typed, empty if it typed none. The
// expected events are in order, and there may be none or several.
struct Press {
    SDL_Scancode sdl;
    uint16_t mod;
    const char* typed;
    std::vector<pc::KeyEvent> events;
};

// Compares field by field and gives a plain bool, so the caller has to print the differing values
// itself.
bool Same(const pc::KeyEvent& a, const pc::KeyEvent& b) {
    return a.down == b.down && a.scan == b.scan && a.extended == b.extended && a.keystroke == b.keystroke;
}

TEST(WindowKeys, APressGivesTheKeystrokeOfWhatItTypedOrElseOfTheKey) {
    // Typed text comes first: keypad 4 gives 0x4B34 with the text "4" and 0x4B00 without. In "аб"
    // the first character takes the key's scan code, 0x1EA0, and the second follows as an event of
    // scan code 0, 0xA1. Ctrl with A brings no text and gets character 1 from the key. An unknown
    // key whose text cannot be converted leaves no event at all, whereas E with such text is still
    // reported, with keystroke -1.
    const Press presses[] = {
        {SDL_SCANCODE_A, 0, "a", {{true, 0x1E, false, 0x1E61}}},
        {SDL_SCANCODE_A, KMOD_LSHIFT, "A", {{true, 0x1E, false, 0x1E41}}},
        {SDL_SCANCODE_A, 0, "ф", {{true, 0x1E, false, 0x1EE4}}},
        {SDL_SCANCODE_KP_4, 0, "4", {{true, 0x4B, false, 0x4B34}}},
        {SDL_SCANCODE_A, 0, "аб", {{true, 0x1E, false, 0x1EA0}, {true, 0, false, 0xA1}}},
        {SDL_SCANCODE_UNKNOWN, 0, "ё", {{true, 0, false, 0xF1}}},
        {SDL_SCANCODE_A, KMOD_LCTRL, "", {{true, 0x1E, false, 0x1E01}}},
        {SDL_SCANCODE_TAB, 0, "", {{true, 0x0F, false, 0x0F09}}},
        {SDL_SCANCODE_TAB, KMOD_RSHIFT, "", {{true, 0x0F, false, 0x0F00}}},
        {SDL_SCANCODE_KP_ENTER, 0, "", {{true, 0x1C, true, 0x1C0D}}},
        {SDL_SCANCODE_LEFT, 0, "", {{true, 0x4B, true, 0x4B00}}},
        {SDL_SCANCODE_KP_4, 0, "", {{true, 0x4B, false, 0x4B00}}},
        {SDL_SCANCODE_F11, 0, "", {{true, 0x57, false, 0x8500}}},
        {SDL_SCANCODE_KP_5, 0, "", {{true, 0x4C, false, -1}}},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, "", {{true, 0x2A, false, -1}}},
        // Text outside the code page, or not UTF-8 (cut off, overlong, a surrogate), types
        // nothing: the key's own keystroke stands.
        {SDL_SCANCODE_E, 0, "€", {{true, 0x12, false, -1}}},
        {SDL_SCANCODE_E, 0, "\xD0", {{true, 0x12, false, -1}}},
        {SDL_SCANCODE_E, 0, "\xC0\xAF", {{true, 0x12, false, -1}}},
        {SDL_SCANCODE_E, 0, "\xED\xA0\x80", {{true, 0x12, false, -1}}},
        {SDL_SCANCODE_UNKNOWN, 0, "€", {}},
        {SDL_SCANCODE_F13, 0, "", {}},
    };
    for (const Press& p : presses) {
        const std::vector<pc::KeyEvent> events = pc::PressEvents(p.sdl, p.mod, p.typed);
        // Fatal, since the loop below indexes the expected events by the number received.
        ASSERT_EQ(events.size(), p.events.size()) << SDL_GetScancodeName(p.sdl) << " typing '" << p.typed << "'";
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_TRUE(Same(events[i], p.events[i]))
                << SDL_GetScancodeName(p.sdl) << " typing '" << p.typed << "': event " << i << " has scan "
                << int(events[i].scan) << ", keystroke " << std::hex << events[i].keystroke;
    }
}

TEST(WindowKeys, AReleaseLetsGoOfThePcKey) {
    // A release takes no text or modifiers, so its keystroke is -1. Right and keypad 6 share scan
    // code 0x4D and differ only in the extended flag.
    const std::optional<pc::KeyEvent> up = pc::ReleaseEvent(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(up);
    EXPECT_TRUE(Same(*up, {false, 0x4D, true, -1}));
    EXPECT_TRUE(Same(*pc::ReleaseEvent(SDL_SCANCODE_KP_6), {false, 0x4D, false, -1}));
    // Keys without a PC scan code have nothing to let go of, so no event comes back.
    EXPECT_FALSE(pc::ReleaseEvent(SDL_SCANCODE_PAUSE));
    EXPECT_FALSE(pc::ReleaseEvent(SDL_SCANCODE_UNKNOWN));
}

TEST(WindowKeys, TextBecomesCodePage866Characters) {
    // One byte for each character, whatever its length in UTF-8: я takes two bytes there and
    // becomes 0xEF, № takes three and becomes 0xFC.
    EXPECT_EQ(pc::Cp866Characters("Aя№"), (std::vector<uint8_t>{'A', 0xEF, 0xFC}));
    // The emoji is well formed but not in the code page, so it is left out without a substitute.
    // The literal is split because b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(pc::Cp866Characters("a\xF0\x9F\x98\x80"
                                  "b"),
              (std::vector<uint8_t>{'a', 'b'}));  // no emoji
    // Malformed bytes vanish as well, here a stray continuation and an overlong sequence of three,
    // and the letters around them are kept in order.
    EXPECT_EQ(pc::Cp866Characters("a\x80"
                                  "b\xE0\x80\x80"
                                  "c"),
              (std::vector<uint8_t>{'a', 'b', 'c'}));
}

}  // namespace
