#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/planets.hpp"
#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "core/strength_engine.hpp"
#include "reference/plain_fuerza3.hpp"
#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;

// Jupiter and Saturn alone about the Sun, listed outermost first.
SystemDescription jupiter_saturn() {
    return {"giants",
            {"Sun", 1.0},
            {{"Saturn", 9.53882, 0.2994222810456952}, {"Jupiter", 5.20281, 1.0}}};
}

SystemDescription scaled(SystemDescription s, double mass_factor, double length_factor) {
    s.central.mass *= mass_factor;
    for (Companion& c : s.companions) {
        c.mass *= mass_factor;
        c.a *= length_factor;
    }
    return s;
}

TEST(PlanetTable, NumbersCompanionsByIncreasingAAndKeepsTheirNamesInEveryCopy) {
    std::optional<PlanetTable> original(std::in_place, jupiter_saturn());
    const PlanetTable copy = *original;
    original.reset();
    ASSERT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.planet(1).name, "Jupiter");
    EXPECT_EQ(copy.planet(2).name, "Saturn");
    EXPECT_EQ(copy.number_named("SATURN"), 2);
    EXPECT_EQ(copy.number_named("Sun"), std::nullopt);
    EXPECT_FALSE(copy.has_planet(3));
    EXPECT_EQ(copy.numbering(), "1 (Jupiter) to 2 (Saturn)");
    // The same mean motions as the Solar System's table: one formula.
    const PlanetTable solar;
    EXPECT_TRUE(same_bits(solar.planet(5).mean_motion, copy.planet(1).mean_motion));
    EXPECT_TRUE(same_bits(solar.planet(6).mean_motion, copy.planet(2).mean_motion));
}

TEST(PlanetTable, NumbersBeyondTheTableAreRefusedWithItsNumbering) {
    const PlanetTable planets(jupiter_saturn());
    const Resonance r{1, 3, 1, -2, -1, 2.9};
    try {
        (void)strength_args(planets, StrengthInput{r, 2.9, {0.3, 35.0, 127.0}});
        FAIL() << "planet 3 of two was taken";
    } catch (const InvalidInput& e) {
        EXPECT_STREQ(e.what(),
                     "planets 1,3 are not two planets 1 (Jupiter) to 2 (Saturn) "
                     "with the first below the second");
    }
    EXPECT_THROW(pairs_in_range(1, 3, planets), InvalidInput);
    EXPECT_THROW(planets.planet(3), InvalidInput);
    // The engine checks the jobs on the caller's thread, before any runs.
    StrengthEngine engine(2);
    EXPECT_THROW(engine.compute(
                     planets, 1,
                     [&](std::size_t) {
                         return StrengthInput{r, 2.9, {0.3, 35.0, 127.0}};
                     },
                     [](std::size_t, const StrengthInput&, const Strength&) {}),
                 InvalidInput);
}

// The scale law of the strength, derived beside its formula: with every
// mass times c, rho is times c and the locations stay; with every distance
// times c, rho is divided by c. Powers of two scale every product exactly.
struct Scaling {
    const char* name;
    double mass_factor;
    double length_factor;
    double tolerance;  // relative, on every sample; 0: the same bits
};

class ScaledSystem : public ::testing::TestWithParam<Scaling> {};

TEST_P(ScaledSystem, StrengthFollowsTheDerivedLaw) {
    const Scaling s = GetParam();
    const PlanetTable base(jupiter_saturn());
    const PlanetTable big(scaled(jupiter_saturn(), s.mass_factor, s.length_factor));
    const double location = *nominal_location(base, {1, 2}, 1, -2, -1);
    const double big_location = *nominal_location(big, {1, 2}, 1, -2, -1);
    EXPECT_NEAR(big_location / (location * s.length_factor), 1.0, 4e-16);
    if (s.tolerance == 0.0 && s.length_factor == 1.0) {
        EXPECT_TRUE(same_bits(location, big_location));
    }
    const Orbit orbit{0.3, 35.0, 127.0};
    const Resonance r{1, 2, 1, -2, -1, location};
    const Strength want = compute_strength(base, StrengthInput{r, location, orbit});
    const Strength got = compute_strength(big, StrengthInput{r, location * s.length_factor, orbit});
    const double factor = s.mass_factor / s.length_factor;
    ASSERT_EQ(got.rho.size(), want.rho.size());
    for (std::size_t j = 0; j < want.rho.size(); ++j) {
        if (s.tolerance == 0.0) {
            EXPECT_TRUE(same_bits(want.rho[j] * factor, got.rho[j])) << "sample " << j;
        } else {
            EXPECT_NEAR(got.rho[j] / (want.rho[j] * factor), 1.0, s.tolerance) << "sample " << j;
        }
    }
    EXPECT_NEAR(got.drho / (want.drho * factor), 1.0, s.tolerance == 0.0 ? 0.0 : 1e-11);
}

INSTANTIATE_TEST_SUITE_P(
    MassesAndDistances, ScaledSystem,
    ::testing::Values(Scaling{"MassesTimesFour", 4.0, 1.0, 0.0},
                      Scaling{"DistancesTimesTwo", 1.0, 2.0, 0.0},
                      Scaling{"MassesOfAJovianSystem", 1.0 / 1047.3486, 1.0, 1e-13},
                      Scaling{"DistancesOfASatelliteSystem", 1.0, 0.003, 1e-13},
                      Scaling{"Both", 0.0898, 0.01, 1e-13}),
    [](const auto& info) { return std::string(info.param.name); });

// Another central mass enters the strength as the reference writes it:
// production and the plain transcription agree to the bit.
TEST(PlanetTable, StrengthAboutAnotherCentralMassMatchesThePlainTranscription) {
    const PlanetTable planets(scaled(jupiter_saturn(), 0.0898, 0.01));
    const double a = *nominal_location(planets, {1, 2}, 2, -5, 2);
    const StrengthArgs args =
        strength_args(planets, StrengthInput{{1, 2, 2, -5, 2, a}, a, {0.2, 10.0, 60.0}});
    const Strength want = plain_fuerza3(planets, args, 90, 36);
    const Strength got = compute_strength(planets, args, StrengthGrid{90, 36});
    for (std::size_t j = 0; j < want.rho.size(); ++j) {
        EXPECT_TRUE(same_bits(want.rho[j], got.rho[j])) << "sample " << j;
    }
}

}  // namespace
}  // namespace tbres
