#include "dynamics/orbital_elements.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/errors.hpp"

namespace tbres {
namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

double angle_gap(double x, double y) { return std::fabs(std::remainder(x - y, two_pi)); }

TEST(OrbitalElements, CircularOrbitStartsOnTheXAxis) {
    const StateVector s = state_from_elements(1.0, {1.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    EXPECT_EQ(s.position, (Vector3{1.0, 0.0, 0.0}));
    EXPECT_EQ(s.velocity, (Vector3{0.0, 1.0, 0.0}));
}

// Elements to a state and back, and the angles of that state, for
// prograde, polar and retrograde orbits, circular and planar ones among
// them (where the node, or the perihelion, takes its stated convention).
TEST(OrbitalElements, RoundTripAndAngles) {
    const double gm = 1.0 + 9.5e-4;
    for (const double e : {0.0, 0.05, 0.3, 0.9}) {
        for (const double inc : {0.0, 0.1, 1.0, std::numbers::pi / 2, 2.5}) {
            for (const double node : {0.0, 1.0, 4.0}) {
                for (const double argper : {0.0, 2.0, 5.5}) {
                    for (const double M : {0.0, 0.5, 3.0, 6.0}) {
                        const OrbitalElements el{2.7, e, inc, node, argper, M};
                        const StateVector s = state_from_elements(gm, el);
                        const OrbitalElements back = elements_from_state(gm, s);
                        const OrbitAngles angles = orbit_angles(gm, s);
                        // In the reference plane the node is 0 and the
                        // argument of perihelion takes up the longitude.
                        const double node_want = inc == 0.0 ? 0.0 : node;
                        const double argper_want = inc == 0.0 ? node + argper : argper;
                        SCOPED_TRACE(::testing::Message() << "e " << e << " inc " << inc
                                                          << " node " << node << " argper "
                                                          << argper << " M " << M);
                        EXPECT_NEAR(back.a, 2.7, 1e-13);
                        EXPECT_NEAR(back.e, e, 1e-14);
                        EXPECT_NEAR(back.inc, inc, 1e-14);
                        EXPECT_LT(angle_gap(back.node, node_want), 1e-13);
                        EXPECT_NEAR(angles.a, 2.7, 1e-13);
                        EXPECT_LT(angle_gap(angles.mean_longitude, node + argper + M), 1e-13);
                        if (e > 0.0) {
                            EXPECT_LT(angle_gap(back.argper, argper_want), 1e-13);
                            EXPECT_LT(angle_gap(back.mean_anomaly, M), 1e-13);
                            EXPECT_LT(angle_gap(angles.perihelion, node + argper), 1e-13);
                        }
                        EXPECT_LT(angle_gap(angles.node, node_want), 1e-13);
                    }
                }
            }
        }
    }
}

TEST(OrbitalElements, AnglesAreInOneTurn) {
    const StateVector s = state_from_elements(1.0, {2.0, 0.2, 0.1, 6.2, 0.05, 0.05});
    const OrbitAngles a = orbit_angles(1.0, s);
    for (const double angle : {a.mean_longitude, a.perihelion, a.node}) {
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, two_pi);
    }
    EXPECT_EQ(wrap_angle(-1e-20), 0.0);
    EXPECT_EQ(wrap_angle(two_pi), 0.0);
}

TEST(OrbitalElements, RefusesOrbitsThatAreNotEllipses) {
    const double nan = std::nan("");
    const OrbitalElements bad[] = {
        {0.0, 0.1, 0.0, 0.0, 0.0, 0.0},  {-1.0, 0.1, 0.0, 0.0, 0.0, 0.0},
        {2.0, 1.0, 0.0, 0.0, 0.0, 0.0},  {2.0, -0.1, 0.0, 0.0, 0.0, 0.0},
        {2.0, 0.1, nan, 0.0, 0.0, 0.0},  {2.0, 0.1, 0.0, 0.0, 0.0, INFINITY},
    };
    for (const OrbitalElements& el : bad) {
        EXPECT_THROW(state_from_elements(1.0, el), InvalidInput);
    }
}

// Within rounding of a parabola Newton's method never settles: refused,
// not a position from an unconverged anomaly. Just inside, it converges.
TEST(OrbitalElements, RefusesAnOrbitWhoseKeplerEquationDoesNotConverge) {
    const double e = std::nextafter(1.0, 0.0);
    EXPECT_THROW(state_from_elements(1.0, {2.0, e, 0.0, 0.0, 0.0, 1e-5}), InvalidInput);
    const StateVector s = state_from_elements(1.0, {2.0, 0.999, 0.0, 0.0, 0.0, 1e-5});
    EXPECT_TRUE(std::isfinite(s.position.x));
}

}  // namespace
}  // namespace tbres
