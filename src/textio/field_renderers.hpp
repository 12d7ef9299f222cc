#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tbres {

// The texts of single fixed-width fields. Each returns exactly `width`
// characters (width >= 0); a value that does not fit fills the field with
// asterisks. Numbers are converted with std::to_chars, independent of the
// locale.

// Integer field: the decimal digits of value right-aligned, after "-" when
// negative.
//   (0, 4) -> "   0"    (-3, 2) -> "-3"    (-10, 2) -> "**"
//   (INT32_MIN, 10) -> "**********"    (INT32_MIN, 11) -> "-2147483648"
std::string render_integer_field(std::int32_t value, int width);

// Fixed field: |value| rounded to `decimals` places (decimals >= 0), point
// always present, at least one digit before it, right-aligned. A minus sign
// is shown only when the value is negative and the text is not all zeros.
// When only the leading "0" is in the way, it is dropped instead.
// Infinities and NaN show "inf" / "-inf" / "nan".
//   (2.5, 12, 5) -> "     2.50000"    (-0.000001, 12, 5) -> "     0.00000"
//   (-180.0, 6, 1) -> "-180.0"        (-1000.0, 6, 1) -> "******"
//   (-0.5, 5, 3) -> "-.500"
std::string render_fixed_field(double value, int width, int decimals);

// Exponent field: 0.DDDD E+XX with `digits` significant digits (digits >= 1,
// else std::invalid_argument), right-aligned. The "0" before the point is
// written only when there is room for it; an exponent of three digits drops
// the letter "E". Zero shows exponent "+00". Infinities and NaN show their
// text ("inf", "-inf", "nan") right-aligned, or asterisks when it does not fit.
//   (12340.0, 14, 4) -> "    0.1234E+05"    (-0.00125, 14, 4) -> "   -0.1250E-02"
//   (9.99996, 14, 4) -> "    0.1000E+02"    (1.0e-101, 14, 4) -> "    0.1000-100"
//   (0.5, 9, 4) -> ".5000E+00"              (0.5, 8, 4) -> "********"
std::string render_exponent_field(double value, int width, int digits);

// Character field: the text right-aligned, or its first `width` characters
// when it is at least as long as the field.
//   ("abc", 5) -> "  abc"    ("abcdefg", 5) -> "abcde"
std::string render_text_field(std::string_view text, int width);

}  // namespace tbres
