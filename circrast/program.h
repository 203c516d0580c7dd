// circrast: one fixed circle rasterized by Bresenham's method, drawn in yellow, with a step
// table of every plotted point written to "d:\lab\bin\result4.txt".
#pragma once

#include <cstdint>

#include "circrast/circle_steps.h"

namespace circrast {

inline constexpr Point Centre{240, 240};
inline constexpr int16_t Radius = 8;
inline constexpr uint16_t Colour = 14;   // yellow
inline constexpr const char* TablePath = "d:\\lab\\bin\\result4.txt";

// The whole method with its table; the table is closed after the Enter key.
void TraceCircle();
// The whole program: graphics start-up, the circle, then a key.
void Program();

}  // namespace circrast
