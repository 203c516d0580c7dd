// The graphics device, with the operations of the graphics unit, in its 640x480 16-colour mode.
#pragma once

#include <cstdint>
#include <string>

#include "boundary/pc/screen.h"
#include "boundary/pc/stop.h"

namespace pc {

// GraphResult codes.
// NOLINTBEGIN(readability-identifier-naming): the graphics unit's own names
constexpr int grOk = 0;
constexpr int grNotDetected = -2;
constexpr int grInvalidMode = -10;
// NOLINTEND(readability-identifier-naming)

constexpr int16_t Detect = 0;
constexpr int16_t VGA = 9;
constexpr int16_t VGAHi = 2;
constexpr uint16_t SolidLn = 0, DottedLn = 1;
constexpr uint16_t NormWidth = 1;
constexpr uint16_t DefaultFont = 0, ComplexFont = 8;
constexpr uint16_t HorizDir = 0;

// driver 9 (VGA) with mode 2, or 0 (detect); path is accepted and not used.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path);
int16_t GraphResult();  // the last result; reading it clears it to grOk
void CloseGraph();      // back to the text screen
void ClearDevice();
int16_t GetMaxX();
int16_t GetMaxY();
void SetColor(uint16_t colour);
uint16_t GetColor();
void SetPalette(uint16_t entry, int16_t value);
void SetBkColor(uint16_t colour);
uint16_t GetBkColor();
inline void PutPixel(int16_t x, int16_t y, uint16_t colour);
inline uint16_t GetPixel(int16_t x, int16_t y);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void MoveTo(int16_t x, int16_t y);
void LineTo(int16_t x, int16_t y);
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);
void Circle(int16_t x, int16_t y, uint16_t radius);
void Arc(int16_t x, int16_t y, uint16_t startAngle, uint16_t endAngle, uint16_t radius);
void OutText(const std::string& cp866);
void OutTextXY(int16_t x, int16_t y, const std::string& cp866);
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size);

// The graphics start-up shared by linerast, circrast, seedfill, scale2d and rotate2d:
// InitGraph(9, 2, "d:\lab\drivers"); on failure the program ends at once with exit code 1.
void StartGraphicsOrExit();

// What the machine holds of the device: a fresh one has no pending result. Whether it is up is
// deviceScreen.
struct GraphicsDevice {
    int16_t result = grOk;
    uint8_t colour = 15;
    uint8_t background = 0;
    int16_t x = 0, y = 0;  // the current position
    uint16_t linePattern = 0xFFFF;
    uint16_t font = DefaultFont;
    uint16_t size = 1;
};

// The device's picture, the size of its mode.
constexpr uint16_t DeviceWidth = 640, DeviceHeight = 480;
// The frontend looks at what is new once in so many draws (Drew) or pixels.
constexpr uint32_t DrawsBetweenLooks = 4096;

// A program's innermost loop, inline: while the device is up, the screen it draws on; null
// otherwise. Set by InitGraph, cleared by CloseGraph and by a fresh machine; a mode set behind
// the device's back is seen by the mode.
inline Screen* deviceScreen = nullptr;

// The rest, out of line: the device not up (an error), and the frontend's look now and then.
[[gnu::cold, gnu::noinline]] void PutPixelSlowly(int16_t x, int16_t y, uint16_t colour);
[[gnu::cold, gnu::noinline]] uint16_t GetPixelSlowly(int16_t x, int16_t y);
// The frontend's look at what is new, now and then, and at once after a stop signal.
[[gnu::cold, gnu::noinline]] void PixelsDue();

inline bool DeviceUp() { return deviceScreen && deviceScreen->mode == Mode::Vga640x480x16; }

inline void PutPixel(int16_t x, int16_t y, uint16_t colour) {
    if (!DeviceUp()) [[unlikely]]
        return PutPixelSlowly(x, y, colour);
    // The screen's own count of changes says when the frontend is due a look.
    Screen& s = *deviceScreen;
    if (uint16_t(x) < DeviceWidth && uint16_t(y) < DeviceHeight) {
        s.SetPixel(x, y, uint8_t(colour & 15));
        if (s.changes % DrawsBetweenLooks == 0) [[unlikely]]
            PixelsDue();
    }
    if (StopSignal() != 0) [[unlikely]]
        PixelsDue();
}

inline uint16_t GetPixel(int16_t x, int16_t y) {
    if (!DeviceUp()) [[unlikely]]
        return GetPixelSlowly(x, y);
    const Screen& s = *deviceScreen;
    return uint16_t(x) < DeviceWidth && uint16_t(y) < DeviceHeight ? s.Pixel(x, y) : 0;
}

}  // namespace pc
