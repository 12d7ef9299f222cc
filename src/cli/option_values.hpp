#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/given_values.hpp"

namespace tbres::cli {

// Conversions of option values from their text. Each throws InvalidInput
// "OPTION: 'TEXT' is not allowed: RULE" with the rule of what is allowed
// (frontend/parameter_rules.hpp). Numbers are read without regard to the
// locale; a real is the double nearest to its decimal text.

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

// `count` whole numbers separated by commas, each within 64 bits:
// "1,-2,-1" -> {1, -2, -1}.
std::vector<std::int64_t> whole_list(std::string_view option, std::string_view text,
                                     std::size_t count, std::string_view rule);

// START:STOP:STEP or one value, each finite; a field that is not a number is
// refused with the whole text.
frontend::GivenAxis axis_of_text(std::string_view option, std::string_view text,
                                 std::string_view rule);

}  // namespace tbres::cli
