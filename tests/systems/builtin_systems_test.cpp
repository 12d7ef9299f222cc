#include "systems/builtin_systems.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/constants.hpp"
#include "core/planets.hpp"
#include "core/resonance_search.hpp"
#include "core/strength_engine.hpp"
#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;

TEST(BuiltinSystems, EveryOneMakesATableAndTheDefaultIsTheSolarSystemToTheBit) {
    ASSERT_EQ(builtin_systems().front().name, "solar-system");
    for (const BuiltinSystem& s : builtin_systems()) {
        EXPECT_EQ(builtin_system(s.name)->name, s.name);
        EXPECT_NO_THROW(PlanetTable{s.describe()}) << s.name;
    }
    EXPECT_FALSE(builtin_system("Jupiter"));
    const PlanetTable solar(*builtin_system("solar-system"));
    const PlanetTable standard;
    ASSERT_EQ(solar.count(), standard.count());
    for (std::int32_t j = 1; j <= solar.count(); ++j) {
        EXPECT_EQ(solar.planet(j).name, standard.planet(j).name);
        EXPECT_TRUE(same_bits(standard.planet(j).mean_motion, solar.planet(j).mean_motion));
    }
}

// Io, Europa and Ganymede hold n_Io - 3 n_Europa + 2 n_Ganymede = 0: the
// location of (1, -3, 2) with Europa and Ganymede is Io's a.
TEST(BuiltinSystems, TheLaplaceRelationLiesAtIo) {
    const PlanetTable jupiter(*builtin_system("jupiter"));
    ASSERT_EQ(jupiter.number_named("europa"), 2);
    const double location = *nominal_location(jupiter, {2, 3}, 1, -3, 2);
    EXPECT_NEAR(location / jupiter.planet(1).a, 1.0, 0.005);
    // Jupiter's mass in the unit of the companions' masses is its share of
    // the Jovian system's, 0.9998.
    EXPECT_NEAR(jupiter.central_mass() * (sun_gm / jupiter_gm), 0.9998, 1e-4);
}

// The table's mean motions are the published periods, and the radii that
// give them agree with the published semi-major axes (E. Agol et al.,
// Planet. Sci. J. 2 (2021) 1: 1.154, 1.580, 2.227, 2.925, 3.849, 4.683 and
// 6.189 x 10^-2 au, known to about 1 %).
TEST(BuiltinSystems, TrappistRadiiGiveThePublishedPeriods) {
    const PlanetTable trappist(*builtin_system("trappist-1"));
    const double periods[] = {1.51087081, 2.4218233, 4.049610, 6.099615,
                              9.206690,   12.35294,  18.767};
    const double published_a[] = {1.154, 1.580, 2.227, 2.925, 3.849, 4.683, 6.189};
    ASSERT_EQ(trappist.count(), 7);
    for (std::int32_t j = 1; j <= 7; ++j) {
        const Planet& p = trappist.planet(j);
        const double period = two_pi / (p.mean_motion * gaussian_constant);
        EXPECT_NEAR(period / periods[j - 1], 1.0, 1e-15) << p.name;
        EXPECT_NEAR(p.a * 100.0 / published_a[j - 1], 1.0, 1e-3) << p.name;
    }
}

// A survey of the Galilean satellites has the same bits on one thread and
// on three.
TEST(BuiltinSystems, SurveyOfASatelliteSystemIsTheSameOnAnyThreads) {
    const PlanetTable jupiter(*builtin_system("jupiter"));
    const SearchResult found =
        search_resonances({6.0, 2.0, {{2, 3}, {3, 4}}, 0.0025, 0.013}, jupiter);
    ASSERT_GT(found.resonances.size(), 10u);
    const auto survey = [&](unsigned threads) {
        StrengthEngine engine(threads, StrengthGrid{36, 36});
        std::vector<double> rho;
        engine.compute(
            jupiter, found.resonances.size(),
            [&](std::size_t j) {
                const Resonance& r = found.resonances[j];
                return StrengthInput{r, r.location, {0.05, 2.0, 40.0}};
            },
            [&](std::size_t, const StrengthInput&, const Strength& s) {
                rho.insert(rho.end(), s.rho.begin(), s.rho.end());
            });
        return rho;
    };
    const std::vector<double> one = survey(1);
    const std::vector<double> three = survey(3);
    ASSERT_EQ(one.size(), three.size());
    for (std::size_t j = 0; j < one.size(); ++j) {
        ASSERT_TRUE(same_bits(one[j], three[j])) << j;
    }
}

}  // namespace
}  // namespace tbres
