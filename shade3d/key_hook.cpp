/*
 * Scan codes are masked to seven bits, keeping every index inside the 128-entry table, and each
 * read first takes a pending keyboard interrupt.
 */
#include "shade3d/key_hook.h"

#include "boundary/pc/keyboard.h"
#include "boundary/pc/vga.h"

namespace shade3d {

void KeyHook(KeyTable& keyDown, const pc::KeyEvent& event) {
    keyDown[event.scan & 0x7F] = event.down ? 1 : 0;
    pc::FlushKeystrokes();
}

uint8_t ReadKeyDown(const KeyTable& keyDown, uint8_t scan) {
    pc::TakeKeyboardInterrupt();
    return keyDown[scan & 0x7F];
}

}  // namespace shade3d
