// The segment file "data.txt": every line one segment, its numbers split on spaces.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "clip2d/clipping.h"

namespace clip2d {

// Maximal runs of characters other than the space; a tab belongs to a token.
std::vector<std::string_view> Tokens(std::string_view line);
// The standard whole-number conversion, 0 for a token that does not convert, low 16 bits.
int16_t FieldValue(std::string_view token);
// The first four tokens give X1, Y1, X2, Y2; fields no token reaches stay 0.
SegmentRecord SegmentFromLine(std::string_view line);

// The table grows past MaxSegments for a longer file, up to the most a 16-bit count holds;
// lines beyond that are not read.
constexpr int MaxFileSegments = 32767;

// Reads "data.txt" in the current directory under the input/output check (a missing file is
// run-time error 2).
SegmentTable ReadSegments();

}  // namespace clip2d
