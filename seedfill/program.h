// seedfill: a fixed outline drawn in white, one region of it filled in blue from a seed.
#pragma once

#include <cstdint>

#include "seedfill/span_fill.h"

namespace seedfill {

inline constexpr uint16_t BorderColour = 15;   // white: the outline
inline constexpr uint16_t FillColour = 1;      // blue
inline constexpr int16_t SeedX = 245, SeedY = 110;

// The graphics device's screen as the fill sees it.
class DeviceSurface : public Surface {
public:
    uint16_t GetPixel(int16_t x, int16_t y) override;
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
};

// The frame, the circle and the arch, in the drawing colour that is current.
void DrawOutline();
// Draws the outline and fills the arch around the circle from the seed.
void DrawAndFill();
// The whole program: graphics start-up, the fill, the wait for Enter.
void Program();

}  // namespace seedfill
