#include "renderer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "boundary/graph.h"
#include "boundary/real.h"

namespace horizon {

ViewSettings View;

namespace {
constexpr uint16_t White = 15;

int16_t Wrap16(int32_t v) { return static_cast<int16_t>(v); }

// cos and sin of the axis angles in extended precision, worked out again only when an angle
// changes: every grid point needs them twice.
struct AxisDirections {
    Real angleX, angleY;
    long double cosX, sinX, cosY, sinY;
};

AxisDirections DirectionsOf(Real angleX, Real angleY) {
    const long double ax = angleX, ay = angleY;
    return {angleX, angleY, std::cos(ax), std::sin(ax), std::cos(ay), std::sin(ay)};
}

const AxisDirections& Directions() {
    static AxisDirections d = DirectionsOf(View.AxisAngleX, View.AxisAngleY);
    if (d.angleX != View.AxisAngleX || d.angleY != View.AxisAngleY) d = DirectionsOf(View.AxisAngleX, View.AxisAngleY);
    return d;
}
}  // namespace

Real HeldAsReal(long double v) {
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended precision");
    if (!std::isnormal(v)) return static_cast<Real>(v);
    // The 80-bit format: a 64-bit significand with its leading bit, then sign and exponent.
    // Keep the top 40 bits of the significand, rounding the 24 dropped ones to nearest, even.
    struct { uint64_t significand; uint16_t signExponent; } bits{};
    std::memcpy(&bits, &v, 10);
    constexpr uint64_t lastKept = uint64_t(1) << 24, half = lastKept >> 1;
    const uint64_t dropped = bits.significand & (lastKept - 1);
    bits.significand -= dropped;
    if (dropped > half || (dropped == half && (bits.significand & lastKept))) {
        bits.significand += lastKept;
        if (bits.significand == 0) {   // carried out of the top: 1.0 times the next power of 2
            bits.significand = uint64_t(1) << 63;
            ++bits.signExponent;
        }
    }
    std::memcpy(&v, &bits, 10);
    return static_cast<Real>(v);   // exact: 40 bits fit a double
}

int16_t Round(long double v) {
    // rint rounds in the current mode, to nearest with exact halves to even: the rounding of
    // pc::RoundHalfEven at a tenth of its cost, three times per grid point. Beyond 32 bits the
    // boundary's version ends the program with its run-time error.
    const long double rounded = std::rint(v);
    if (!(std::fabs(rounded) <= std::numeric_limits<int32_t>::max())) return Wrap16(pc::RoundHalfEven(v));
    return Wrap16(static_cast<int32_t>(rounded));
}

int16_t ColumnOffset(int16_t x, int16_t y) {
    const AxisDirections& d = Directions();
    return Round(x * d.cosX - y * d.cosY);
}

int16_t RowOffset(int16_t x, int16_t y) {
    // The sum is rounded first, then the rounded value negated.
    const AxisDirections& d = Directions();
    return Wrap16(-Round(y * d.sinY + x * d.sinX));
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
