#include "frontend/given_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/errors.hpp"
#include "frontend/planet_words.hpp"
#include "systems/builtin_systems.hpp"

namespace tbres::frontend {
namespace {

const PlanetTable solar;
const PlanetTable galilean(*builtin_system("jupiter"));

const std::string solar_planet =
    "a planet is a number 1 (Mercury) to 8 (Neptune) or a name such as jupiter";
const std::string solar_range =
    "FIRST-LAST with the first planet below the last, such as 5-6, 2-7 or jupiter-saturn";
const std::string solar_pair =
    "P1,P2 with the first planet below the second, such as 5,6 or jupiter,saturn";

// Planets by number or name in any case of the system's table; a range and
// a pair each say which separator they take, and which parameter takes the
// other.
TEST(PlanetsText, ReadsNumbersAndNamesAndRefusesTheOtherSeparator) {
    struct Case {
        const char* text;
        char separator;
        const char* other;
        std::optional<std::pair<int, int>> planets;
        std::string refusal;
        const PlanetTable* table = &solar;
    };
    const std::string range = "--planets: '2,7' is not allowed: " + solar_range;
    const std::string pair = "--pair: '5-6' is not allowed: " + solar_pair;
    const Case cases[] = {
        {"jupiter-Saturn", '-', "--pair", std::pair{5, 6}, ""},
        {"6-5", '-', "--pair", std::pair{6, 5}, ""},  // in the order given: the caller checks it
        {"MARS,8", ',', "--planets", std::pair{4, 8}, ""},
        {"2,7", '-', "--pair", std::nullopt,
         range + " (a range is written with '-'; the one pair 2,7 is given with --pair)"},
        {"5-6", ',', "--planets", std::nullopt,
         pair + " (a pair is written with ','; every pair of planets from the first to the last "
                "is given with --planets)"},
        {"5-6", ',', "", std::nullopt, pair + " (a pair is written with ',')"},
        {"pluto-neptune", '-', "--pair", std::nullopt,
         "--planets: 'pluto-neptune' is not allowed: " + solar_planet},
        {"5-6-7", '-', "--pair", std::nullopt,
         "--planets: '5-6-7' is not allowed: " + solar_range},
        {"09,x", ',', "", std::nullopt, "--pair: '09,x' is not allowed: " + solar_planet},
        // Another system's numbers and names, and its words in the refusals.
        {"io,EUROPA", ',', "", std::pair{1, 2}, "", &galilean},
        {"3-4", '-', "--pair", std::pair{3, 4}, "", &galilean},
        {"5,6", ',', "", std::nullopt,
         "--pair: '5,6' is not allowed: a planet is a number 1 (Io) to 4 (Callisto) or a name "
         "such as ganymede",
         &galilean},
        {"jupiter-saturn", '-', "--pair", std::nullopt,
         "--planets: 'jupiter-saturn' is not allowed: a planet is a number 1 (Io) to 4 "
         "(Callisto) or a name such as ganymede",
         &galilean},
        {"1-2-3", '-', "--pair", std::nullopt,
         "--planets: '1-2-3' is not allowed: FIRST-LAST with the first planet below the last, "
         "such as 3-4, 2-3 or ganymede-callisto",
         &galilean},
    };
    for (const Case& c : cases) {
        const std::string name = c.separator == '-' ? "--planets" : "--pair";
        const std::string rule =
            c.separator == '-' ? planet_range_rule(*c.table) : planet_pair_rule(*c.table);
        try {
            const GivenPlanets planets =
                read_planets_text(name, c.text, c.separator, rule, c.other, *c.table);
            ASSERT_TRUE(c.planets) << c.text;
            EXPECT_EQ(std::pair(planets.first, planets.second), *c.planets);
            EXPECT_EQ(planets.quoted, c.text);
        } catch (const InvalidInput& refusal) {
            EXPECT_FALSE(c.planets) << c.text;
            EXPECT_EQ(refusal.what(), c.refusal);
        }
    }
}

}  // namespace
}  // namespace tbres::frontend
