#include "dynamics/planet_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/solar_system_ephemeris.hpp"

namespace tbres {
namespace {

// The planets' J2000 mean elements in the ecliptic and equinox J2000 (E. M.
// Standish, "Keplerian Elements for Approximate Positions of the Major
// Planets", JPL, table 1, 1800-2050 AD): a (au), e, i and the mean
// longitude (degrees). The ephemeris's osculating elements differ from them
// by the periodic terms: at most 0.31 degrees in longitude (Saturn's great
// inequality), 0.2 % in a, 0.002 in e and 0.003 degrees in i.
struct MeanElements {
    double a, e, inc, longitude;
};
const MeanElements standish_j2000[] = {
    {0.38709927, 0.20563593, 7.00497902, 252.25032350},
    {0.72333566, 0.00677672, 3.39467605, 181.97909950},
    {1.00000261, 0.01671123, -0.00001531, 100.46457166},
    {1.52371034, 0.09339410, 1.84969142, -4.55343205},
    {5.20288700, 0.04838624, 1.30439695, 34.39644051},
    {9.53667594, 0.05386179, 2.48599187, 49.95424423},
    {19.18916464, 0.04725744, 0.77263783, 313.23810451},
    {30.06992276, 0.00859048, 1.77004347, -55.12002969},
};

TEST(SolarSystem, J2000StatesAreThePlanetsInTheEcliptic) {
    const PlanetSystem system = PlanetSystem::solar_system(PlanetTable{}, 2451545.0);
    ASSERT_EQ(system.planets().size(), 8U);
    for (std::size_t j = 0; j < 8; ++j) {
        const SystemPlanet& p = system.planets()[j];
        const MeanElements& want = standish_j2000[j];
        const OrbitalElements el = elements_from_state(1.0 + p.gm, p.start);
        SCOPED_TRACE(::testing::Message() << "planet " << p.number);
        EXPECT_EQ(p.number, static_cast<std::int32_t>(j + 1));
        EXPECT_NEAR(el.a, want.a, 0.005 * want.a);
        EXPECT_NEAR(el.e, want.e, 0.003);
        EXPECT_NEAR(el.inc / degree, std::fabs(want.inc), 0.01);
        EXPECT_LT(std::fabs(std::remainder(p.longitude / degree - want.longitude, 360.0)), 0.5);
    }
}

TEST(SolarSystem, EpochsOutsideTheEphemerisAreRefused) {
    const PlanetTable table;
    EXPECT_NO_THROW(planet_states_at(ephemeris_first_date));
    EXPECT_NO_THROW(planet_states_at(ephemeris_last_date));
    for (const double epoch : {ephemeris_first_date - 1.0, ephemeris_last_date + 1.0, std::nan("")}) {
        EXPECT_THROW(PlanetSystem::solar_system(table, epoch), InvalidInput);
    }
}

TEST(CircularPlanets, StartOnTheirCirclesAtTheTablesRate) {
    const PlanetTable table;
    const std::int32_t pair[] = {6, 5};
    const double longitudes[] = {0.0, 90.0 * degree};
    const PlanetSystem system =
        PlanetSystem::circular(table, pair, PlanetMotion::fixed_circles, longitudes);
    const SystemPlanet& saturn = system.planets()[0];
    const SystemPlanet& jupiter = system.planets()[1];
    EXPECT_EQ(saturn.number, 6);
    EXPECT_EQ(saturn.start.position, (Vector3{9.53882, 0.0, 0.0}));
    EXPECT_EQ(saturn.start.velocity.y, table.planet(6).mean_motion * 9.53882);
    EXPECT_NEAR(jupiter.start.position.y, 5.20281, 1e-15);
    EXPECT_NEAR(jupiter.start.velocity.x, -table.planet(5).mean_motion * 5.20281, 1e-17);
    EXPECT_EQ(jupiter.gm, 1.0 / (sun_gm / jupiter_gm));
    EXPECT_NEAR(jupiter.hill_radius, 0.355, 0.001);
    EXPECT_EQ(system.place_of(5), 1U);
    EXPECT_FALSE(system.place_of(7));
}

TEST(CircularPlanets, RefusesBadLists) {
    const PlanetTable table;
    const auto make = [&](std::vector<std::int32_t> planets, std::vector<double> longitudes) {
        return PlanetSystem::circular(table, planets, PlanetMotion::interacting, longitudes);
    };
    EXPECT_THROW(make({}, {}), InvalidInput);
    EXPECT_THROW(make({5, 5}, {}), InvalidInput);
    EXPECT_THROW(make({5, 9}, {}), InvalidInput);
    EXPECT_THROW(make({5, 6}, {0.0}), InvalidInput);
    EXPECT_THROW(make({5, 6}, {0.0, NAN}), InvalidInput);
    SystemPlanet negative = PlanetSystem::circular(table, std::vector<std::int32_t>{5},
                                                   PlanetMotion::fixed_circles)
                                .planets()[0];
    negative.gm = -1e-3;
    EXPECT_THROW(PlanetSystem(PlanetMotion::fixed_circles, {negative}), InvalidInput);
}

}  // namespace
}  // namespace tbres
