#include "dynamics/kepler_drift.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dynamics/orbital_elements.hpp"

namespace tbres {
namespace {

// The Stumpff functions from their closed forms in long double (from the
// series' first terms where |z| < 1e-3, which the closed forms' cancellation
// would spoil even there).
StumpffValues closed_form(double z) {
    const long double x = std::sqrt(std::fabs(static_cast<long double>(z)));
    const long double lz = z;
    if (std::fabs(z) < 1e-3) {
        return {static_cast<double>(1 - lz / 2 + lz * lz / 24 - lz * lz * lz / 720),
                static_cast<double>(1 - lz / 6 + lz * lz / 120 - lz * lz * lz / 5040),
                static_cast<double>(0.5L - lz / 24 + lz * lz / 720 - lz * lz * lz / 40320),
                static_cast<double>(1.0L / 6 - lz / 120 + lz * lz / 5040 - lz * lz * lz / 362880)};
    }
    if (z > 0) {
        return {static_cast<double>(std::cos(x)), static_cast<double>(std::sin(x) / x),
                static_cast<double>((1 - std::cos(x)) / lz),
                static_cast<double>((x - std::sin(x)) / (lz * x))};
    }
    return {static_cast<double>(std::cosh(x)), static_cast<double>(std::sinh(x) / x),
            static_cast<double>((std::cosh(x) - 1) / -lz),
            static_cast<double>((std::sinh(x) - x) / (-lz * x))};
}

TEST(Stumpff, ZeroIsTheSeriesLeadingTerms) {
    const StumpffValues c = stumpff(0.0);
    EXPECT_EQ(c.c0, 1.0);
    EXPECT_EQ(c.c1, 1.0);
    EXPECT_EQ(c.c2, 0.5);
    EXPECT_EQ(c.c3, 1.0 / 6.0);
}

// Across the series' range, the quartering and doubling, the trigonometric
// forms from z = 1, to a few rounding units; the hyperbolic side (which the
// drift never uses) to ten.
TEST(Stumpff, MatchesTheClosedFormsToRounding) {
    const double pi = std::numbers::pi;
    for (const double z : {1e-8, 1e-3, 0.0999, 0.1, 0.1001, 0.5, 0.999, 1.0, pi * pi, 30.0,
                           -0.05, -0.5, -4.0}) {
        const StumpffValues got = stumpff(z);
        const StumpffValues want = closed_form(z);
        const double units = (z < 0.0 ? 10.0 : 4.0) * 1.1e-16;
        EXPECT_NEAR(got.c0, want.c0, units * (1.0 + std::fabs(want.c0))) << "z = " << z;
        EXPECT_NEAR(got.c1, want.c1, units * (1.0 + std::fabs(want.c1))) << "z = " << z;
        EXPECT_NEAR(got.c2, want.c2, units * std::fabs(want.c2)) << "z = " << z;
        EXPECT_NEAR(got.c3, want.c3, units * std::fabs(want.c3)) << "z = " << z;
    }
}

// The drift against the orbit propagated by its mean anomaly, gm = 1: short
// and long arcs, backwards, many periods, and through the perihelion of
// very eccentric orbits (the slow paths of the solver). The reference's own
// rounding grows with |n dt|.
TEST(KeplerDrift, FollowsTheKeplerOrbit) {
    struct Case {
        double e;
        double dt;
    };
    const Case cases[] = {{0.0, 0.7},    {0.0, 5.0},    {0.0, -1000.3}, {0.1, 0.3},
                          {0.3, 1e-9},   {0.5, 0.7},    {0.5, -3.0},    {0.5, 123.456},
                          {0.9, 0.7},    {0.9, 5.0},    {0.99, 0.05},   {0.999, -3.0},
                          {0.999, 0.7},  {0.999, 123.456}};
    for (const Case& c : cases) {
        const OrbitalElements start{1.3, c.e, 0.2, 0.3, 0.4, 2.5};
        StateVector state = state_from_elements(1.0, start);
        const DriftReport report = kepler_drift(1.0, state, c.dt);
        OrbitalElements end = start;
        const double n_dt = std::sqrt(1.0 / (1.3 * 1.3 * 1.3)) * c.dt;
        end.mean_anomaly += n_dt;
        const StateVector want = state_from_elements(1.0, end);
        const double tolerance = 2e-15 * (10.0 + std::fabs(n_dt));
        EXPECT_TRUE(report.bound);
        EXPECT_LT(norm(state.position - want.position), 1.3 * tolerance)
            << "e = " << c.e << ", dt = " << c.dt;
        EXPECT_LT(norm(state.velocity - want.velocity), tolerance / std::sqrt(1.3 * (1.0 - c.e)))
            << "e = " << c.e << ", dt = " << c.dt;
    }
}

TEST(KeplerDrift, ZeroTimeLeavesTheStateAsItWas) {
    const StateVector start = state_from_elements(1.0, {2.7, 0.4, 0.3, 1.0, 2.0, 3.0});
    StateVector state = start;
    EXPECT_TRUE(kepler_drift(1.0, state, 0.0).bound);
    EXPECT_EQ(state, start);
}

TEST(KeplerDrift, RefusesWhatIsNotAnEllipse) {
    const double nan = std::nan("");
    const StateVector cases[] = {
        {{1.0, 0.0, 0.0}, {0.0, std::sqrt(2.0), 0.0}},  // parabola
        {{1.0, 0.0, 0.0}, {0.0, 1.5, 0.1}},             // hyperbola
        {{1.0, 0.0, 0.0}, {0.0, nan, 0.0}},
    };
    for (const StateVector& start : cases) {
        StateVector state = start;
        EXPECT_FALSE(kepler_drift(1.0, state, 0.1).bound);
        EXPECT_EQ(state.position, start.position);
    }
}

}  // namespace
}  // namespace tbres
