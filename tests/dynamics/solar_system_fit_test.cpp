#include "dynamics/solar_system_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/solar_system_ephemeris.hpp"
#include "solar_system_fixture.hpp"

namespace tbres {
namespace {

// The largest gap (degrees) between the planets' heliocentric longitudes
// after `years` of the map from `system` and the ephemeris's at that date,
// Mercury's apart, and Saturn's.
struct Gaps {
    double largest;  // Venus to Neptune
    double mercury;
    double saturn;
};

Gaps gaps_after(const PlanetSystem& system, double epoch, double years) {
    PlanetTrack track(system, years_to_time(0.05), 1000);
    TrackBlock block;
    const auto steps = static_cast<std::int64_t>(std::llround(years / 0.05));
    for (std::int64_t done = 0; done < steps; done += 1024) {
        track.fill(block, std::min<std::int64_t>(1024, steps - done));
    }
    const std::vector<StateVector> ours = track.heliocentric_states();
    const auto ephemeris = planet_states_at(epoch + years * 365.25);
    Gaps g{0.0, 0.0, 0.0};
    for (std::size_t j = 0; j < 8; ++j) {
        const double gap = std::fabs(std::remainder(
            std::atan2(ours[j].position.y, ours[j].position.x) -
                std::atan2(ephemeris[j].position.y, ephemeris[j].position.x),
            two_pi)) / degree;
        (j == 0 ? g.mercury : g.largest) = std::max(j == 0 ? g.mercury : g.largest, gap);
        if (j == 5) {
            g.saturn = gap;
        }
    }
    return g;
}

// Integrated from the ephemeris's own J2000 states, Saturn runs 4.8 degrees
// ahead of the ephemeris in a century (its velocity gives it a mean motion
// 0.4 % too high); from the fitted states every planet stays within 0.75
// degrees (Saturn's great inequality is not quite in phase), at J2000 and,
// Mercury apart, at an epoch reached from it: at 0.05 years, five steps a
// revolution, the map's Mercury keeps the mean motion it was fitted to only
// from the fitted start.
TEST(FittedSolarSystem, FollowsTheEphemeris) {
    const PlanetTable table;
    EXPECT_GT(gaps_after(PlanetSystem::solar_system(table, j2000), j2000, 100.0).saturn, 4.0);
    const Gaps at_j2000 = gaps_after(fitted_j2000(), j2000, 100.0);
    EXPECT_LT(at_j2000.largest, 0.75);
    EXPECT_LT(at_j2000.mercury, 0.75);
    // 1900 January 11.8: not a whole number of steps from J2000.
    const double year_1900 = j2000 - 100.0 * 365.25 + 10.3;
    const PlanetSystem at_1900 = fitted_solar_system(table, year_1900, 0.05);
    EXPECT_LT(gaps_after(at_1900, year_1900, 100.0).largest, 0.75);
    // The same planets from the J2000 fit, moved: the fit done once.
    const PlanetSystem moved = moved_solar_system(fitted_j2000(), year_1900, 0.05);
    for (std::size_t j = 0; j < 8; ++j) {
        EXPECT_EQ(moved.planets()[j].start.position, at_1900.planets()[j].start.position);
        EXPECT_EQ(moved.planets()[j].start.velocity, at_1900.planets()[j].start.velocity);
        EXPECT_EQ(moved.planets()[j].longitude, at_1900.planets()[j].longitude);
    }
    for (std::size_t j = 0; j < 8; ++j) {
        EXPECT_EQ(fitted_j2000().planets()[j].start.position,
                  PlanetSystem::solar_system(table, j2000).planets()[j].start.position);
    }
}

TEST(FittedSolarSystem, RefusesStepsMercuryCannotTake) {
    const PlanetTable table;
    for (const double step : {0.2, 0.0, -0.05, std::nan("")}) {
        EXPECT_THROW(fitted_solar_system(table, j2000, step), InvalidInput) << step;
    }
    EXPECT_THROW(fitted_solar_system(table, ephemeris_last_date + 1.0, 0.05), InvalidInput);
}

}  // namespace
}  // namespace tbres
