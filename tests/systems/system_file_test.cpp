#include "systems/system_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
    // Units in any letter case; a length without a unit is in au.
    const SystemDescription plain = parse_system_file(
        R"({"name": "s", "central": {"name": "Sun", "mass": 1, "mass_unit": "SUN"},
            "companions": [{"name": "A", "a": 1, "a_unit": "AU", "mass": 1e-3, "mass_unit": "Sun"},
                           {"name": "B", "a": 2, "mass": 2, "mass_unit": "Jupiter"}]})");
    EXPECT_TRUE(same_bits(1.0, plain.central.mass));
    EXPECT_TRUE(same_bits(1.0, plain.companions[0].a));
    EXPECT_TRUE(same_bits(1e-3 * jupiters_per_sun, plain.companions[0].mass));
    EXPECT_TRUE(same_bits(2.0, plain.companions[1].a));
    EXPECT_TRUE(same_bits(2.0, plain.companions[1].mass));
}

// Masses in Earth masses against the physical ratios (IAU: Jupiter is
// 317.83 Earth masses, the Sun 1047.35 Jupiter masses), not the code's
// constants: a wrong factor is off by far more than the 5e-4 that the
// rounded ratios and the Jovian satellites' share leave.
TEST(SystemFile, EarthMassesAreThePhysicalOnes) {
    const SystemDescription s = parse_system_file(
        R"({"name": "s", "central": {"name": "Jupiter-like", "mass": 317.83, "mass_unit": "earth"},
            "companions": [{"name": "A", "a": 0.01, "mass": 317.83e-4, "mass_unit": "earth"},
                           {"name": "B", "a": 0.02, "mass": 1e-4, "mass_unit": "earth"}]})");
    EXPECT_NEAR(s.central.mass * 1047.35, 1.0, 5e-4);           // one Jupiter, in solar masses
    EXPECT_NEAR(s.companions[0].mass / 1e-4, 1.0, 5e-4);        // 1e-4 Jupiter masses
    EXPECT_NEAR(s.companions[1].mass * 317.83 / 1e-4, 1.0, 5e-4);
}

// A period instead of a: the radius of Kepler's third law about the
// central mass with the companion's mass. The Earth's sidereal year about
// the Sun is 1.00000 au; the same period about four solar masses is 4^(1/3)
// times as far, and a companion's own mass pulls it out by (1 + m/M)^(1/3).
TEST(SystemFile, PeriodGivesKeplersRadius) {
    const SystemDescription s = parse_system_file(
        R"({"name": "s", "reference": "Kepler (1619), Harmonices Mundi",
            "comment": "a year, three ways",
            "central": {"name": "Star", "mass": 4, "mass_unit": "sun"},
            "companions": [{"name": "A", "period": 365.256363, "mass": 1e-12, "mass_unit": "sun"},
                           {"name": "B", "period": 365.256363, "mass": 0.04, "mass_unit": "sun"},
                           {"name": "C", "a": 3, "mass": 1, "mass_unit": "earth"}]})");
    EXPECT_NEAR(s.companions[0].a / std::cbrt(4.0), 1.0, 2e-6);
    EXPECT_NEAR(s.companions[1].a / s.companions[0].a, std::cbrt(1.01), 1e-12);
    EXPECT_EQ(s.reference, "Kepler (1619), Harmonices Mundi");
    EXPECT_EQ(s.comment, "a year, three ways");
    // The table's mean motion is that period's: 2 pi / (k P) in units of k.
    const PlanetTable table(s);
    EXPECT_NEAR(table.planet(1).mean_motion * 0.01720209895 * 365.256363 / (2 * M_PI), 1.0,
                1e-12);
}

// A file with one fault, and where and what it is.
struct BadFile {
    const char* what;
    std::string text;
    std::string where;
    std::string rule;
};

std::string with_companions(const std::string& companions) {
    return R"({"name": "s", "central": {"name": "Star", "mass": 0.5, "mass_unit": "sun"},
               "companions": [)" +
           companions + "]}";
}

// A companion at `a` (JSON text) with more fields.
std::string companion(const std::string& name, const std::string& more) {
    return R"({"name": ")" + name + R"(", "mass_unit": "sun", )" + more + "}";
}

