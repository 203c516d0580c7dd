// The PC hardware and firmware the viewer drives directly: the BIOS video mode service, the
// 320x200 256-colour video memory, the DAC ports and the BIOS keyboard intercept.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "boundary/pc/keyboard.h"

namespace pc {

// INT 10h, AH = 00h: 13h is 320x200 in 256 colours (cleared to 0, default DAC loaded), 03h is
// 80x25 colour text (cleared). Other modes are ignored, as an adapter without them would.
void SetVideoMode(uint8_t mode);

// The DAC ports: 3C8h sets the write index; each three writes to 3C9h give red, green and blue
// of that register (low six bits), after which the index moves on to the next register.
// Other ports are not wired.
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
void PortOut(uint16_t port, uint8_t value);

// Video memory of mode 13h (segment A000h): 320x200 bytes, row by row. Empty in other modes.
constexpr int VideoColumns = 320;
constexpr int VideoRows = 200;
std::span<uint8_t> VideoMemory();
// The picture in video memory is complete: the display shows it as one frame (paced to the
// display in a window, one frame of program time headless).
void ShowFrame();

// The BIOS keyboard intercept (INT 15h, AH = 4Fh): while an intercept lives, its handler sees
// every key event, press or release, before the BIOS stores the keystroke. Destroying it puts
// the previous state back, on every way out of the program.
class KeyboardIntercept {
public:
    explicit KeyboardIntercept(std::function<void(const KeyEvent&)> handler);
    ~KeyboardIntercept();
    KeyboardIntercept(const KeyboardIntercept&) = delete;
    KeyboardIntercept& operator=(const KeyboardIntercept&) = delete;
};

// A keyboard interrupt may come in here: a program that re-reads memory its handler writes
// calls this before each read. Applies at most one pending key event.
void TakeKeyboardInterrupt();

// What the machine holds of the DAC ports: where the next 3C9h write goes, the register and
// which of its three components.
struct DacPort {
    uint8_t index = 0;
    int component = 0;
};

}  // namespace pc
