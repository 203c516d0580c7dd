/*
 * Turns browser key events into PC key events. A press or a release first has its code looked up
 * as a scan code with an extended flag, by pattern for letters, digits and F1-F10 and by table for
 * the rest. A press then adds the code page 866 character from the event's key field, if the
 * modifiers let it type, and gets its keystroke from both. Nothing is kept between calls, so each
 * event is judged only by the fields it carries.
 */
#include "boundary/frontends/web_keys.h"

#include <array>
#include <cstdint>

#include "boundary/pc/keystroke.h"
#include "boundary/pc/text.h"
#include "boundary/pc/utf8.h"

namespace pc {
namespace {

struct Place {
    std::string_view code;
    PcKey key;
};

// The keys other than letters, digits and F1-F10. The keypad and the separate cursor block
// give the same scan codes; the grey ones are extended.
constexpr std::array<Place, 57> Places{{
    {"Enter", {scan::Enter}},
    {"Escape", {scan::Esc}},
    {"Backspace", {scan::Backspace}},
    {"Tab", {scan::Tab}},
    {"Space", {scan::Space}},
    {"Minus", {0x0C}},
    {"Equal", {0x0D}},
    {"BracketLeft", {0x1A}},
    {"BracketRight", {0x1B}},
    {"Backslash", {0x2B}},
    {"IntlBackslash", {0x56}},
    {"Semicolon", {0x27}},
    {"Quote", {0x28}},
    {"Backquote", {0x29}},
    {"Comma", {0x33}},
    {"Period", {0x34}},
    {"Slash", {0x35}},
    {"CapsLock", {0x3A}},
    {"F11", {scan::F11}},
    {"F12", {scan::F12}},
    {"PrintScreen", {0x37, true}},
    {"ScrollLock", {0x46}},
    {"NumLock", {0x45}},
    {"ControlLeft", {0x1D}},
    {"ControlRight", {0x1D, true}},
    {"ShiftLeft", {0x2A}},
    {"ShiftRight", {0x36}},
    {"AltLeft", {0x38}},
    {"AltRight", {0x38, true}},
    {"MetaLeft", {0x5B, true}},
    {"MetaRight", {0x5C, true}},
    {"ContextMenu", {0x5D, true}},
    {"Insert", {scan::Ins, true}},
    {"Delete", {scan::Del, true}},
    {"Home", {scan::Home, true}},
    {"End", {scan::End, true}},
    {"PageUp", {scan::PgUp, true}},
    {"PageDown", {scan::PgDn, true}},
    {"ArrowUp", {scan::Up, true}},
    {"ArrowDown", {scan::Down, true}},
    {"ArrowLeft", {scan::Left, true}},
    {"ArrowRight", {scan::Right, true}},
    {"Numpad7", {scan::Home}},
    {"Numpad8", {scan::Up}},
    {"Numpad9", {scan::PgUp}},
    {"Numpad4", {scan::Left}},
    {"Numpad5", {0x4C}},
    {"Numpad6", {scan::Right}},
    {"Numpad1", {scan::End}},
    {"Numpad2", {scan::Down}},
    {"Numpad3", {scan::PgDn}},
    {"Numpad0", {scan::Ins}},
    {"NumpadDecimal", {scan::Del}},
    {"NumpadSubtract", {0x4A}},
    {"NumpadAdd", {0x4E}},
    {"NumpadMultiply", {0x37}},
    {"NumpadDivide", {0x35, true}},
}};

// A code that matches nothing gives scan 0, which PressOf and ReleaseOf take to mean no PC key.
PcKey PcKeyOf(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return {scan::Letters[code[3] - 'A']};
    // The digit row runs 1 to 9 and then 0, so "Digit1" gives 0x02, "Digit9" 0x0A and "Digit0"
    // 0x0B.
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return {uint8_t(code[5] == '0' ? 0x0B : 0x02 + (code[5] - '1'))};
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        const int n = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        // "F5" gives n = 5 and so scan::F1 + 4. F11 and F12 do not follow on from F10 here: they
        // fall through to the table.
        if (n >= 1 && n <= 10) return {uint8_t(scan::F1 + n - 1)};
    }
    if (code == "NumpadEnter") return {scan::Enter, true};
    for (const Place& p : Places)
        if (p.code == code) return p.key;
    return {};
}

// The code page 866 character that key types: one Unicode character (a name such as
// "Enter" types none, nor does one the code page lacks).
std::optional<uint8_t> CharacterOf(std::string_view key) {
    size_t at = 0;
    const std::optional<char32_t> c = key.empty() ? std::nullopt : NextCodePoint(key, at);
    // The whole string must be one character: "Enter" decodes its E and stops at 1 of 5 bytes, so
    // it types nothing, while "ф" uses up both its bytes.
    if (!c || at != key.size() || *c < 0x20 || *c == 0x7F) return std::nullopt;
    return Cp866Of(*c);
}

}  // namespace

std::optional<KeyEvent> PressOf(const BrowserKey& b) {
    const PcKey k = PcKeyOf(b.code);
    // Ctrl or Alt alone change what a key means; both together are AltGr, which types.
    const bool typing = !b.meta && b.ctrl == b.alt;
    // Alt reaches KeystrokeOf only through typing: with Alt or Ctrl alone the character is
    // withheld.
    const int32_t keystroke = KeystrokeOf({k.scan, b.shift, b.ctrl, typing ? CharacterOf(b.key) : std::nullopt});
    // Either half is enough: a key with an unknown code that types a character passes with scan 0,
    // and one with a scan code but no keystroke passes with a negative keystroke.
    if (k.scan == 0 && keystroke < 0) return std::nullopt;
    return KeyEvent{true, k.scan, k.extended, keystroke};
}

// PressOf does not leave these combinations out: Alt+S makes an event there too, so a caller that
// wants to keep them from the program must ask here as well.
std::optional<ViewKey> ViewKeyOf(const BrowserKey& b) {
    if (!b.alt || b.ctrl || b.meta || b.shift) return std::nullopt;
    if (b.code == "KeyS") return ViewKey::SlowMotion;
    if (b.code == "ArrowUp") return ViewKey::Faster;
    if (b.code == "ArrowDown") return ViewKey::Slower;
    if (b.code == "KeyP") return ViewKey::Pause;
    if (b.code == "KeyN") return ViewKey::NextStep;
    return std::nullopt;
}

std::optional<KeyEvent> ReleaseOf(std::string_view code) {
    const PcKey k = PcKeyOf(code);
    // A press that passed on its character alone gets no release event.
    if (k.scan == 0) return std::nullopt;
    return KeyEvent{false, k.scan, k.extended, -1};
}

}  // namespace pc
