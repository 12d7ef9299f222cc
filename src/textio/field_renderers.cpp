/*
 * Formats single numbers and texts as fields of a fixed width. The numeric renderers take the sign
 * off first, convert the magnitude with std::to_chars and then decide whether sign and digits fit.
 * right_aligned does the final layout for integers, for fixed values that fit and for infinities
 * and NaN in exponent fields, while render_exponent_field assembles finite values itself. The
 * functions share no state, so they can be called in any order.
 */
#include "textio/field_renderers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace tbres {

namespace {

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// body after an optional minus sign, padded with blanks on the left to
// width; asterisks when the two do not fit.
std::string right_aligned(bool minus, std::string_view body, int width) {
    const std::size_t needed = body.size() + (minus ? 1 : 0);
    // Compared before subtracting: the sizes are unsigned, and width - needed would wrap round to
    // a huge count.
    if (needed > static_cast<std::size_t>(width)) {
        return asterisks(width);
    }
    std::string field(static_cast<std::size_t>(width) - needed, ' ');
    if (minus) {
        field += '-';
    }
    field += body;
    return field;
}

// A non-negative double (or NaN) in fixed notation with the given decimals;
// a finite value always gets its point, even with no decimals.
std::string fixed_text(double magnitude, int decimals) {
    // The largest double has 309 digits before the point. With 5 decimals the buffer holds 316
    // characters and the longest text takes 315.
    constexpr int integer_digits = std::numeric_limits<double>::max_exponent10 + 1;
    std::string text(static_cast<std::size_t>(integer_digits + 2 + decimals), '\0');
    const auto converted = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                         std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(converted.ptr - text.data()));
    // std::to_chars writes no point at precision 0, so 2.0 arrives as "2" and leaves as "2.".
    if (decimals == 0 && std::isfinite(magnitude)) {
        text += '.';
    }
    return text;
}

// A non-negative double (or NaN) in scientific notation with the given
// significant digits, e.g. "1.2340e+04".
std::string scientific_text(double magnitude, int digits) {
    std::string text(static_cast<std::size_t>(digits + 16), '\0');
    // One digit stands before the point, so the precision is one less than the significant digits.
    const auto converted = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                         std::chars_format::scientific, digits - 1);
    text.resize(static_cast<std::size_t>(converted.ptr - text.data()));
    return text;
}

// The power of ten after the 'e' of a scientific text, e.g. "e-05" -> -5.
int decimal_exponent(std::string_view exponent_part) {
    // Position 0 is the 'e' and position 1 the sign, which std::to_chars writes for positive
    // exponents too.
    const bool negative = exponent_part[1] == '-';
    int value = 0;
    for (const char c : exponent_part.substr(2)) {
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The exponent shown after the mantissa: "E+05", "E-99", or, for three
// digits, "+101" and "-100" without the letter.
std::string shown_exponent(int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const bool three_digits = magnitude > 99;
    std::string text = three_digits ? "" : "E";
    text += exponent < 0 ? '-' : '+';
    std::array<char, 4> digits{};
    const auto converted = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::string_view written(digits.data(), static_cast<std::size_t>(converted.ptr - digits.data()));
    // Both forms are four characters long, "E+05" and "+101", which the width sum in
    // render_exponent_field relies on.
    const std::size_t wanted = three_digits ? 3 : 2;
    text.append(wanted - written.size(), '0');
    text += written;
    return text;
}

}  // namespace

std::string render_integer_field(std::int32_t value, int width) {
    // The magnitude of INT32_MIN, 2147483648, does not fit in 32 bits, so the negation is done in
    // 64.
    const std::int64_t wide = value;
    const bool negative = wide < 0;
    const auto magnitude = static_cast<std::uint64_t>(negative ? -wide : wide);
    std::array<char, 24> digits{};
    const auto converted = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::string_view written(digits.data(), static_cast<std::size_t>(converted.ptr - digits.data()));
    return right_aligned(negative, written, width);
}

std::string render_fixed_field(double value, int width, int decimals) {
    // False for -0.0 and NaN, so neither gets a minus; fabs below also clears their sign bit,
    // which std::to_chars would otherwise show.
    const bool negative = value < 0.0;
    const std::string text = fixed_text(std::fabs(value), decimals);
    // The rounded text decides: -0.000001 with 5 decimals is "0.00000" and loses its sign, while
    // "inf" has other characters and keeps it.
    const bool minus = negative && text.find_first_not_of("0.") != std::string::npos;
    const std::size_t needed = text.size() + (minus ? 1 : 0);
    if (needed <= static_cast<std::size_t>(width)) {
        return right_aligned(minus, text, width);
    }
    // One character too many and a leading zero to give up: -0.5 in width 5 with 3 decimals needs
    // 6 for "-0.500" and becomes "-.500".
    if (text.front() == '0' && needed - 1 == static_cast<std::size_t>(width)) {
        std::string field(minus ? "-" : "");
        field.append(text, 1);
        return field;
    }
    return asterisks(width);
}

std::string render_exponent_field(double value, int width, int digits) {
    if (digits < 1) {
        throw std::invalid_argument("exponent field needs at least one digit");
    }
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    const std::string text = scientific_text(magnitude, digits);
    // "inf" and "nan" have no mantissa or exponent to take apart.
    if (!is_digit(text.front())) {
        return right_aligned(negative, text, width);
    }
    // The fixed part is the point, the digits and a four-character exponent. Width 14 with 4
    // digits leaves 5 for a positive value: one for the leading zero and 4 blanks.
    int spare = width - (digits + 5) - (negative ? 1 : 0);
    if (spare < 0) {
        return asterisks(width);
    }
    const bool leading_zero = spare > 0;
    if (leading_zero) {
        --spare;
    }
    const std::size_t letter = text.find('e');
    std::string field(static_cast<std::size_t>(spare), ' ');
    if (negative) {
        field += '-';
    }
    if (leading_zero) {
        field += '0';
    }
    field += '.';
    // Leaving out the point after the first digit and writing one before it divides the mantissa
    // by ten, so the exponent below goes up by one: "1.234e+04" becomes ".1234" with E+05.
    for (const char c : std::string_view(text).substr(0, letter)) {
        if (c != '.') {
            field += c;
        }
    }
    // Zero is set apart because adding one would show E+01. Rounding has already happened in the
    // text: 9.99996 with 4 digits reads "1.000e+01" and gives exponent 2.
    const int exponent = magnitude == 0.0 ? 0 : decimal_exponent(std::string_view(text).substr(letter)) + 1;
    field += shown_exponent(exponent);
    return field;
}

std::string render_text_field(std::string_view text, int width) {
    const auto field_width = static_cast<std::size_t>(width);
    if (field_width > text.size()) {
        std::string field(field_width - text.size(), ' ');
        field += text;
        return field;
    }
    // Text too long for the field keeps its beginning, whereas a shortened number would read as
    // another value and is replaced by asterisks.
    return std::string(text.substr(0, field_width));
}

}  // namespace tbres
