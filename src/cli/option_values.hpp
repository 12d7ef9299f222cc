#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/resonance.hpp"

namespace tbres::cli {

// Conversions of option values from their text. Each throws InvalidInput
// "OPTION: 'TEXT' is not allowed: RULE" with the rule of what is allowed
// (parameter_rules.hpp). Numbers are read without regard to the locale; a
// real is the double nearest to its decimal text.

// A whole number in [low, high]: ("--max-p", "12", 1, 100) -> 12;
// "12.5", "x", "" or "101" -> InvalidInput.
std::int64_t whole_number(std::string_view option, std::string_view text, std::int64_t low,
                          std::int64_t high, std::string_view rule);

// A finite real: "0.3" -> 0.3, "-60" -> -60, "1e-3" -> 0.001, "+2" -> 2;
// "nan", "inf", "1e999", "0,3", " 1" -> InvalidInput.
double finite_real(std::string_view option, std::string_view text, std::string_view rule);

// `count` finite reals separated by commas: "2.8,3.0" -> {2.8, 3.0}.
std::vector<double> real_list(std::string_view option, std::string_view text, std::size_t count,
                              std::string_view rule);

// A planet by number or by name in any case: "5", "jupiter", "Jupiter" -> 5.
std::int32_t planet(std::string_view option, std::string_view text);

// A planet range FIRST-LAST, first below last: "5-6", "2-7",
// "jupiter-saturn" -> every pair inside the range.
std::vector<PlanetPair> planet_range(std::string_view option, std::string_view text);

// A planet pair P1,P2 with P1 below P2: "5,6" or "jupiter,saturn".
PlanetPair planet_pair(std::string_view option, std::string_view text);

// Three whole coefficients K0,K1,K2 with k0 >= 1, k1 and k2 not 0, none
// beyond coefficient_limit in size: "1,-2,-1" -> {1, -2, -1};
// "1,1,-2000000000" -> InvalidInput.
std::vector<std::int32_t> coefficients(std::string_view option, std::string_view text);

// The shortest text that reads back as the same double: 0.3 -> "0.3",
// 3.0 -> "3", 1e-20 -> "1e-20", NaN of either sign -> "nan", infinity ->
// "inf", minus infinity -> "-inf".
std::string shortest_text(double value);

}  // namespace tbres::cli
