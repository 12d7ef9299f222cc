#include "core/strength.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "support/resonance_cases.hpp"
#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::ResonanceCase;
using testing::three_digits;

// Jupiter and Saturn, e = 0.3, i = 35 deg, w = 127 deg.
ResonanceCase jupiter_saturn(std::int32_t k0, std::int32_t k1, std::int32_t k2) {
    return ResonanceCase{"jupiter_saturn", 5, 6, k0, k1, k2, 0.3, 35.0, 127.0};
}

int degrees_of_max(const Strength& r) {
    return 10 * static_cast<int>(std::max_element(r.rho.begin(), r.rho.end()) - r.rho.begin());
}

int degrees_of_min(const Strength& r) {
    return 10 * static_cast<int>(std::min_element(r.rho.begin(), r.rho.end()) - r.rho.begin());
}

TEST(WorkedStrength, FirstOrderJupiterSaturnResonance) {
    const PlanetTable planets;
    const StrengthArgs args = jupiter_saturn(1, -2, -1).args(planets);
    EXPECT_EQ(three_digits(args.a), "2.90e+00");
    const Strength r = compute_strength(planets, args);
    EXPECT_EQ(three_digits(r.rho[0]), "7.28e-03");
    EXPECT_EQ(three_digits(*std::max_element(r.rho.begin(), r.rho.end())), "7.42e-03");
    EXPECT_EQ(degrees_of_max(r), 340);
    EXPECT_EQ(three_digits(*std::min_element(r.rho.begin(), r.rho.end())), "4.74e-03");
    EXPECT_EQ(degrees_of_min(r), 190);
    EXPECT_EQ(three_digits(r.mean), "6.04e-03");
    EXPECT_EQ(three_digits(r.drho), "1.34e-03");
    EXPECT_EQ(r.kepler_failures, 0);
}

TEST(WorkedStrength, SecondOrderResonancesWithOneAndTwoSaturnLongitudes) {
    const PlanetTable planets;
    const StrengthArgs once = jupiter_saturn(2, -5, 1).args(planets);
    EXPECT_EQ(three_digits(once.a), "2.99e+00");
    const Strength r1 = compute_strength(planets, once);
    EXPECT_EQ(three_digits(r1.mean), "6.80e-03");
    EXPECT_EQ(three_digits(r1.drho), "5.33e-04");

    const StrengthArgs twice = jupiter_saturn(2, -5, 2).args(planets);
    EXPECT_EQ(three_digits(twice.a), "3.17e+00");
    const Strength r2 = compute_strength(planets, twice);
    EXPECT_EQ(three_digits(*std::max_element(r2.rho.begin(), r2.rho.end())), "1.08e-02");
    EXPECT_EQ(degrees_of_max(r2), 70);
    EXPECT_EQ(three_digits(*std::min_element(r2.rho.begin(), r2.rho.end())), "4.53e-03");
    EXPECT_EQ(degrees_of_min(r2), 180);
    EXPECT_EQ(three_digits(r2.mean), "8.69e-03");
    EXPECT_EQ(three_digits(r2.drho), "3.14e-03");
}

// With the particle in the planets' plane, reflecting the whole system in the
// x axis maps sigma to -sigma, and rotating it about the z axis changes only
// the argument of perihelion: rho(sigma) = rho(360 deg - sigma), and rho does
// not depend on w, up to rounding. With i = 35 deg neither holds.
TEST(WorkedStrength, PlanarOrbitIsSymmetricInSigmaAndIndependentOfPerihelion) {
    const PlanetTable planets;
    ResonanceCase planar = jupiter_saturn(1, -2, -1);
    planar.inc_deg = 0.0;
    const Strength r = compute_strength(planets, planar.args(planets));
    for (std::size_t j = 1; j < 36; ++j) {
        EXPECT_NEAR(r.rho[j], r.rho[36 - j], 1e-12 * std::fabs(r.rho[j])) << "sample " << j;
    }
    planar.argper_deg = 0.0;
    const Strength turned = compute_strength(planets, planar.args(planets));
    for (std::size_t j = 0; j < 36; ++j) {
        EXPECT_NEAR(r.rho[j], turned.rho[j], 1e-12 * std::fabs(r.rho[j])) << "sample " << j;
    }

    const Strength inclined = compute_strength(planets, jupiter_saturn(1, -2, -1).args(planets));
    EXPECT_GT(std::fabs(inclined.rho[1] - inclined.rho[35]), 1e-2 * inclined.rho[1]);
}

}  // namespace
}  // namespace tbres
