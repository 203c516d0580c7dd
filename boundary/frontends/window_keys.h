// The PC keyboard behind the window's: the PC key in the place of each SDL key, and the key
// events a press or a release makes.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "boundary/pc/keyboard.h"
#include "boundary/pc/keystroke.h"

namespace pc {

// The PC key in the place of an SDL key; scan 0 when the PC keyboard has none there.
PcKey PcKeyOf(SDL_Scancode sc);

// The key events of a press with the modifiers mod (SDL's KMOD_ bits) and the UTF-8 text it
// typed. The first character typed is the press of the key; more (from an input method)
// follow as keystrokes of no key. Without text the key's own keystroke, if it has one.
// SDL_SCANCODE_UNKNOWN with text: text that came without a key.
std::vector<KeyEvent> PressEvents(SDL_Scancode sc, uint16_t mod, std::string_view typed);

// The key event of a release; nullopt for a key that holds no PC key.
std::optional<KeyEvent> ReleaseEvent(SDL_Scancode sc);

// The code page 866 characters of UTF-8 text; characters the code page lacks and bytes that
// are not UTF-8 type nothing.
std::vector<uint8_t> Cp866Characters(std::string_view utf8);

}  // namespace pc
