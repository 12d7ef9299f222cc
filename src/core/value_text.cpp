#include "value_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "planets.hpp"

namespace tbres {

namespace {

// The text without one leading '+' (which from_chars does not take), or
// nothing when a sign follows it.
std::optional<std::string_view> unsigned_plus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    return text;
}

// The value from_chars reads from the whole of `text`, if it reads all of it.
template <typename Number, typename... Format>
std::optional<Number> whole_text(std::string_view whole, Format... format) {
    const auto text = unsigned_plus(whole);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    Number value{};
    const char* end = text->data() + text->size();
    const auto [ptr, error] = std::from_chars(text->data(), end, value, format...);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    return whole_text<std::int64_t>(text);
}

std::optional<double> parse_real(std::string_view text) {
    const auto value = whole_text<double>(text, std::chars_format::general);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> parse_planet(std::string_view text, const PlanetTable& planets) {
    if (const auto named = planets.number_named(text)) {
        return named;
    }
    const auto number = parse_integer(text);
    if (!number || !planets.has_planet(*number)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*number);
}

std::string shortest_text(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace tbres
