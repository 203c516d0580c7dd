// The PC keyboard behind a browser's keyboard: the key a KeyboardEvent's code names (the place
// on the keyboard, whatever the layout) and the keystroke a press makes with the character its
// key types, as the window gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "../frontend.h"

namespace pc {

// A browser key event, its fields as the browser names them.
struct BrowserKey {
    std::string_view code;   // "KeyA", "ArrowLeft", "Numpad4"
    std::string_view key;    // what it types ("a", "ф", "4") or its name ("ArrowLeft", "Enter")
    bool shift = false, ctrl = false, alt = false, meta = false;
};

// The key event of a press (repeats included); nullopt for a key that neither holds a PC key
// nor types a character of code page 866.
std::optional<KeyEvent> PressOf(const BrowserKey& k);
// The key event of a release; nullopt for a key that holds no PC key.
std::optional<KeyEvent> ReleaseOf(std::string_view code);

// The teaching view's keys, with Alt alone: slow motion on and off, faster, slower, paused and
// one step on. They never reach a program. The page's buttons give them by these numbers.
enum class ViewKey : uint8_t { SlowMotion = 0, Faster = 1, Slower = 2, Pause = 3, NextStep = 4 };
std::optional<ViewKey> ViewKeyOf(const BrowserKey& k);
// Whether holding the key down repeats it: speed and steps follow repeats, switches do not.
inline bool Repeats(ViewKey k) { return k == ViewKey::Faster || k == ViewKey::Slower || k == ViewKey::NextStep; }

}  // namespace pc
