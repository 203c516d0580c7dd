/*
 * Turns SDL key presses, releases and typed text into PC key events. Presses and releases both
 * find their key through PcKeyOf, so a release carries the same scan code and extended flag as its
 * press. For a press, the typed text is first converted to code page 866, and whether anything is
 * left of it decides where the keystroke comes from: the text, or the key with its modifiers.
 * Nothing is kept between calls.
 */
#include "boundary/frontends/window_keys.h"

#include "boundary/pc/text.h"
#include "boundary/pc/utf8.h"

namespace pc {
namespace {

struct Place {
    SDL_Scancode sdl;
    PcKey key;
};

// The keys other than letters, digits and F1-F10, whose SDL codes run in order. The keypad and
// the separate cursor block give the same scan codes; the grey ones are extended.
constexpr Place Places[] = {
    {SDL_SCANCODE_RETURN, {scan::Enter}},
    {SDL_SCANCODE_ESCAPE, {scan::Esc}},
    {SDL_SCANCODE_BACKSPACE, {scan::Backspace}},
    {SDL_SCANCODE_TAB, {scan::Tab}},
    {SDL_SCANCODE_SPACE, {scan::Space}},
    {SDL_SCANCODE_MINUS, {0x0C}},
    {SDL_SCANCODE_EQUALS, {0x0D}},
    {SDL_SCANCODE_LEFTBRACKET, {0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1B}},
    {SDL_SCANCODE_BACKSLASH, {0x2B}},
    {SDL_SCANCODE_NONUSHASH, {0x2B}},
    {SDL_SCANCODE_SEMICOLON, {0x27}},
    {SDL_SCANCODE_APOSTROPHE, {0x28}},
    {SDL_SCANCODE_GRAVE, {0x29}},
    {SDL_SCANCODE_COMMA, {0x33}},
    {SDL_SCANCODE_PERIOD, {0x34}},
    {SDL_SCANCODE_SLASH, {0x35}},
    {SDL_SCANCODE_NONUSBACKSLASH, {0x56}},
    {SDL_SCANCODE_CAPSLOCK, {0x3A}},
    {SDL_SCANCODE_F11, {scan::F11}},
    {SDL_SCANCODE_F12, {scan::F12}},
    {SDL_SCANCODE_PRINTSCREEN, {0x37, true}},
    {SDL_SCANCODE_SCROLLLOCK, {0x46}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {0x45}},
    {SDL_SCANCODE_LCTRL, {0x1D}},
    {SDL_SCANCODE_RCTRL, {0x1D, true}},
    {SDL_SCANCODE_LSHIFT, {0x2A}},
    {SDL_SCANCODE_RSHIFT, {0x36}},
    {SDL_SCANCODE_LALT, {0x38}},
    {SDL_SCANCODE_RALT, {0x38, true}},
    {SDL_SCANCODE_LGUI, {0x5B, true}},
    {SDL_SCANCODE_RGUI, {0x5C, true}},
    {SDL_SCANCODE_APPLICATION, {0x5D, true}},
    {SDL_SCANCODE_INSERT, {scan::Ins, true}},
    {SDL_SCANCODE_DELETE, {scan::Del, true}},
    {SDL_SCANCODE_HOME, {scan::Home, true}},
    {SDL_SCANCODE_END, {scan::End, true}},
    {SDL_SCANCODE_PAGEUP, {scan::PgUp, true}},
    {SDL_SCANCODE_PAGEDOWN, {scan::PgDn, true}},
    {SDL_SCANCODE_UP, {scan::Up, true}},
    {SDL_SCANCODE_DOWN, {scan::Down, true}},
    {SDL_SCANCODE_LEFT, {scan::Left, true}},
    {SDL_SCANCODE_RIGHT, {scan::Right, true}},
    {SDL_SCANCODE_KP_7, {scan::Home}},
    {SDL_SCANCODE_KP_8, {scan::Up}},
    {SDL_SCANCODE_KP_9, {scan::PgUp}},
    {SDL_SCANCODE_KP_4, {scan::Left}},
    {SDL_SCANCODE_KP_5, {0x4C}},
    {SDL_SCANCODE_KP_6, {scan::Right}},
    {SDL_SCANCODE_KP_1, {scan::End}},
    {SDL_SCANCODE_KP_2, {scan::Down}},
    {SDL_SCANCODE_KP_3, {scan::PgDn}},
    {SDL_SCANCODE_KP_0, {scan::Ins}},
    {SDL_SCANCODE_KP_PERIOD, {scan::Del}},
    {SDL_SCANCODE_KP_MINUS, {0x4A}},
    {SDL_SCANCODE_KP_PLUS, {0x4E}},
    {SDL_SCANCODE_KP_MULTIPLY, {0x37}},
    {SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
    {SDL_SCANCODE_KP_ENTER, {scan::Enter, true}},
};

}  // namespace

PcKey PcKeyOf(SDL_Scancode sc) {
    // SDL numbers the letters alphabetically, PC scan codes follow the keyboard's rows, hence a
    // table indexed 0 to 25.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {scan::Letters[sc - SDL_SCANCODE_A]};
    // SDL puts 0 after 9, as the key row does: 1 gives 0x02, and 0, nine further on, gives 0x0B.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return {uint8_t(0x02 + (sc - SDL_SCANCODE_1))};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return {uint8_t(scan::F1 + (sc - SDL_SCANCODE_F1))};
    for (const Place& p : Places)
        if (p.sdl == sc) return p.key;
    return {};
}

std::vector<uint8_t> Cp866Characters(std::string_view utf8) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < utf8.size();) {
        // The loop has no step of its own: this call must move i on, even past bytes it cannot
        // decode, or the loop would not end.
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (const std::optional<uint8_t> byte = c ? Cp866Of(*c) : std::nullopt) out.push_back(*byte);
    }
    return out;
}

std::vector<KeyEvent> PressEvents(SDL_Scancode sc, uint16_t mod, std::string_view typed) {
    const PcKey k = PcKeyOf(sc);
    const std::vector<uint8_t> text = Cp866Characters(typed);
    std::vector<KeyEvent> events;
    // Also taken when something was typed but code page 866 has none of it; the key then counts as
    // pressed without text.
    if (text.empty()) {
        const int32_t keystroke = KeystrokeOf({k.scan, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, std::nullopt});
        // A key without a keystroke is still reported by its scan code, with a negative keystroke.
        // The list stays empty only when both are missing.
        if (k.scan != 0 || keystroke >= 0) events.push_back({true, k.scan, k.extended, keystroke});
        return events;
    }
    // Shift and Ctrl are passed as false because the typed character already reflects them. With
    // an unknown key the scan code is 0, and the event is still sent for its character.
    events.push_back({true, k.scan, k.extended, KeystrokeOf({k.scan, false, false, text[0]})});
    // Three characters make three events, the last two with scan code 0 and the bare character, 0
    // to 255, as keystroke.
    for (size_t i = 1; i < text.size(); ++i) events.push_back({true, 0, false, text[i]});
    return events;
}

std::optional<KeyEvent> ReleaseEvent(SDL_Scancode sc) {
    const PcKey k = PcKeyOf(sc);
    if (k.scan == 0) return std::nullopt;
    // The extended flag keeps the right Ctrl's release apart from the left's, as both have scan
    // code 0x1D; -1 means no keystroke.
    return KeyEvent{false, k.scan, k.extended, -1};
}

}  // namespace pc
