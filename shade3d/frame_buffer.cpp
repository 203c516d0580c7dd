/*
 * Pixels gather in a heap buffer held column by column, and only the view window is carried over
 * into row-ordered video memory when a frame is shown. The palette goes to the DAC as ramps, one
 * colour component worked out at a time. The buffer's bytes are indeterminate when it is taken, so
 * the window has to be cleared before the first drawing.
 */
#include "shade3d/frame_buffer.h"

#include <new>

#include "boundary/pc/real.h"
#include "boundary/pc/runtime.h"
#include "boundary/pc/vga.h"

namespace shade3d {

std::unique_ptr<FrameBuffer> TakeFrameBuffer() {
    std::unique_ptr<FrameBuffer> fb(new (std::nothrow) FrameBuffer);
    if (!fb) pc::RuntimeError(203);  // heap overflow
    return fb;
}

void ClearWindow(FrameBuffer& fb, uint8_t colour) {
    for (int x = WindowLeft; x <= WindowRight; ++x) {
        for (int y = WindowTop; y <= WindowBottom; ++y) PutPixel(fb, x, y, colour);
    }
}

void CopyWindow(const FrameBuffer& fb) {
    const std::span<uint8_t> screen = pc::VideoMemory();
    if (screen.size() == size_t(pc::VideoColumns) * pc::VideoRows) {  // empty outside mode 13h
        for (int x = WindowLeft; x <= WindowRight; ++x) {
            for (int y = WindowTop; y <= WindowBottom; ++y) {
                screen[size_t(y) * pc::VideoColumns + size_t(x)] = BufferPixel(fb, x, y);
            }
        }
    }
    pc::ShowFrame();
}

namespace {

// One component of ramp entry `step` of `steps`: quotient, product and sum each held in the
// 40-bit real, as the run time computes them.
uint8_t RampComponent(uint8_t c1, uint8_t c2, int step, int steps) {
    // The difference is signed, so a falling component gets a negative slope. Entry 100 of the
    // ramp 80..140 from 0 to 63 is step 20 of 60: 63/60 = 1.05, times 20 gives 21.
    const double slope = pc::Real48(double(int(c2) - int(c1)) / double(steps));
    const double value = pc::Real48(pc::Real48(slope * double(step)) + double(c1));
    return static_cast<uint8_t>(pc::Round(value));
}

}  // namespace

void SetRamp(uint8_t first, uint8_t last, pc::Rgb6 from, pc::Rgb6 to) {
    if (first > last) return;
    if (first == last) pc::RuntimeError(200);  // division by zero
    const int steps = last - first;
    // An int counter lets the loop end when last is 255; a uint8_t would wrap to 0 and go on.
    for (int i = first; i <= last; ++i) {
        const int step = i - first;
        // The index goes first, then red, green and blue in the order the DAC expects.
        pc::PortOut(pc::DacWriteIndex, static_cast<uint8_t>(i));
        pc::PortOut(pc::DacData, RampComponent(from.r, to.r, step, steps));
        pc::PortOut(pc::DacData, RampComponent(from.g, to.g, step, steps));
        pc::PortOut(pc::DacData, RampComponent(from.b, to.b, step, steps));
    }
}

void LoadPalette() {
    SetRamp(80, 140, {0, 0, 0}, {63, 0, 0});
    SetRamp(141, 159, {63, 0, 0}, {63, 42, 42});
    SetRamp(0, 60, {0, 0, 0}, {0, 63, 0});
    SetRamp(61, 79, {0, 63, 0}, {42, 63, 42});
    SetRamp(160, 220, {0, 0, 0}, {0, 0, 63});
    SetRamp(221, 239, {0, 0, 63}, {42, 42, 63});
}

}  // namespace shade3d
