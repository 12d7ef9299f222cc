#include "systems/system_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/planets.hpp"
#include "support/same_bits.hpp"
#include "systems/mass_units.hpp"

namespace tbres {
namespace {

using testing::same_bits;

// Io and Europa about Jupiter, listed outermost first, in every unit.
const char* const galilean = R"({
  "name": "two moons",
  "central": {"name": "Jupiter", "mass": 1, "mass_unit": "jupiter"},
  "companions": [
    {"name": "Europa", "a": 671100, "a_unit": "km", "mass": 0.008, "mass_unit": "earth"},
    {"name": "Io", "a": 0.0028, "a_unit": "au", "mass": 4.5e-8, "mass_unit": "sun"}
  ]
})";

TEST(SystemFile, ReadsEveryUnitIntoTheTablesUnits) {
    const SystemDescription s = parse_system_file(galilean);
    EXPECT_EQ(s.name, "two moons");
    EXPECT_EQ(s.central.name, "Jupiter");
    EXPECT_TRUE(same_bits(1.0 / jupiters_per_sun, s.central.mass));
    ASSERT_EQ(s.companions.size(), 2u);
    EXPECT_TRUE(same_bits(671100.0 * (1.0 / km_per_au), s.companions[0].a));
    EXPECT_TRUE(same_bits(0.008 * jupiters_per_earth, s.companions[0].mass));
    EXPECT_TRUE(same_bits(4.5e-8 * jupiters_per_sun, s.companions[1].mass));
    const PlanetTable table(s);
    EXPECT_EQ(table.planet(1).name, "Io");
    // Without units: au and solar masses.
    const SystemDescription plain = parse_system_file(
        R"({"name": "s", "central": {"name": "Sun", "mass": 1},
            "companions": [{"name": "A", "a": 1, "mass": 1e-3},
                           {"name": "B", "a": 2, "mass": 2e-3}]})");
    EXPECT_TRUE(same_bits(1.0, plain.central.mass));
    EXPECT_TRUE(same_bits(2e-3 * jupiters_per_sun, plain.companions[1].mass));
}

// A file with one fault, and where and what it is.
struct BadFile {
    const char* what;
    std::string text;
    std::string where;
    std::string rule;
};

std::string with_companions(const std::string& companions) {
    return R"({"name": "s", "central": {"name": "Star", "mass": 0.5}, "companions": [)" +
           companions + "]}";
}

const std::string io = R"({"name": "Io", "a": 1, "mass": 1e-5})";

class BadSystemFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSystemFile, IsRefusedWithThePlaceAndTheRule) {
    const BadFile& c = GetParam();
    try {
        (void)parse_system_file(c.text);
        FAIL() << c.what << " was taken";
    } catch (const SystemFileError& e) {
        EXPECT_EQ(e.where(), c.where) << c.what;
        EXPECT_EQ(e.rule(), c.rule) << c.what;
        EXPECT_EQ(std::string(e.what()), c.where + ": " + c.rule);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadSystemFile,
    ::testing::Values(
        BadFile{
            "not JSON", "{\n  \"name\": \"s\",\n  oops\n}", "3:3",
            "syntax error while parsing object key - invalid literal; last read: '\"s\",<U+000A>"
            "  o'; expected string literal"},
        BadFile{"not an object", "[1, 2]", "",
                "must be an object with the keys name, central and companions"},
        BadFile{"an unknown key",
                with_companions(io + "," + R"({"name": "J", "a": 2, "mass": 1e-5, "mas": 3})"),
                "/companions/1/mas",
                "is not a key here: the keys are name, a, a_unit, mass and mass_unit"},
        BadFile{"a key twice",
                with_companions(io + "," + R"({"name": "J", "a": 2, "a": 3, "mass": 1e-5})"),
                "/companions/1/a", "the key 'a' appears twice in one object"},
        BadFile{"no central body", R"({"name": "s", "companions": []})", "/central", "is missing"},
        BadFile{"a mass that is text",
                with_companions(io + "," + R"({"name": "J", "a": 2, "mass": "big"})"),
                "/companions/1/mass", "must be a number"},
        BadFile{
            "an unknown unit",
            with_companions(io + "," + R"({"name": "J", "a": 2, "a_unit": "pc", "mass": 1e-5})"),
            "/companions/1/a_unit", "'pc' is not a unit here: the units are au and km"},
        BadFile{"a central mass of 0",
                R"({"name": "s", "central": {"name": "Star", "mass": 0}, "companions": []})",
                "/central/mass", "must be a finite number above 0"},
        BadFile{"one companion", with_companions(io), "/companions", "must number 2 to 32, not 1"},
        BadFile{"a negative mass",
                with_companions(io + "," + R"({"name": "J", "a": 2, "mass": -1e-5})"),
                "/companions/1/mass", "must be a finite number above 0"},
        BadFile{"a companion as heavy as its star",
                with_companions(io + "," + R"({"name": "J", "a": 2, "mass": 0.5})"),
                "/companions/1/mass", "must be below the central body's mass"},
        BadFile{"two companions at one a",
                with_companions(io + "," + R"({"name": "J", "a": 1, "mass": 1e-5})"),
                "/companions/1/a", "must differ from every other companion's a ('Io' has 1 au)"},
        BadFile{"two names alike",
                with_companions(io + "," + R"({"name": "IO", "a": 2, "mass": 1e-5})"),
                "/companions/1/name",
                "must differ from every other companion's name in any letter case ('Io' is one)"},
        BadFile{"a name that is a number",
                with_companions(io + "," + R"({"name": "2", "a": 2, "mass": 1e-5})"),
                "/companions/1/name",
                "must not be a number: companions are chosen by number or by name"},
        BadFile{"a name with a range's dash",
                with_companions(io + "," + R"({"name": "Kepler-9", "a": 2, "mass": 1e-5})"),
                "/companions/1/name",
                "may hold only letters, digits, spaces, '_', '.', '\\'' and '/'"},
        BadFile{
            "a system name with a line end",
            R"({"name": "a\nb", "central": {"name": "Star", "mass": 1}, "companions": []})",
            "/name",
            "must be 1 to 60 printable ASCII characters, not beginning or ending with a space"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

}  // namespace
}  // namespace tbres
