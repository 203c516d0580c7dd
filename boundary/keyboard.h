// The keyboard as the PC has it: the BIOS keystroke buffer that ReadKey and line input take
// from, and the table of held keys by scan code that the viewer reads.
#pragma once

#include <cstdint>
#include <functional>

#include "frontend.h"

namespace pc {

// One look at the keyboard: applies at most one event from the frontend (queueing its
// keystroke, updating the key-state table and calling the hook). Returns whether one came.
bool LookAtKeyboard(Look why);

// The BIOS buffer.
bool KeystrokeWaiting();
int32_t TakeKeystroke();          // (scan << 8) | char, or -1 when empty
void FlushKeystrokes();

// The key-state table: 128 entries by scan code, 1 while the key is down. Reading an entry is
// a look at the keyboard.
uint8_t KeyDown(uint8_t scan);
// Waits (blocking) until the next key event has been applied.
void WaitForKeyEvent();
// Called for every key event as it is applied, before its keystroke is stored; empty to remove.
void SetKeyHook(std::function<void(const KeyEvent&)> hook);

void ResetKeyboard();             // part of StartMachine

}  // namespace pc
