// The floating-horizon renderer: a surface z = f(u, v) seen obliquely from above, its grid walked
// from front to back, a point drawn only where it lies above or below everything drawn so far in
// its screen column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "boundary/pc/real.h"

namespace horizon {

// The program's real type: a double holding a value with the 40-bit significand of the 6-byte
// real, as pc::Real48 rounds it. Formulas themselves are evaluated in extended precision.
using Real = double;

// The program's Round: to the nearest integer, exact halves to the even neighbour, kept to
// 16 bits (wrapping).
int16_t Round(pc::Extended v);

// z = f(u, v); no state, no side effects.
using SurfaceFunction = Real (*)(Real u, Real v);

// A surface as it is plotted: grid point (x, y) stands for u = scaleX * x, v = scaleY * y, and
// its height on the screen is scaleZ * f(u, v).
struct Surface {
    SurfaceFunction f;
    Real scaleX, scaleY, scaleZ;
};

// The view settings with their start values; every plot reads them.
// NOLINTBEGIN(readability-identifier-naming): upper-case fields keep the program's own names
struct ViewSettings {
    Real AxisAngleX = 0.39269908169853807;  // pi/8 held as a Real: screen direction of the x axis
    Real AxisAngleY = 0.39269908169853807;  // screen direction of the y axis
    int16_t ScreenOriginX = 320;            // screen column of the surface origin
    int16_t ScreenOriginY = 240;            // screen row of the surface origin
    int16_t GridXFrom = -170;
    int16_t GridXTo = 170;  // inclusive
    int16_t GridXStep = 5;
    int16_t GridYFrom = -170;
    int16_t GridYTo = 170;  // inclusive; the y step is always 1
    bool DrawAxes = true;   // the three axis lines after each surface
};
// NOLINTEND(readability-identifier-naming)

// The axes' screen directions in extended precision, as the rounding then sees them: worked out
// once for a view, every grid point needs them.
struct AxisDirections {
    pc::Extended cosX, sinX, cosY, sinY;
};
AxisDirections DirectionsOf(const ViewSettings& view);

// Screen offsets of grid point (x, y) from the screen origin.
int16_t ColumnOffset(const AxisDirections& axes, int16_t x, int16_t y);
int16_t RowOffset(const AxisDirections& axes, int16_t x, int16_t y);

// The view's grid as a plot walks it, front to back: lines of constant x, each a chain of
// points in y with their screen offsets from the screen origin. Worked out once for a view:
// every surface plotted in it lands on the same offsets.
struct GridPoint {
    int16_t y;
    int16_t column, row;
};
struct GridLine {
    int16_t x;
    std::vector<GridPoint> points;
};
std::vector<GridLine> GridOf(const ViewSettings& view);

// A grid coordinate as the surface sees it, held as a Real: u = scaleX * x, or v = scaleY * y.
Real HeldCoordinate(Real scale, int16_t gridCoordinate);
// The surface's own part of a point's row: scaleZ * f(u, v), rounded.
int16_t SurfaceRise(const Surface& surface, Real u, Real v);

// Where a grid point lands: its pixel, and its height (2 * ScreenOriginY minus the row, so
// larger is higher on the screen).
struct ProjectedPoint {
    int16_t column;
    int16_t row;
    int16_t height;
};
ProjectedPoint PlacePoint(const ViewSettings& view, const GridPoint& point, int16_t rise);
ProjectedPoint ProjectPoint(const ViewSettings& view, const AxisDirections& axes, const Surface& surface, int16_t x,
                            int16_t y);

// The lowest and the highest height drawn so far in every screen column 0..maxX.
class Horizons {
public:
    Horizons(int16_t maxX, int16_t maxY);
    // Each test passes when the height lies strictly beyond its own horizon, and then enters it.
    // column: 0..maxX (the caller skips the others).
    bool LowerTest(int16_t column, int16_t height);
    bool UpperTest(int16_t column, int16_t height);
    // What the tests compare with, for the notes.
    int16_t Lower(int16_t column) const { return lower_[std::size_t(column)]; }
    int16_t Upper(int16_t column) const { return upper_[std::size_t(column)]; }

private:
    std::vector<int16_t> lower_;  // starts at maxY
    std::vector<int16_t> upper_;  // starts at 0
};

// The three axis lines as end points: the vertical through the origin column, the x axis and
// its mirror image about the origin row (the y axis when the angles are equal).
struct AxisLine {
    int16_t x1, y1, x2, y2;
};
std::array<AxisLine, 3> AxisLines(const ViewSettings& view, int16_t maxY);

// Draws one surface (and the axes, if DrawAxes) over what is on the screen; the grid is the
// view's, GridOf(view).
void PlotSurface(const ViewSettings& view, const std::vector<GridLine>& grid, SurfaceFunction f, Real scaleX,
                 Real scaleY, Real scaleZ);
void PlotSurface(const ViewSettings& view, SurfaceFunction f, Real scaleX, Real scaleY, Real scaleZ);

}  // namespace horizon
