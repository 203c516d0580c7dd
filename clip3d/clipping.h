// Clipping the segment by the box, and the two ways of showing the result: the part inside
// (inner clipping) or the parts outside (outer clipping).
#pragma once

#include <cstdint>
#include <vector>

#include "clip3d/objects.h"
#include "clip3d/vec3.h"

namespace clip3d {

constexpr uint16_t Solid = 0;
constexpr uint16_t Dotted = 1;

// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct Piece {
    Vec3 From;
    Vec3 To;
    uint16_t Style;
    friend bool operator==(const Piece&, const Piece&) = default;
};
// NOLINTEND(readability-identifier-naming)

// The display rule: which pieces of the segment are drawn, from current coordinates.
std::vector<Piece> VisiblePieces(const SpaceSegment& s);

// The mode rule: "a"/"A" select inner clipping, "s"/"S" outer, only for an existing segment
// that the last clipping found inside the box.
void ApplyModeKey(SpaceSegment& s, bool segmentExists, char key);

}  // namespace clip3d
