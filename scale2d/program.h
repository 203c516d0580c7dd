// scale2d: the five-point figure shown for 20 seconds, then scaled by two typed factors.
#pragma once

#include <cstdint>

#include "scale2d/pentagon.h"

namespace scale2d {

inline constexpr uint16_t FigureColour = 4;   // red
inline constexpr uint32_t ShowMs = 20000;

void DrawPentagon(Pentagon p);    // in red
void ErasePentagon(Pentagon p);   // in black

// The whole program.
void Program();

}  // namespace scale2d
