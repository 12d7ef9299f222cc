#include "dynamics/critical_angle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/errors.hpp"

namespace tbres {
namespace {

TEST(CriticalAngle, ThreeBodyAngleOfAResonance) {
    const CriticalAngle want{1, 2, 0, {{5, -2}, {6, -1}}};
    EXPECT_EQ(resonance_angle({5, 6, 1, -2, -1, 2.89936}), want);
    const CriticalAngle q0{1, 0, 0, {{5, -3}, {6, 2}}};
    EXPECT_EQ(resonance_angle({5, 6, 1, -3, 2, 3.07983}), q0);
}

// 3 lambda_J - 2 lambda - varpi (a Hilda's angle) with the planets given in
// another order than the angle names them.
TEST(CriticalAngle, ValueFromTheLongitudes) {
    const CriticalAngle hilda{-2, -1, 0, {{5, 3}}};
    const std::int32_t system[] = {6, 5};
    const BoundAngle bound = bind_angle(hilda, system);
    const double longitudes[] = {2.0, 0.5};  // Saturn, Jupiter
    const OrbitAngles body{3.97, 1.0, 0.25, 0.1};
    const double want = std::remainder(3 * 0.5 - 2 * 1.0 - 0.25, 2 * std::numbers::pi) +
                        2 * std::numbers::pi;
    EXPECT_NEAR(angle_value(bound, body, longitudes), want, 1e-15);
}

TEST(CriticalAngle, RefusesAnglesThatAreNotResonantArguments) {
    const std::int32_t system[] = {5, 6};
    const CriticalAngle bad[] = {
        {0, 0, 0, {}},                   // nothing
        {0, 0, 0, {{5, 0}}},             // nothing either
        {1, 0, 0, {{5, -2}}},            // coefficients sum to -1
        {1, 0, 0, {{5, -1}, {5, 0}}},    // Jupiter twice
        {1, 0, 0, {{9, -1}}},            // no such planet
        {1, 0, 0, {{4, -1}}},            // not integrated
    };
    for (const CriticalAngle& angle : bad) {
        EXPECT_THROW(bind_angle(angle, system), InvalidInput);
    }
}

}  // namespace
}  // namespace tbres
