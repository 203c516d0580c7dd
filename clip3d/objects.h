// The box and the segment in space, and the points they are made of. Every point keeps the base
// coordinates it was built with and current coordinates that a turn recomputes from them, so
// turning never piles up rounding. Plain value types: nothing destroys them through a root.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "clip3d/vec3.h"

namespace clip3d {

// A point that turns about a pivot by whole degrees about the X, Y and Z axes.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct TurnPoint {
    int32_t X = 0, Y = 0, Z = 0;                 // current
    int32_t BaseX = 0, BaseY = 0, BaseZ = 0;     // as built
    int32_t AngleX = 0, AngleY = 0, AngleZ = 0;  // total turn, degrees, within -359..359

    void Init(Vec3 p);
    void Reset();
    // Adds delta to the angles and turns the base position about pivot by the totals.
    void Turn(Vec3 delta, Vec3 pivot);

    Vec3 Current() const { return {X, Y, Z}; }
    Vec3 Base() const { return {BaseX, BaseY, BaseZ}; }
};
// NOLINTEND(readability-identifier-naming)

// Vertex indices of the six faces; the first three of each give its normal.
constexpr std::array<std::array<uint8_t, 4>, 6> FaceTable = {{
    {3, 2, 1, 0},  // Z = Left.Z
    {3, 7, 6, 2},  // X = Right.X
    {7, 4, 5, 6},  // Z = Right.Z
    {4, 0, 1, 5},  // X = Left.X
    {1, 2, 6, 5},  // Y = Right.Y
    {0, 4, 7, 3},  // Y = Left.Y
}};

// The pair of opposite faces each face belongs to: 0 the X faces, 1 the Y faces, 2 the Z faces.
constexpr std::array<uint8_t, 6> FacePair = {2, 0, 2, 0, 1, 1};

// The box between two opposite corners, with one normal per face (held as a point that turns
// like the vertices) and the pivot the show turns it about.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct Body {
    std::array<TurnPoint, 8> Vertex{};
    Vec3 Pivot{};
    std::array<TurnPoint, 6> Normal{};
    std::array<std::array<uint8_t, 4>, 6> Faces{};

    void Init(Vec3 left, Vec3 right);
    void Reset();
    void Turn(Vec3 delta);
};
// NOLINTEND(readability-identifier-naming)

// Where a segment met the planes of a pair of opposite faces: the parameter where it runs into
// the box (across the face whose normal it follows) and the one where it runs out; NaN while
// not met, as for a pair the segment runs parallel to.
struct PairCrossing {
    double enters = std::numeric_limits<double>::quiet_NaN();
    double leaves = std::numeric_limits<double>::quiet_NaN();
};

// The segment, with the points where it enters and leaves the box once clipped.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct SpaceSegment {
    TurnPoint P1, P2;
    TurnPoint Q1, Q2;
    double TIn = 0;                           // parameter of Q1: 0 at P1, 1 at P2
    double TOut = 0;                          // parameter of Q2
    bool Inner = false;                       // show the part inside (true) or the parts outside (false)
    bool Clipped = false;                     // the last clipping found a part in the box
    std::array<PairCrossing, 3> Crossings{};  // the last clipping's, by FacePair: the notes tell them

    void Init(Vec3 first, Vec3 second);
    // Back to the base positions, unclipped, inner clipping; Q1 and Q2 keep their base.
    void Reset();
    void Turn(Vec3 delta, Vec3 pivot);
    // Finds the part inside the box, from base coordinates only (clipping.cpp).
    void Clip(const Body& body);
};
// NOLINTEND(readability-identifier-naming)

}  // namespace clip3d
