// The table of held keys, by scan code, that the keyboard intercept keeps for the viewer.
#pragma once

#include <array>
#include <cstdint>

#include "boundary/pc/keyboard.h"

namespace shade3d {

// 1 while the key with that scan code is down; written only by KeyHook.
using KeyTable = std::array<uint8_t, 128>;

// Every key event: its entry follows the key, and the BIOS buffer is emptied so typed keys
// never pile up while the viewer runs.
void KeyHook(KeyTable& keyDown, const pc::KeyEvent& event);

// One read of an entry, fresh each time: the keyboard interrupt may have come in before it.
uint8_t ReadKeyDown(const KeyTable& keyDown, uint8_t scan);

}  // namespace shade3d
