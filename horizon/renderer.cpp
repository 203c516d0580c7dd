#include "renderer.h"

#include <cmath>

#include "boundary/graph.h"
#include "boundary/real.h"

namespace horizon {

ViewSettings View;

namespace {
constexpr uint16_t White = 15;

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }
}  // namespace

Real HeldAsReal(long double v) {
    if (v == 0 || !std::isfinite(v)) return static_cast<Real>(v);
    int exponent = 0;
    const long double significand = std::frexp(v, &exponent);   // in [0.5, 1)
    // nearbyint rounds in the current mode: nearest, ties to even.
    return static_cast<Real>(std::ldexp(std::nearbyint(std::ldexp(significand, 40)), exponent - 40));
}

int16_t Round(long double v) { return Wrap16(pc::RoundHalfEven(v)); }

int16_t ColumnOffset(int16_t x, int16_t y) {
    return Round(x * std::cos(static_cast<long double>(View.AxisAngleX)) -
                 y * std::cos(static_cast<long double>(View.AxisAngleY)));
}

int16_t RowOffset(int16_t x, int16_t y) {
    // The sum is rounded first, then the rounded value negated.
    return Wrap16(-Round(y * std::sin(static_cast<long double>(View.AxisAngleY)) +
                         x * std::sin(static_cast<long double>(View.AxisAngleX))));
}

ProjectedPoint ProjectPoint(SurfaceFunction f, Real scaleX, Real scaleY, Real scaleZ,
                            int16_t x, int16_t y) {
    int16_t r = RowOffset(x, y);
    const int16_t c = ColumnOffset(x, y);
    const Real u = HeldAsReal(static_cast<long double>(scaleX) * x);
    const Real v = HeldAsReal(static_cast<long double>(scaleY) * y);
    const Real z = f(u, v);
    const int16_t t = Round(static_cast<long double>(z) * scaleZ);
    r = Wrap16(r - t);
    return {Wrap16(View.ScreenOriginX + c), Wrap16(View.ScreenOriginY + r),
            Wrap16(View.ScreenOriginY - r)};
}

Horizons::Horizons(int16_t maxX, int16_t maxY)
    : lower_(size_t(maxX) + 1, maxY), upper_(size_t(maxX) + 1, 0) {}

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

std::array<AxisLine, 3> AxisLines(int16_t maxY) {
    const int16_t ox = View.ScreenOriginX, oy = View.ScreenOriginY;
    const int16_t p = ColumnOffset(2000, 0);
    const int16_t q = RowOffset(2000, 0);
    const int16_t mirrored = RowOffset(-2000, 0);
    return {{
        {ox, 0, ox, maxY},
        {Wrap16(ox - p), Wrap16(oy - q), Wrap16(ox + p), Wrap16(oy + q)},
        {Wrap16(ox - p), Wrap16(oy - mirrored), Wrap16(ox + p), Wrap16(oy + mirrored)},
    }};
}

void PlotSurface(SurfaceFunction f, Real scaleX, Real scaleY, Real scaleZ) {
    const int16_t maxX = pc::GetMaxX();
    const int16_t maxY = pc::GetMaxY();
    Horizons horizons(maxX, maxY);

    // Front to back: each grid line of constant x is a chain of neighbouring pixels.
    for (int32_t x = View.GridXFrom; x <= View.GridXTo; x += View.GridXStep) {
        for (int32_t y = View.GridYFrom; y <= View.GridYTo; ++y) {
            const ProjectedPoint p = ProjectPoint(f, scaleX, scaleY, scaleZ, int16_t(x), int16_t(y));
            if (p.column <= 0 || p.column > maxX) continue;   // neither plotted nor entered
            // A row off the screen still enters the horizons; the device just draws nothing.
            if (horizons.LowerTest(p.column, p.height)) pc::PutPixel(p.column, p.row, White);
            if (horizons.UpperTest(p.column, p.height)) pc::PutPixel(p.column, p.row, White);
        }
    }

    if (View.DrawAxes) {
        for (const AxisLine& a : AxisLines(maxY)) pc::Line(a.x1, a.y1, a.x2, a.y2);
    }
}

}  // namespace horizon
