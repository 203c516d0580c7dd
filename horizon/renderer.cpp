#include "horizon/renderer.h"

#include "boundary/pc/fixed_width.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/real.h"
#include "horizon/surfaces.h"

namespace horizon {

namespace {
constexpr uint16_t White = 15;

using pc::Add16;
using pc::Sub16;
using pc::Wrap16;
}  // namespace

// Exact halves go to the even neighbour in this program alone, not away from zero as in the
// others: the pixels of its pictures depend on it. Beyond 32 bits the rounding ends the program
// with its run-time error.
int16_t Round(pc::Extended v) { return Wrap16(pc::RoundHalfEven(v)); }

AxisDirections DirectionsOf(const ViewSettings& view) {
    const pc::Extended ax = view.AxisAngleX, ay = view.AxisAngleY;
    return {pc::Cosine(ax), pc::Sine(ax), pc::Cosine(ay), pc::Sine(ay)};
}

int16_t ColumnOffset(const AxisDirections& axes, int16_t x, int16_t y) { return Round(x * axes.cosX - y * axes.cosY); }

int16_t RowOffset(const AxisDirections& axes, int16_t x, int16_t y) {
    // The sum is rounded first, then the rounded value negated.
    return Wrap16(-Round(y * axes.sinY + x * axes.sinX));
}

std::vector<GridLine> GridOf(const ViewSettings& view) {
    const AxisDirections axes = DirectionsOf(view);
    std::vector<GridLine> grid;
    for (int32_t x = view.GridXFrom; x <= view.GridXTo; x += view.GridXStep) {
        GridLine& line = grid.emplace_back(GridLine{int16_t(x), {}});
        for (int32_t y = view.GridYFrom; y <= view.GridYTo; ++y) {
            const auto gy = int16_t(y);
            line.points.push_back({gy, ColumnOffset(axes, line.x, gy), RowOffset(axes, line.x, gy)});
        }
    }
    return grid;
}

Real HeldCoordinate(Real scale, int16_t gridCoordinate) { return pc::Real48(pc::Extended(scale) * gridCoordinate); }

int16_t SurfaceRise(const Surface& surface, Real u, Real v) {
    return Round(pc::Extended(surface.f(u, v)) * surface.scaleZ);
}

ProjectedPoint PlacePoint(const ViewSettings& view, const GridPoint& point, int16_t rise) {
    const int16_t r = Sub16(point.row, rise);
    return {Add16(view.ScreenOriginX, point.column), Add16(view.ScreenOriginY, r), Sub16(view.ScreenOriginY, r)};
}

ProjectedPoint ProjectPoint(const ViewSettings& view, const AxisDirections& axes, const Surface& surface, int16_t x,
                            int16_t y) {
    const GridPoint point{y, ColumnOffset(axes, x, y), RowOffset(axes, x, y)};
    const int16_t rise = SurfaceRise(surface, HeldCoordinate(surface.scaleX, x), HeldCoordinate(surface.scaleY, y));
    return PlacePoint(view, point, rise);
}

Horizons::Horizons(int16_t maxX, int16_t maxY) : lower_(size_t(maxX) + 1, maxY), upper_(size_t(maxX) + 1, 0) {}

bool Horizons::LowerTest(int16_t column, int16_t height) {
    int16_t& lowest = lower_[size_t(column)];
    if (!(lowest > height)) return false;
    lowest = height;
    return true;
}

bool Horizons::UpperTest(int16_t column, int16_t height) {
    int16_t& highest = upper_[size_t(column)];
    if (!(highest < height)) return false;
    highest = height;
    return true;
}

namespace {
// The heights a point is tested against, before the tests enter it. Out of the plot's loop, so
// that the loop stays as tight without a listener.
[[gnu::cold, gnu::noinline]] void NoteTest(const char* surface, int32_t x, int32_t y, const ProjectedPoint& p,
                                           const Horizons& horizons) {
    const int16_t lower = horizons.Lower(p.column), upper = horizons.Upper(p.column);
    pc::MakeNote("horizon test", {{"surface", surface},
                                  {"row", x},
                                  {"y", y},
                                  {"column", p.column},
                                  {"height", p.height},
                                  {"lower horizon", lower},
                                  {"upper horizon", upper},
                                  {"below", p.height < lower},
                                  {"above", p.height > upper},
                                  {"visible", p.height < lower || p.height > upper}});
}
}  // namespace

std::array<AxisLine, 3> AxisLines(const ViewSettings& view, int16_t maxY) {
    const int16_t ox = view.ScreenOriginX, oy = view.ScreenOriginY;
    const AxisDirections axes = DirectionsOf(view);
    const int16_t p = ColumnOffset(axes, 2000, 0);
    const int16_t q = RowOffset(axes, 2000, 0);
    const int16_t mirrored = RowOffset(axes, -2000, 0);
    return {{
        {ox, 0, ox, maxY},
        {Sub16(ox, p), Sub16(oy, q), Add16(ox, p), Add16(oy, q)},
        {Sub16(ox, p), Sub16(oy, mirrored), Add16(ox, p), Add16(oy, mirrored)},
    }};
}

namespace {
// One grid line of a surface, its points plotted and entered into the horizons. A function of its
// own, with no object to destroy: in the page, a call made where one would be destroyed on an
// exception goes out to JavaScript and back, and these are the show's most frequent calls (not
// inlined, for that).
[[gnu::noinline]] void PlotLine(const ViewSettings& view, const Surface& surface, const char* name,
                                const GridLine& line, Horizons& horizons, int16_t maxX) {
    const Real u = HeldCoordinate(surface.scaleX, line.x);
    for (const GridPoint& point : line.points) {
        const int16_t rise = SurfaceRise(surface, u, HeldCoordinate(surface.scaleY, point.y));
        const ProjectedPoint p = PlacePoint(view, point, rise);
        if (p.column <= 0 || p.column > maxX) continue;  // neither plotted nor entered
        // A row off the screen still enters the horizons; the device just draws nothing.
        if (pc::Noting()) [[unlikely]]
            NoteTest(name, line.x, point.y, p, horizons);
        if (horizons.LowerTest(p.column, p.height)) pc::PutPixel(p.column, p.row, White);
        if (horizons.UpperTest(p.column, p.height)) pc::PutPixel(p.column, p.row, White);
    }
}
}  // namespace

void PlotSurface(const ViewSettings& view, const std::vector<GridLine>& grid, SurfaceFunction f, Real scaleX,
                 Real scaleY, Real scaleZ) {
    const int16_t maxX = pc::GetMaxX();
    const int16_t maxY = pc::GetMaxY();
    Horizons horizons(maxX, maxY);
    const Surface surface{f, scaleX, scaleY, scaleZ};
    const char* const name = SurfaceName(f);

    // Front to back. The textbook joins the points by lines and fills the horizons between
    // columns; the program plots points only, and the step of 1 in y makes each grid line of
    // constant x a chain of neighbouring pixels.
    for (const GridLine& line : grid) PlotLine(view, surface, name, line, horizons, maxX);

    if (view.DrawAxes) {
        pc::MakeNote("axis lines", {{"surface", name}});
        for (const AxisLine& a : AxisLines(view, maxY)) pc::Line(a.x1, a.y1, a.x2, a.y2);
    }
}

void PlotSurface(const ViewSettings& view, SurfaceFunction f, Real scaleX, Real scaleY, Real scaleZ) {
    PlotSurface(view, GridOf(view), f, scaleX, scaleY, scaleZ);
}

}  // namespace horizon
