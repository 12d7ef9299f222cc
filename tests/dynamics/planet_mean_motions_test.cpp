#include "dynamics/planet_mean_motions.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/errors.hpp"
#include "core/resonance_search.hpp"
#include "solar_system_fixture.hpp"

namespace tbres {
namespace {

// The fitted planets keep their real mean motions, which the planet table's
// a give through Kepler's third law: all eight agree with the table's n to
// 3e-5 over 10^4 years (Mercury's 1495 degrees a year included, followed
// step by step, and Saturn's great inequality averaged out).
TEST(MeanMotions, FittedSolarSystemKeepsTheTablesMeanMotions) {
    const PlanetTable table;
    const std::vector<double> n = mean_motions(fitted_j2000(), 1e4, 0.05);
    ASSERT_EQ(n.size(), 8U);
    for (std::int32_t j = 1; j <= 8; ++j) {
        EXPECT_NEAR(n[j - 1] / table.planet(j).mean_motion, 1.0, 3e-5) << "planet " << j;
    }
}

// On fixed circles the mean motions are the table's, and the location is
// the core's to the last bit.
TEST(MeanMotions, LocationOnFixedCirclesIsTheCores) {
    const PlanetTable table;
    const PlanetSystem circles =
        PlanetSystem::circular(table, std::vector<std::int32_t>{5, 6}, PlanetMotion::fixed_circles);
    const std::vector<double> n = mean_motions(circles, 1e4, 0.05);
    EXPECT_EQ(n[0], table.planet(5).mean_motion);
    for (const auto& [k0, k1, k2] : {std::tuple{2, -5, 2}, std::tuple{1, -3, 1}, std::tuple{3, -8, 5}}) {
        const Resonance r{5, 6, k0, k1, k2, *nominal_location(table, {5, 6}, k0, k1, k2)};
        EXPECT_EQ(resonance_location(circles, r, n), r.location);
    }
    EXPECT_THROW(resonance_location(circles, {5, 6, 1, 2, 3, 1.0}, n), InvalidInput);
    EXPECT_THROW(resonance_location(circles, {5, 7, 1, -2, 1, 1.0}, n), InvalidInput);
}

}  // namespace
}  // namespace tbres
