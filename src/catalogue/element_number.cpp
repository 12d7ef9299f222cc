#include "catalogue/element_number.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tbres::catalogue {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// For the text of a finite decimal number that std::from_chars found out of
// range (so its value is either beyond the largest double or below half the
// smallest subnormal): whether it is the large kind. The value is at least
// 1 exactly when a non-zero digit stands before the point after the
// exponent has shifted it, which the position of the first non-zero digit
// and the exponent's sign and size decide.
bool overflows(std::string_view text) {
    std::size_t i = 0;
    std::int64_t magnitude = 0;  // the value lies in [10^(magnitude-1), 10^magnitude)
    bool seen_nonzero = false;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            after_point = true;
        } else if (is_digit(c)) {
            if (c != '0') {
                seen_nonzero = true;
            }
            if (seen_nonzero && !after_point) {
                ++magnitude;
            } else if (!seen_nonzero && after_point) {
                --magnitude;
            }
        }
    }
    if (i == text.size()) {
        return magnitude > 0;
    }
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative_exponent = text[i] == '-';
        ++i;
    }
    // Beyond this the exponent alone decides.
    constexpr std::int64_t large = std::int64_t{1} << 40;
    std::int64_t exponent = 0;
    for (; i < text.size() && exponent < large; ++i) {
        exponent = exponent * 10 + (text[i] - '0');
    }
    magnitude += negative_exponent ? -exponent : exponent;
    return magnitude > 0;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<double> parse_element(std::string_view text) {
    text = trim_blanks(text);
    // std::from_chars takes a '-' but no '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* const first = text.data();
    const char* const last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last || text.empty()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        const bool negative = text.front() == '-';
        if (overflows(text)) {
            const double infinity = std::numeric_limits<double>::infinity();
            return negative ? -infinity : infinity;
        }
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tbres::catalogue
