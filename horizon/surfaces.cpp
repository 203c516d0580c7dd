/*
 * Computes the heights that the renderer scales and rounds into rows. The functions keep no state,
 * so a point's value doesn't depend on plotting order. The ripples share one squared radius, and a
 * table search turns a function pointer back into its label.
 */
#include "horizon/surfaces.h"

#include "boundary/pc/real.h"

namespace horizon {

namespace {
using pc::Extended;

// Widening comes before multiplying: a product of two Reals can need 80 bits, which a double would
// round sooner.
Extended SquaredRadius(Real u, Real v) { return Extended(u) * u + Extended(v) * v; }
}  // namespace

// The guards fail only at the grid origin.

Real RippleUp(Real u, Real v) {
    const Extended q = SquaredRadius(u, v);
    // Avoids 0/0. The result is 0, not the limit 1, so the origin plots at row 240, not 40.
    if (q == 0) return 0;
    return pc::Real48(pc::Sine(q) / q);
}

Real RippleDown(Real u, Real v) {
    const Extended q = SquaredRadius(u, v);
    if (q == 0) return 0;
    return pc::Real48(-pc::Sine(q) / q);
}

Real FastRippleUp(Real u, Real v) {
    const Extended w = SquaredRadius(u, v) * SquaredRadius(u, v);
    if (w == 0) return 0;
    return pc::Real48(pc::Sine(w) / w);
}

Real FastRippleDown(Real u, Real v) {
    const Extended w = SquaredRadius(u, v) * SquaredRadius(u, v);
    if (w == 0) return 0;
    return pc::Real48(-pc::Sine(w) / w);
}

Real CosProduct(Real u, Real v) { return pc::Real48(pc::Cosine(Extended(u) * v)); }

// Zero along both axes and both diagonals; u = 1.7, v = 0.7 gives 1.19 * 1 * 2.4 = 2.856.
Real QuarticSaddle(Real u, Real v) { return pc::Real48(((Extended(u) * v) * (Extended(u) - v)) * (Extended(u) + v)); }

Real SineProduct(Real u, Real v) { return pc::Real48((pc::Sine(Extended(u) * 2) * 0.5) * pc::Sine(Extended(v) * 2)); }

const char* SurfaceName(SurfaceFunction f) {
    struct Named {
        SurfaceFunction f;
        const char* name;
    };
    static constexpr Named names[] = {
        {RippleUp, "RippleUp"},         {RippleDown, "RippleDown"},
        {FastRippleUp, "FastRippleUp"}, {FastRippleDown, "FastRippleDown"},
        {CosProduct, "CosProduct"},     {QuarticSaddle, "QuarticSaddle"},
        {SineProduct, "SineProduct"},
    };
    for (const Named& n : names)
        if (n.f == f) return n.name;
    // Functions outside the table still get a printable name, never null.
    return "surface";
}

}  // namespace horizon
