#pragma once

#include <optional>
#include <string_view>

namespace tbres::catalogue {

// The double nearest to a decimal number written as text, independent of
// the locale, or nothing when the text is not one number. Blanks (spaces
// and tabs) around the number are ignored. Accepted: an optional sign
// ('+' or '-'), digits with an optional decimal point (at least one digit,
// on either side of the point), an optional exponent (e or E, an optional
// sign, digits); also "inf", "infinity" and "nan" in any case, with an
// optional sign. Rounding is to nearest, ties to even.
// Special results: a magnitude beyond the largest double gives the infinity
// of the sign, one that rounds below the smallest subnormal the zero of the
// sign.
//   "  2.7665466" -> 2.7665466   "+.5" -> 0.5   "-0" -> -0.0   "1e-310" -> subnormal
//   "1e400" -> +inf   "-1e-400" -> -0.0   "NaN" -> NaN
//   "" / "1,5" / "1e" / "0x10" / "1 2" / "+-1" -> nothing
std::optional<double> parse_element(std::string_view text);

// The text without the blanks (spaces and tabs) at either end.
std::string_view trim_blanks(std::string_view text);

}  // namespace tbres::catalogue
