// The seven surface functions: their values, their guards at the origin, and values held as Reals.
#include "horizon/surfaces.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "boundary/pc/real.h"
#include "horizon/program.h"

namespace horizon {
namespace {

struct Sample {
    const char* name;
    SurfaceFunction f;
    Real u, v;
    double value;  // the formula's value, to double precision
};

// Values worked out independently: sin 2 / 2, sin 4 / 4, cos 2, 0.5 sin 0.5 sin 1.5, and so on.
const Sample Samples[] = {
    {"RippleUp", RippleUp, 1, 1, 0.45464871341284085},
    {"RippleUp", RippleUp, 0.5, 0, 0.9896158370180917},
    {"RippleDown", RippleDown, 1, 1, -0.45464871341284085},
    {"FastRippleUp", FastRippleUp, 1, 1, -0.18920062382698205},
    {"FastRippleUp", FastRippleUp, 0, 1, 0.8414709848078965},
    {"FastRippleDown", FastRippleDown, 1, 1, 0.18920062382698205},
    {"CosProduct", CosProduct, 1, 2, -0.4161468365471424},
    {"CosProduct", CosProduct, 0, 3, 1},
    {"QuarticSaddle", QuarticSaddle, 2, 1, 6},
    {"QuarticSaddle", QuarticSaddle, 1, 2, -6},
    {"QuarticSaddle", QuarticSaddle, -1.5, 0.5, -1.5},
    {"SineProduct", SineProduct, 0.25, 0.75, 0.23911228560382053},
    {"SineProduct", SineProduct, -0.25, 0.75, -0.23911228560382053},
};

TEST(HorizonSurfacesTest, ValuesOfTheFormulas) {
    for (const Sample& s : Samples) {
        const Real z = s.f(s.u, s.v);
        // A Real carries 40 bits: about 12 decimal digits.
        EXPECT_NEAR(z, s.value, 1e-11 * std::max(1.0, std::abs(s.value))) << s.name << "(" << s.u << ", " << s.v << ")";
    }
}

TEST(HorizonSurfacesTest, TheRipplesAreZeroAtTheOriginAndTheOthersTheirValue) {
    const std::pair<SurfaceFunction, double> atOrigin[] = {
        {RippleUp, 0},   {RippleDown, 0},    {FastRippleUp, 0}, {FastRippleDown, 0},
        {CosProduct, 1}, {QuarticSaddle, 0}, {SineProduct, 0},
    };
    for (const auto& [f, value] : atOrigin) {
        const Real z = f(0, 0);
        EXPECT_FALSE(std::isnan(z));
        EXPECT_EQ(z, value);
    }
}

// The fast ripples square q: a point whose q is tiny but not 0 still gives sin(w)/w near 1,
// and its w does not vanish where q does not.
TEST(HorizonSurfacesTest, GuardsFailOnlyWhereTheirQuantityIsZero) {
    EXPECT_NEAR(RippleUp(1e-3, 0), 1, 1e-9);
    EXPECT_NEAR(FastRippleUp(1e-3, 1e-3), 1, 1e-9);
    EXPECT_NEAR(RippleDown(0, 1e-3), -1, 1e-9);
    EXPECT_NEAR(FastRippleDown(1e-3, 0), -1, 1e-9);
}

TEST(HorizonSurfacesTest, EveryValueIsHeldAsAReal) {
    const SurfaceFunction all[] = {RippleUp,   RippleDown,    FastRippleUp, FastRippleDown,
                                   CosProduct, QuarticSaddle, SineProduct};
    for (SurfaceFunction f : all) {
        for (double u = -2.9; u < 3; u += 0.37) {
            for (double v = -2.9; v < 3; v += 0.41) {
                const Real z = f(u, v);
                int exponent = 0;
                const double significand = std::frexp(z, &exponent);
                EXPECT_EQ(std::ldexp(significand, 40), std::trunc(std::ldexp(significand, 40)))
                    << "(" << u << ", " << v << ") = " << z;
            }
        }
    }
}

// The formulas again with the library's sine and cosine, which reduce every argument themselves.
using Extended = long double;
Real LibraryRippleUp(Real u, Real v) {
    const Extended q = Extended(u) * u + Extended(v) * v;
    return q == 0 ? 0 : pc::Real48(std::sin(q) / q);
}
Real LibraryRippleDown(Real u, Real v) {
    const Extended q = Extended(u) * u + Extended(v) * v;
    return q == 0 ? 0 : pc::Real48(-std::sin(q) / q);
}
Real LibraryFastRippleUp(Real u, Real v) {
    const Extended w = (Extended(u) * u + Extended(v) * v) * (Extended(u) * u + Extended(v) * v);
    return w == 0 ? 0 : pc::Real48(std::sin(w) / w);
}
Real LibraryFastRippleDown(Real u, Real v) {
    const Extended w = (Extended(u) * u + Extended(v) * v) * (Extended(u) * u + Extended(v) * v);
    return w == 0 ? 0 : pc::Real48(-std::sin(w) / w);
}
Real LibraryCosProduct(Real u, Real v) { return pc::Real48(std::cos(Extended(u) * v)); }
Real LibrarySineProduct(Real u, Real v) {
    return pc::Real48((std::sin(Extended(u) * 2) * 0.5L) * std::sin(Extended(v) * 2));
}

// The reduction by pi/2 done here must not move a single value of the show: over every grid
// point of the seven surfaces, the Real each holds is the library's, and so is every height.
TEST(HorizonSurfacesTest, EveryValueOfTheShowIsTheOneOfTheLibrarySineAndCosine) {
    const std::pair<SurfaceFunction, SurfaceFunction> library[] = {
        {RippleUp, LibraryRippleUp},         {RippleDown, LibraryRippleDown},
        {FastRippleUp, LibraryFastRippleUp}, {FastRippleDown, LibraryFastRippleDown},
        {CosProduct, LibraryCosProduct},     {QuarticSaddle, QuarticSaddle},
        {SineProduct, LibrarySineProduct},
    };
    int compared = 0;
    for (const ShowStep& step : Show) {
        SurfaceFunction reference = nullptr;
        for (const auto& [f, withLibrary] : library) {
            if (f == step.function) reference = withLibrary;
        }
        ASSERT_NE(reference, nullptr);
        const Surface ours{step.function, step.scaleX, step.scaleY, step.scaleZ};
        const Surface theirs{reference, step.scaleX, step.scaleY, step.scaleZ};
        for (const GridLine& line : GridOf(ViewSettings{})) {
            const Real u = HeldCoordinate(step.scaleX, line.x);
            for (const GridPoint& point : line.points) {
                const Real v = HeldCoordinate(step.scaleY, point.y);
                ASSERT_EQ(step.function(u, v), reference(u, v)) << "(" << u << ", " << v << ")";
                ASSERT_EQ(SurfaceRise(ours, u, v), SurfaceRise(theirs, u, v));
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 7 * 69 * 341);
}

// The formulas in the page's pair of doubles, which the page computes in where a long double
// would be emulated in software.
using Pair = pc::DoubleDouble;
Pair PairSquaredRadius(Real u, Real v) { return Pair(u) * u + Pair(v) * v; }
Real PairRippleUp(Real u, Real v) {
    const Pair q = PairSquaredRadius(u, v);
    return q == 0 ? 0 : pc::Real48(pc::Sine(q) / q);
}
Real PairRippleDown(Real u, Real v) {
    const Pair q = PairSquaredRadius(u, v);
    return q == 0 ? 0 : pc::Real48(-pc::Sine(q) / q);
}
Real PairFastRippleUp(Real u, Real v) {
    const Pair w = PairSquaredRadius(u, v) * PairSquaredRadius(u, v);
    return w == 0 ? 0 : pc::Real48(pc::Sine(w) / w);
}
Real PairFastRippleDown(Real u, Real v) {
    const Pair w = PairSquaredRadius(u, v) * PairSquaredRadius(u, v);
    return w == 0 ? 0 : pc::Real48(-pc::Sine(w) / w);
}
Real PairCosProduct(Real u, Real v) { return pc::Real48(pc::Cosine(Pair(u) * v)); }
Real PairQuarticSaddle(Real u, Real v) { return pc::Real48(((Pair(u) * v) * (Pair(u) - v)) * (Pair(u) + v)); }
Real PairSineProduct(Real u, Real v) { return pc::Real48((pc::Sine(Pair(u) * 2) * 0.5) * pc::Sine(Pair(v) * 2)); }

// The page's pictures are the desktop's: over every grid point of the seven surfaces, the pair
// of doubles gives the Real that the x87's long double gives, to its sign, the same rise, and the
// same screen offsets.
TEST(HorizonSurfacesTest, EveryValueOfTheShowIsTheSameInThePairOfDoubles) {
    const SurfaceFunction inPairs[] = {PairRippleUp,   PairRippleDown,    PairFastRippleUp, PairFastRippleDown,
                                       PairCosProduct, PairQuarticSaddle, PairSineProduct};
    const ViewSettings view;
    const std::vector<GridLine> grid = GridOf(view);
    const Pair ax = view.AxisAngleX, ay = view.AxisAngleY;
    const Pair cosX = pc::Cosine(ax), sinX = pc::Sine(ax), cosY = pc::Cosine(ay), sinY = pc::Sine(ay);
    for (const GridLine& line : grid) {
        for (const GridPoint& point : line.points) {
            ASSERT_EQ(pc::RoundHalfEven(Pair(line.x) * cosX - Pair(point.y) * cosY), point.column);
            ASSERT_EQ(-pc::RoundHalfEven(Pair(point.y) * sinY + Pair(line.x) * sinX), point.row);
        }
    }
    int compared = 0;
    for (size_t k = 0; k < Show.size(); ++k) {
        const ShowStep& step = Show[k];
        const Surface theirs{step.function, step.scaleX, step.scaleY, step.scaleZ};
        for (const GridLine& line : grid) {
            const Real u = HeldCoordinate(step.scaleX, line.x);
            for (const GridPoint& point : line.points) {
                const Real v = HeldCoordinate(step.scaleY, point.y);
                const Real z = inPairs[k](u, v);
                ASSERT_EQ(z, step.function(u, v)) << k << ": (" << u << ", " << v << ")";
                ASSERT_EQ(std::signbit(z), std::signbit(step.function(u, v))) << k << ": (" << u << ", " << v << ")";
                ASSERT_EQ(pc::RoundHalfEven(Pair(z) * step.scaleZ), SurfaceRise(theirs, u, v));
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 7 * 69 * 341);
}

}  // namespace
}  // namespace horizon
