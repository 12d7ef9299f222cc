// What strength_args() accepts and how it takes the angles: the bounds that
// every front end and library caller meets, and angles of any size.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "core/grid_reliability.hpp"
#include "core/orbit_angle.hpp"
#include "core/parameter_rules.hpp"
#include "core/strength.hpp"
#include "support/resonance_cases.hpp"
#include "support/same_bits.hpp"
#include "support/strength_bits.hpp"

namespace tbres {
namespace {

using testing::expect_same_strength;
using testing::same_bits;

const testing::ResonanceCase jupiter_saturn{"", 5, 6, 1, -2, -1, 0.3, 35.0, 127.0};

StrengthInput input_with(double argper, double inc) {
    StrengthInput input = jupiter_saturn.input(PlanetTable());
    input.orbit.argper = argper;
    input.orbit.inc = inc;
    return input;
}

struct Refusal {
    const char* name;
    Resonance resonance;
    double a;
    Orbit orbit;
    std::string message;
};

const Resonance good{5, 6, 1, -2, -1, 2.9};
constexpr Orbit orbit{0.3, 35.0, 127.0};
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const std::string coefficients_rule = std::string(rule::coefficients);
const std::string axis_rule = std::string(rule::semi_major_axis);

TEST(StrengthArgs, RefusesWhatTheMethodCannotUseWithTheFrontEndsWords) {
    const Refusal refusals[] = {
        {"k2 beyond 32 bits' half", {5, 6, 1, 1, -2000000000, 2.9}, 2.9, orbit,
         "k: '1,1,-2000000000' is not allowed: " + coefficients_rule},
        {"k0 just beyond", {5, 6, 1001, -2, -1, 2.9}, 2.9, orbit,
         "k: '1001,-2,-1' is not allowed: " + coefficients_rule},
        {"k1 just beyond", {5, 6, 1, -1001, -1, 2.9}, 2.9, orbit,
         "k: '1,-1001,-1' is not allowed: " + coefficients_rule},
        {"k2 the least int32", {5, 6, 1, 1, -2147483647 - 1, 2.9}, 2.9, orbit,
         "k: '1,1,-2147483648' is not allowed: " + coefficients_rule},
        {"k0 zero", {5, 6, 0, -2, -1, 2.9}, 2.9, orbit,
         "k: '0,-2,-1' is not allowed: " + coefficients_rule},
        {"a absurd", good, 1e308, orbit, "a: '1e+308' is not allowed: " + axis_rule},
        {"a just beyond", good, std::nextafter(1e100, inf), orbit,
         "a: '1.0000000000000002e+100' is not allowed: " + axis_rule},
        {"a zero", good, 0.0, orbit, "a: '0' is not allowed: " + axis_rule},
        {"a negative", good, -2.9, orbit, "a: '-2.9' is not allowed: " + axis_rule},
        {"a NaN", good, -nan, orbit, "a: 'nan' is not allowed: " + axis_rule},
        {"e one", good, 2.9, {1.0, 35.0, 127.0},
         "e: '1' is not allowed: " + std::string(rule::eccentricity)},
        {"inc infinite", good, 2.9, {0.3, inf, 127.0},
         "inc: 'inf' is not allowed: " + std::string(rule::angle)},
        {"argper NaN", good, 2.9, {0.3, 35.0, nan},
         "argper: 'nan' is not allowed: " + std::string(rule::angle)},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            static_cast<void>(strength_args(StrengthInput{r.resonance, r.a, r.orbit}));
            ADD_FAILURE() << "accepted";
        } catch (const InvalidInput& refused) {
            EXPECT_EQ(refused.what(), r.message);
        }
    }
    // The bounds themselves are allowed.
    EXPECT_NO_THROW(strength_args({{5, 6, 1000, -1000, 1000, 2.9}, 1e100, orbit}));
    EXPECT_NO_THROW(strength_args({{5, 6, 1, 1000, -1000, 2.9}, 5e-324, orbit}));
}

// An angle beyond one turn is taken as its remainder by 360, which std::fmod
// gives exactly: the strength and the distances to the planets' orbits are
// the remainder's to the bit, however large the angle (the method's loops
// would take millions of passes for 1e9 and never end for 1e308).
TEST(StrengthArgs, AnglesBeyondOneTurnGiveTheBitsOfTheirRemainder) {
    struct Equivalent {
        double argper, inc;            // as given
        double argper_rest, inc_rest;  // their remainders
    };
    const Equivalent cases[] = {
        {400.0, 35.0, 40.0, 35.0},
        {-720.5, 395.0, -0.5, 35.0},
        {1e9, -1e9, 280.0, -280.0},
        {1e308, 1e300, std::fmod(1e308, 360.0), std::fmod(1e300, 360.0)},
    };
    const PlanetTable planets;
    for (const Equivalent& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.argper << ", " << c.inc);
        const StrengthInput given = input_with(c.argper, c.inc);
        const StrengthInput rest = input_with(c.argper_rest, c.inc_rest);
        expect_same_strength(compute_strength(planets, rest), compute_strength(planets, given));
        const CloseApproaches want = close_approaches(planets, rest);
        const CloseApproaches got = close_approaches(planets, given);
        EXPECT_TRUE(same_bits(want.moid1, got.moid1));
        EXPECT_TRUE(same_bits(want.moid2, got.moid2));
    }
    // Within one turn either way the angle is taken as it is.
    for (const double angle : {-360.0, -0.0, 127.0, 359.99999999999994, 360.0}) {
        EXPECT_TRUE(same_bits(angle, orbit_angle(angle))) << angle;
    }
}

}  // namespace
}  // namespace tbres
