// The PC keyboard behind a browser's keyboard: the key a KeyboardEvent's code names (the place
// on the keyboard, whatever the layout) and the keystroke a press makes with the character its
// key types, as the window gives them.
#pragma once

#include <optional>
#include <string_view>

#include "boundary/frontends/slow_motion.h"
#include "boundary/pc/frontend.h"

namespace pc {

// A browser key event, its fields as the browser names them.
struct BrowserKey {
    std::string_view code;  // "KeyA", "ArrowLeft", "Numpad4"
    std::string_view key;   // what it types ("a", "ф", "4") or its name ("ArrowLeft", "Enter")
    bool shift = false, ctrl = false, alt = false, meta = false;
};

// The key event of a press (repeats included); nullopt for a key that neither holds a PC key
// nor types a character of code page 866.
std::optional<KeyEvent> PressOf(const BrowserKey& k);
// The key event of a release; nullopt for a key that holds no PC key.
std::optional<KeyEvent> ReleaseOf(std::string_view code);

// The key of slow motion a press with Alt alone gives, if any.
using slow::ViewKey;
std::optional<ViewKey> ViewKeyOf(const BrowserKey& k);

}  // namespace pc
