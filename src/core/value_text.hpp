#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planets.hpp"

namespace tbres {

// The texts of values that every front end reads the same way, so that the
// command line and the Python package accept exactly the same words.

// The parts of `text` between separators, empty ones included:
// ("5,6", ',') -> {"5", "6"}; ("", ',') -> {""}; ("5,", ',') -> {"5", ""}.
std::vector<std::string_view> split(std::string_view text, char separator);

// A whole number: decimal digits after an optional '+' or '-' ("+12", "-3");
// nothing for any other text or a number outside 64 bits.
std::optional<std::int64_t> parse_integer(std::string_view text);

// A finite real in the general format after an optional '+' or '-' ("0.3",
// "+1e-2"); nothing for any other text, "nan", "inf" or an overflow.
std::optional<double> parse_real(std::string_view text);

// The shortest text that reads back as the same double: 0.3 -> "0.3",
// 1e308 -> "1e+308", infinity -> "inf", any NaN -> "nan".
std::string shortest_text(double value);

// A planet of the table by its number 1..count() ("5") or its name in any
// letter case ("Jupiter"); nothing for any other text.
std::optional<std::int32_t> parse_planet(std::string_view text,
                                         const PlanetTable& planets = PlanetTable());

}  // namespace tbres