const std::string io = R"({"name": "Io", "a": 1, "mass": 1e-5, "mass_unit": "sun"})";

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
                "must be an object with the keys name, central, companions, reference and "
                "comment"},
        BadFile{"an unknown key",
                with_companions(io + "," + companion("J", R"("a": 2, "mass": 1e-5, "mas": 3)")),
                "/companions/1/mas",
                "is not a key here: the keys are name, a, a_unit, period, mass and mass_unit"},
        BadFile{"a key twice",
                with_companions(io + "," + companion("J", R"("a": 2, "a": 3, "mass": 1e-5)")),
                "/companions/1/a", "the key 'a' appears twice in one object"},
        BadFile{"no central body", R"({"name": "s", "companions": []})", "/central", "is missing"},
        BadFile{"a mass that is text",
                with_companions(io + "," + companion("J", R"("a": 2, "mass": "big")")),
                "/companions/1/mass", "must be a number"},
        BadFile{
            "an unknown unit",
            with_companions(io + "," + companion("J", R"("a": 2, "a_unit": "pc", "mass": 1e-5)")),
            "/companions/1/a_unit",
            "'pc' is not a unit here: the units are au and km, in any letter case"},
        BadFile{"a central mass of 0",
                R"({"name": "s", "central": {"name": "Star", "mass": 0, "mass_unit": "sun"},
                    "companions": []})",
                "/central/mass", "must be a finite number above 0"},
        BadFile{"one companion", with_companions(io), "/companions", "must number 2 to 32, not 1"},
        BadFile{"a negative mass",
                with_companions(io + "," + companion("J", R"("a": 2, "mass": -1e-5)")),
                "/companions/1/mass", "must be a finite number above 0"},
        BadFile{"a companion as heavy as its star",
                with_companions(io + "," + companion("J", R"("a": 2, "mass": 0.5)")),
                "/companions/1/mass", "must be below the central body's mass"},
        BadFile{"two companions at one a",
                with_companions(io + "," + companion("J", R"("a": 1, "mass": 1e-5)")),
                "/companions/1/a", "must differ from every other companion's a ('Io' has 1 au)"},
        BadFile{"two names alike",
                with_companions(io + "," + companion("IO", R"("a": 2, "mass": 1e-5)")),
                "/companions/1/name",
                "must differ from every other companion's name in any letter case ('Io' is one)"},
        BadFile{"a name that is a number",
                with_companions(io + "," + companion("1e3", R"("a": 2, "mass": 1e-5)")),
                "/companions/1/name",
                "must not be a number: companions are chosen by number or by name"},
        BadFile{"a name with a tab",
                with_companions(io + "," + companion("J\\tK", R"("a": 2, "mass": 1e-5)")),
                "/companions/1/name", "may hold only printable ASCII characters"},
        BadFile{"a number beyond a double",
                with_companions(io + "," + companion("J", R"("a": 1e400, "mass": 1e-5)")),
                "/companions/1/a",
                "the number '1e400' is beyond the range of a double (about 1.8e308)"},
        BadFile{"an a that underflows",
                with_companions(io + "," + companion("J", R"("a": 1e-300, "mass": 1e-5)")),
                "/companions/1/a",
                "must be a number from 1e-100 to 1e100 au (beyond, the cubes of the distances "
                "underflow or overflow)"},
        BadFile{"a period of a companion beyond the bound",
                with_companions(io + "," + companion("J", R"("period": 1e160, "mass": 1e-5)")),
                "/companions/1/period",
                "must be a number from 1e-100 to 1e100 au (beyond, the cubes of the distances "
                "underflow or overflow)"},
        BadFile{"a and a period",
                with_companions(io + "," + companion("J", R"("a": 2, "period": 3, "mass": 1e-5)")),
                "/companions/1/a", "and period exclude each other: give one"},
        BadFile{"neither a nor a period",
                with_companions(io + "," + companion("J", R"("mass": 1e-5)")),
                "/companions/1/a", "is missing: give a or period (days)"},
        BadFile{"a length unit with a period",
                with_companions(io + "," +
                                companion("J", R"("period": 3, "a_unit": "km", "mass": 1e-5)")),
                "/companions/1/a_unit", "goes with a: a period is in days"},
        BadFile{"a period of 0",
                with_companions(io + "," + companion("J", R"("period": 0, "mass": 1e-5)")),
                "/companions/1/period", "must be a finite number of days above 0"},
        BadFile{"a companion's mass without its unit",
                with_companions(io + "," + R"({"name": "J", "a": 2, "mass": 1e-5})"),
                "/companions/1/mass_unit",
                "is missing: give the unit of mass, sun, jupiter or earth"},
        BadFile{"a central mass without its unit",
                R"({"name": "s", "central": {"name": "Star", "mass": 1}, "companions": []})",
                "/central/mass_unit", "is missing: give the unit of mass, sun, jupiter or earth"},
        BadFile{"a comment of two lines",
                R"({"name": "s", "comment": "a\nb", "central": {"name": "Star", "mass": 1,
                    "mass_unit": "sun"}, "companions": []})",
                "/comment",
                "must be one line of text, 1 to 1000 bytes, without control characters"},
        BadFile{
            "a system name with a line end",
            R"({"name": "a\nb", "central": {"name": "Star", "mass": 1, "mass_unit": "sun"},
                "companions": []})",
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
