// The off-screen picture every frame is drawn into, the view window that alone is copied to
// the screen, and the palette of three colour families loaded ramp by ramp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "boundary/pc/screen.h"

namespace shade3d {

constexpr int BufferColumns = 320;
constexpr int BufferRows = 200;

// One palette index per pixel, stored column by column: pixel (x, y) is byte x*200 + y.
using FrameBuffer = std::array<uint8_t, BufferColumns * BufferRows>;

// The view window, both ends included; buffer and screen share its coordinates.
constexpr int WindowLeft = 100, WindowRight = 220;
constexpr int WindowTop = 50, WindowBottom = 150;

constexpr uint8_t WindowBackground = 185;  // a dark blue

// Taken from the heap once, not cleared; too little memory ends the program with the run-time
// error report.
std::unique_ptr<FrameBuffer> TakeFrameBuffer();

// No bounds check: the model's limits keep every pixel inside the buffer.
inline void PutPixel(FrameBuffer& fb, int x, int y, uint8_t colour) {
    fb[static_cast<size_t>(x * BufferRows + y)] = colour;
}
inline uint8_t BufferPixel(const FrameBuffer& fb, int x, int y) { return fb[static_cast<size_t>(x * BufferRows + y)]; }

void ClearWindow(FrameBuffer& fb, uint8_t colour);
// The window of the buffer to video memory, then the display shows the frame.
void CopyWindow(const FrameBuffer& fb);

// Loads DAC registers first..last with a ramp from one colour to another, computed in the
// 40-bit real. first = last divides by zero: the run-time error report.
void SetRamp(uint8_t first, uint8_t last, pc::Rgb6 from, pc::Rgb6 to);

// The viewer's palette: green 0..79, red 80..159, blue 160..239, each black to the pure colour
// over 61 entries, then on to a pale tint over 19.
void LoadPalette();

}  // namespace shade3d
