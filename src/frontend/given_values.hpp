#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/planets.hpp"

namespace tbres::frontend {

// Two planets as a value gives them, in its order and unchecked, and the
// value's text for a refusal ("6,5" on the command line, "(6, 5)" in Python).
struct GivenPlanets {
    std::int32_t first;
    std::int32_t second;
    std::string quoted;
};

// A planetary system as given: a built-in system's name or a description
// file's path, or (from Python, a dict) a description's JSON text itself.
struct GivenSystem {
    std::string text;
    bool is_description = false;
};

// A companion to add to the system, unchecked: its name, a (au) and mass
// (solar masses), and the value's text for a refusal ("P9,500,1.5e-5").
struct GivenCompanion {
    std::string name;
    double a;
    double mass;
    std::string quoted;
};

// The coefficients of one resonance as given, unchecked: two whole numbers
// K0,K1 (a two-body resonance) or three K0,K1,K2, or the literature's A:B of
// a two-body resonance, the ratio n : n1 of the body's mean motion to the
// planet's, read as k0 = B, k1 = -A ("3:1" is 1,-3; "2:3" is 3,-2).
struct GivenCoefficients {
    std::vector<std::int64_t> k;  // k0, k1 and, for three, k2
    bool ratio = false;           // written A:B
};

// An axis of a map as given: one value, or START, STOP and STEP, unchecked.
struct GivenAxis {
    double start;
    double stop;
    double step;
    bool single;
};

// The values of one run's parameters as a front end was given them: text
// on the command line, Python objects in the package. A parameter is named
// by its keyword ("max_p"); each front end converts its values into numbers
// on request, and refuses one that does not convert in its own way (the
// command line with "NAME: 'VALUE' is not allowed: RULE", Python with a
// TypeError for a value of another type), so that the checked settings
// (run_settings.hpp) are read, checked and refused once for every front end.
// Every conversion but has(), name() and quoted() is asked only of a
// parameter that has a value.
class GivenValues {
public:
    virtual ~GivenValues() = default;

    // Whether the parameter has a value (a flag: whether it is set).
    virtual bool has(std::string_view keyword) const = 0;

    // Its name in messages: "--max-p" on the command line, "max_p" in Python.
    virtual std::string name(std::string_view keyword) const = 0;

    // Its value as a refusal quotes it: the text typed, or the object's str().
    virtual std::string quoted(std::string_view keyword) const = 0;

    // A whole number from low to high.
    virtual std::int64_t whole(std::string_view keyword, std::int64_t low, std::int64_t high,
                               std::string_view rule) const = 0;

    // A finite real.
    virtual double real(std::string_view keyword, std::string_view rule) const = 0;

    // `count` finite reals: "2.8,3.0" or (2.8, 3.0).
    virtual std::vector<double> reals(std::string_view keyword, std::size_t count,
                                      std::string_view rule) const = 0;

    // Set or not: a flag of the command line, True or False in Python.
    virtual bool flag(std::string_view keyword) const = 0;

    // A word of a choice: "csv", "strength".
    virtual std::string word(std::string_view keyword, std::string_view rule) const = 0;

    // Free text: a file's name.
    virtual std::string text(std::string_view keyword) const = 0;

    // Whether the value is text that text() reads: always on the command
    // line, a str in Python (where a value may also be a number or a tuple).
    virtual bool holds_text(std::string_view keyword) const = 0;

    // Each pair of planets of `table` given: one for a range or a pair, one
    // per --pair repeated (or per item of a Python list of pairs). Text is
    // split at `separator` (read_planets_text()); `other` names the parameter
    // that takes the other separator, for the refusal of a value written
    // with it.
    virtual std::vector<GivenPlanets> planets(std::string_view keyword, char separator,
                                              std::string_view rule, std::string_view other,
                                              const PlanetTable& table) const = 0;

    // The system: "jupiter", "my-system.json", or a description itself.
    virtual GivenSystem system(std::string_view keyword) const = 0;

    // Each companion given: "NAME,A,MASS" per --add-planet, or (name, a,
    // mass) per item of a Python list.
    virtual std::vector<GivenCompanion> companions(std::string_view keyword,
                                                   std::string_view rule) const = 0;

    // Three whole numbers: "1,-2,-1" or (1, -2, -1).
    virtual std::array<std::int64_t, 3> three_whole(std::string_view keyword,
                                                    std::string_view rule) const = 0;

    // Two or three whole numbers, or A:B: "2,-3", "1,-2,-1", "3:2"; (2, -3),
    // (1, -2, -1) or "3:2" in Python.
    virtual GivenCoefficients coefficients(std::string_view keyword,
                                           std::string_view rule) const = 0;
    // One planet of `table`: "5" or "jupiter"; 5 or "jupiter" in Python. Any
    // other value is refused with `rule`.
    virtual std::int32_t one_planet(std::string_view keyword, std::string_view rule,
                                    const PlanetTable& table) const = 0;
    // One value, or START:STOP:STEP ("0:0.3:0.1" or (0, 0.3, 0.1)).
    virtual GivenAxis axis(std::string_view keyword, std::string_view rule) const = 0;

protected:
    GivenValues() = default;
    GivenValues(const GivenValues&) = default;
    GivenValues& operator=(const GivenValues&) = default;
};

// Two planets of `table` from text written with `separator` ("5-6",
// "jupiter,saturn", "toi-178 b-toi-178 c": split at the separator that
// leaves a planet on both sides; a text that several splits read so is
// refused, with the numbers to give instead), in the words of the parameter
// `name`. A text that the other separator splits into two planets is refused with what this parameter takes and
// the parameter `other_name` that takes it, e.g.
//   "--planets: '2,7' is not allowed: FIRST-LAST ... (a range is written with
//    '-'; the one pair 2,7 is given with --pair)"
GivenPlanets read_planets_text(std::string_view name, std::string_view text, char separator,
                               std::string_view rule, std::string_view other_name,
                               const PlanetTable& table);

// Coefficients from text, in the words of the parameter `name`: "2,-3",
// "1,-2,-1" or "3:2" (A and B whole numbers from 1 up); any other text is
// refused with `rule`.
GivenCoefficients read_coefficients_text(std::string_view name, std::string_view text,
                                         std::string_view rule);

// One planet of `table` from text, in the words of the parameter `name`
// ("5", "Jupiter"); any other text is refused with `rule`.
std::int32_t read_planet_text(std::string_view name, std::string_view text,
                              std::string_view rule, const PlanetTable& table);

// A companion from "NAME,A,MASS" (a in au, mass in solar masses), in the
// words of the parameter `name`: "Planet Nine,500,1.5e-5" (the name may hold
// commas: A and MASS are the last two fields); a text without three fields,
// an empty name or a value that is not a finite number is refused with
// `rule`.
GivenCompanion read_companion_text(std::string_view name, std::string_view text,
                                   std::string_view rule);

}  // namespace tbres::frontend
