#include "systems/added_companion.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.hpp"
#include "core/planets.hpp"
#include "core/resonance_search.hpp"

namespace tbres {
namespace {

constexpr double earth = 1.0 / 332946.0487;  // solar masses

TEST(AddCompanion, ADistantPlanetBecomesTheLastNumber) {
    const PlanetTable planets(add_companion(solar_system(), "Planet Nine", 500.0, 5.0 * earth));
    ASSERT_EQ(planets.count(), 9);
    EXPECT_EQ(planets.number_named("planet nine"), 9);
    EXPECT_NEAR(planets.planet(9).mass, 5.0 / 317.83, 1e-4);
    const auto found = search_resonances({6.0, 6.0, {{8, 9}}, 40.0, 100.0}, planets);
    EXPECT_FALSE(found.resonances.empty());
    const PlanetTable inner(add_companion(solar_system(), "Vulcan", 0.1, 1e-7));
    EXPECT_EQ(inner.planet(1).name, "Vulcan");
    EXPECT_EQ(inner.planet(9).name, "Neptune");
}

TEST(AddCompanion, ABadCompanionIsNamedWithTheRule) {
    struct Case {
        std::string name;
        double a;
        double mass;
        std::string message;
    };
    const Case cases[] = {
        {"X", 500.0, 0.0,
         "the companion added, 'X': mass (solar masses) must be a finite number above 0"},
        {"X", 500.0, 2.0,
         "the companion added, 'X': mass (solar masses) must be below the central body's mass"},
        {"X", -1.0, earth,
         "the companion added, 'X': a must be a number from 1e-100 to 1e100 au (beyond, the cubes "
         "of the distances underflow or overflow)"},
        {"X", 1e-300, earth,
         "the companion added, 'X': a must be a number from 1e-100 to 1e100 au (beyond, the cubes "
         "of the distances underflow or overflow)"},
        {"X", 1e200, earth,
         "the companion added, 'X': a must be a number from 1e-100 to 1e100 au (beyond, the cubes "
         "of the distances underflow or overflow)"},
        {"9", 500.0, earth,
         "the companion added, '9': name must not be a number: companions are chosen by number or "
         "by name"},
        {"1e3", 500.0, earth,
         "the companion added, '1e3': name must not be a number: companions are chosen by number "
         "or by name"},
        {"a\tb", 500.0, earth,
         "the companion added, 'a\tb': name may hold only printable ASCII characters"},
        {"X", 30.0556, earth,
         "the companion added, 'X': a must differ from every other companion's a ('Neptune' has "
         "30.0556 au)"},
        {"neptune", 40.0, earth,
         "the companion added, 'neptune': name must differ from every other companion's name in "
         "any letter case ('Neptune' is one)"},
    };
    for (const Case& c : cases) {
        try {
            (void)add_companion(solar_system(), c.name, c.a, c.mass);
            ADD_FAILURE() << c.message;
        } catch (const InvalidInput& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    SystemDescription full = solar_system();
    for (int j = 0; full.companions.size() < max_companions; ++j) {
        std::string name(1, 'P');
        name += std::to_string(j);
        full = add_companion(full, name, 40.0 + j, earth);
    }
    try {
        (void)add_companion(full, "Last", 200.0, earth);
        ADD_FAILURE() << "a 33rd companion was taken";
    } catch (const InvalidInput& e) {
        EXPECT_STREQ(e.what(), "system 'solar-system': companions must number 2 to 32, not 33");
    }
}

}  // namespace
}  // namespace tbres
