#include "cli/option_values.hpp"

#include <optional>

#include "frontend/option_text.hpp"
#include "frontend/parameter_rules.hpp"

namespace tbres::cli {

using frontend::refuse;

std::int64_t whole_number(std::string_view option, std::string_view text, std::int64_t low,
                          std::int64_t high, std::string_view rule) {
    const auto value = frontend::parse_integer(text);
    if (!value || *value < low || *value > high) {
        refuse(option, text, rule);
    }
    return *value;
}

double finite_real(std::string_view option, std::string_view text, std::string_view rule) {
    const auto value = frontend::parse_real(text);
    if (!value) {
        refuse(option, text, rule);
    }
    return *value;
}

namespace {

// `count` values separated by commas, each read by `parse`.
template <typename Number, typename Parse>
std::vector<Number> listed(std::string_view option, std::string_view text, std::size_t count,
                           std::string_view rule, Parse parse) {
    const auto parts = frontend::split(text, ',');
    std::vector<Number> values;
    for (const std::string_view part : parts) {
        const std::optional<Number> value = parse(part);
        if (!value || parts.size() != count) {
            refuse(option, text, rule);
        }
        values.push_back(*value);
    }
    return values;
}

}  // namespace

std::vector<double> real_list(std::string_view option, std::string_view text, std::size_t count,
                              std::string_view rule) {
    return listed<double>(option, text, count, rule, frontend::parse_real);
}

std::vector<std::int64_t> whole_list(std::string_view option, std::string_view text,
                                     std::size_t count, std::string_view rule) {
    return listed<std::int64_t>(option, text, count, rule, frontend::parse_integer);
}

frontend::GivenAxis axis_of_text(std::string_view option, std::string_view text,
                                 std::string_view rule) {
    const auto fields = frontend::split(text, ':');
    if (fields.size() == 1) {
        const double value = finite_real(option, text, rule);
        return frontend::GivenAxis{value, value, 0.0, true};
    }
    if (fields.size() != 3) {
        refuse(option, text, rule);
    }
    std::vector<double> values;
    for (const std::string_view field : fields) {
        const auto value = frontend::parse_real(field);
        if (!value) {
            refuse(option, text, rule);
        }
        values.push_back(*value);
    }
    return frontend::GivenAxis{values[0], values[1], values[2], false};
}

}  // namespace tbres::cli
