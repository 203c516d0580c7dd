// The seven surfaces of the show, z = f(u, v), each evaluated in extended precision and its
// value held as a Real.
#pragma once

#include "horizon/renderer.h"

namespace horizon {

Real RippleUp(Real u, Real v);        // sin(q)/q, q = u*u + v*v; 0 where q = 0
Real RippleDown(Real u, Real v);      // -sin(q)/q; 0 where q = 0
Real FastRippleUp(Real u, Real v);    // sin(w)/w, w = (u*u + v*v)^2; 0 where w = 0
Real FastRippleDown(Real u, Real v);  // -sin(w)/w; 0 where w = 0
Real CosProduct(Real u, Real v);      // cos(u*v)
Real QuarticSaddle(Real u, Real v);   // u*v*(u - v)*(u + v)
Real SineProduct(Real u, Real v);     // 0.5*sin(2u)*sin(2v)

// The function's own name ("RippleUp"), for the notes; "surface" for one not of the show.
const char* SurfaceName(SurfaceFunction f);

}  // namespace horizon
