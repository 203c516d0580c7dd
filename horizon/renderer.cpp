#include "horizon/renderer.h"

#include <cmath>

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
int16_t Round(long double v) { return Wrap16(pc::RoundHalfEven(v)); }

AxisDirections DirectionsOf(const ViewSettings& view) {
    const long double ax = view.AxisAngleX, ay = view.AxisAngleY;
    return {std::cos(ax), std::sin(ax), std::cos(ay), std::sin(ay)};
}

int16_t ColumnOffset(const AxisDirections& axes, int16_t x, int16_t y) { return Round(x * axes.cosX - y * axes.cosY); }

int16_t RowOffset(const AxisDirections& axes, int16_t x, int16_t y) {
    // The sum is rounded first, then the rounded value negated.
    return Wrap16(-Round(y * axes.sinY + x * axes.sinX));
}

ProjectedPoint ProjectPoint(const ViewSettings& view, const AxisDirections& axes, const Surface& surface, int16_t x,
                            int16_t y) {
    int16_t r = RowOffset(axes, x, y);
    const int16_t c = ColumnOffset(axes, x, y);
    const Real u = pc::Real48(static_cast<long double>(surface.scaleX) * x);
    const Real v = pc::Real48(static_cast<long double>(surface.scaleY) * y);
    const Real z = surface.f(u, v);
    const int16_t t = Round(static_cast<long double>(z) * surface.scaleZ);
    r = Sub16(r, t);
    return {Add16(view.ScreenOriginX, c), Add16(view.ScreenOriginY, r), Sub16(view.ScreenOriginY, r)};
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

void PlotSurface(const ViewSettings& view, SurfaceFunction f, Real scaleX, Real scaleY, Real scaleZ) {
    const int16_t maxX = pc::GetMaxX();
    const int16_t maxY = pc::GetMaxY();
    Horizons horizons(maxX, maxY);
    const Surface surface{f, scaleX, scaleY, scaleZ};
    const AxisDirections axes = DirectionsOf(view);
    const char* const name = SurfaceName(f);

    // Front to back. The textbook joins the points by lines and fills the horizons between
    // columns; the program plots points only, and the step of 1 in y makes each grid line of
    // constant x a chain of neighbouring pixels.
    for (int32_t x = view.GridXFrom; x <= view.GridXTo; x += view.GridXStep) {
        for (int32_t y = view.GridYFrom; y <= view.GridYTo; ++y) {
            const ProjectedPoint p = ProjectPoint(view, axes, surface, int16_t(x), int16_t(y));
            if (p.column <= 0 || p.column > maxX) continue;  // neither plotted nor entered
            // A row off the screen still enters the horizons; the device just draws nothing.
            if (pc::Noting()) [[unlikely]]
                NoteTest(name, x, y, p, horizons);
            if (horizons.LowerTest(p.column, p.height)) pc::PutPixel(p.column, p.row, White);
            if (horizons.UpperTest(p.column, p.height)) pc::PutPixel(p.column, p.row, White);
        }
    }

    if (view.DrawAxes) {
        pc::MakeNote("axis lines", {{"surface", name}});
        for (const AxisLine& a : AxisLines(view, maxY)) pc::Line(a.x1, a.y1, a.x2, a.y2);
    }
}

}  // namespace horizon
