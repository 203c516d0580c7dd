// The arithmetic the programs rely on: rounding as the run time does it, and the 40-bit real.
#pragma once

#include <cstdint>

namespace pc {

// Round: to the nearest integer, halves away from zero. Outside the 32-bit range (or NaN) it
// ends the program with run-time error 207, as the run time's Round does.
int32_t Round(double v);
// Rounding with exact halves to the even neighbour, in extended precision; outside the
// 32-bit range it ends the program with run-time error 207 like Round.
int32_t RoundHalfEven(long double v);
// A value held in the 6-byte real: rounded once to a 40-bit significand, nearest, ties to
// even. A double converts to long double exactly, so either width gives the held value.
double Real48(long double v);

}  // namespace pc
