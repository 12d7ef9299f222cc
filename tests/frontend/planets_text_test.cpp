#include "frontend/given_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/errors.hpp"
#include "frontend/parameter_rules.hpp"

namespace tbres::frontend {
namespace {

// Planets by number or name in any case; a range and a pair each say which
// separator they take, and which parameter takes the other.
TEST(PlanetsText, ReadsNumbersAndNamesAndRefusesTheOtherSeparator) {
    struct Case {
        const char* text;
        char separator;
        const char* other;
        std::optional<std::pair<int, int>> planets;
        std::string refusal;
    };
    const std::string range = "--planets: '2,7' is not allowed: " + std::string(rule::planet_range);
    const std::string pair = "--pair: '5-6' is not allowed: " + std::string(rule::planet_pair);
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
         "--planets: 'pluto-neptune' is not allowed: " + std::string(rule::planet)},
        {"5-6-7", '-', "--pair", std::nullopt,
         "--planets: '5-6-7' is not allowed: " + std::string(rule::planet_range)},
        {"09,x", ',', "", std::nullopt,
         "--pair: '09,x' is not allowed: " + std::string(rule::planet)},
    };
    for (const Case& c : cases) {
        const std::string name = c.separator == '-' ? "--planets" : "--pair";
        const std::string_view rule = c.separator == '-' ? rule::planet_range : rule::planet_pair;
        try {
            const GivenPlanets planets = read_planets_text(name, c.text, c.separator, rule, c.other);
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
