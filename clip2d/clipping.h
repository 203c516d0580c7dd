// The segment table and the clipping core: region codes, window crossings and visibility classes.
// Pure: no drawing and no console here.
//
// The region codes, and the rejection of a segment whose ends share a "1", are the textbook's
// (Cohen and Sutherland's four-bit codes, here strings of '0' and '1'). What follows them is
// the original program's own: instead of moving an outside end to its crossing and coding it
// again, it meets the segment's line with each edge once, keeps at most two accepted crossings
// and draws between them. It is kept as it was, because the figures and the result table
// depend on it, down to its rounding and its gaps (a segment parallel to an axis gets no
// crossing, a crossing at (0, 0) counts as none).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace clip2d {

// The window's edges belong to it.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct Window {
    int16_t XMin = 0;  // left edge
    int16_t YMin = 0;  // top edge
    int16_t XMax = 0;  // right edge
    int16_t YMax = 0;  // bottom edge
};
// NOLINTEND(readability-identifier-naming)

// Visibility classes.
constexpr uint8_t Hidden = 0, Clipped = 1, WhollyInside = 2;

// Edges as StraddlesEdge numbers them (not the order of the code positions).
enum Edge : int { LeftEdge = 1, RightEdge = 2, TopEdge = 3, BottomEdge = 4 };

// The line met with one edge as the crossings worked it out: the point, and whether it was taken
// (stored), lay beyond the window's extent along the edge, or was refused because the segment
// neither has both ends outside nor straddles the edge. Kept for the notes.
struct Candidate {
    enum Verdict : uint8_t { NotComputed, Taken, OffTheWindow, NotCrossed };
    int32_t x = 0, y = 0;
    Verdict verdict = NotComputed;
};

// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct SegmentRecord {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    std::string StartCode;  // region codes: empty until clipped, then four of '0' and '1'
    std::string EndCode;
    std::string CommonCode;
    uint8_t Visibility = Hidden;
    int32_t Hit1X = 0;  // crossing slots; (0, 0) counts as empty
    int32_t Hit1Y = 0;
    int32_t Hit2X = 0;
    int32_t Hit2Y = 0;
    std::array<Candidate, 4> Candidates{};  // by Edge less 1: the crossings worked out
};
// NOLINTEND(readability-identifier-naming)

// The table starts with room for MaxSegments records and grows for a longer file; the number of
// segments is its size.
constexpr int MaxSegments = 10;
using SegmentTable = std::vector<SegmentRecord>;

inline const std::string InsideCode = "0000";

// The textbook part, the region codes.
// Positions 1..4: above the top edge, below the bottom, right of the right edge, left of the left.
std::string RegionCode(const Window& w, int32_t x, int32_t y);
// '1' exactly where both codes have '1'.
std::string CommonCodeOf(const std::string& a, const std::string& b);

// The original program's own part, the crossings.
// The first crossing goes to slot 1 (while that holds (0, 0)), every later one over slot 2.
void AddHit(SegmentRecord& s, int16_t x, int16_t y);
bool BothOutside(const SegmentRecord& s);
bool StraddlesEdge(const SegmentRecord& s, const Window& w, Edge edge);
int HitCount(const SegmentRecord& s);

// Region codes, rejection and window crossings of every segment (slots must start empty).
void ClipSegments(SegmentTable& segments, const Window& w);
// Visibility of every segment from its crossings and codes.
void ClassifySegments(SegmentTable& segments);
// The class ClassifySegments gives the segment.
uint8_t ClassOf(const SegmentRecord& s);

// Words for the notes: "taken", "off the window", "not crossed", "not computed"; "hidden",
// "clipped", "wholly inside".
const char* VerdictName(Candidate::Verdict verdict);
const char* ClassName(uint8_t visibility);

// A line the second picture draws.
struct Piece {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Piece&) const = default;
};
// What the second picture shows of a clipped segment: nothing, the whole segment, the part
// between its crossings, or the part from each inside end to its crossing.
std::vector<Piece> VisibleParts(const SegmentRecord& s);

// One line of the result table: the twelve items, two spaces between them.
std::string TableLine(const SegmentRecord& s);

}  // namespace clip2d
