#include "cli/option_texts.hpp"

#include <algorithm>

#include "cli/option_values.hpp"

namespace tbres::cli {

std::string option_name(std::string_view keyword) {
    std::string name = "--" + std::string(keyword);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

void OptionTexts::give(const std::string& keyword, std::vector<std::string> texts) {
    texts_[keyword] = std::move(texts);
}

void OptionTexts::set(const std::string& keyword) { flags_.insert(keyword); }

bool OptionTexts::has(std::string_view keyword) const {
    return texts_.find(keyword) != texts_.end() || flags_.find(keyword) != flags_.end();
}

std::string OptionTexts::name(std::string_view keyword) const {
    for (const frontend::Parameter& parameter : parameters_) {
        if (parameter.keyword == keyword && parameter.positional) {
            return parameter.value_name;
        }
    }
    return option_name(keyword);
}

const std::vector<std::string>& OptionTexts::texts(std::string_view keyword) const {
    return texts_.find(keyword)->second;
}

std::string OptionTexts::quoted(std::string_view keyword) const {
    const auto found = texts_.find(keyword);
    return found == texts_.end() ? std::string() : found->second.back();
}

std::int64_t OptionTexts::whole(std::string_view keyword, std::int64_t low, std::int64_t high,
                                std::string_view rule) const {
    return whole_number(name(keyword), quoted(keyword), low, high, rule);
}

double OptionTexts::real(std::string_view keyword, std::string_view rule) const {
    return finite_real(name(keyword), quoted(keyword), rule);
}

std::vector<double> OptionTexts::reals(std::string_view keyword, std::size_t count,
                                       std::string_view rule) const {
    return real_list(name(keyword), quoted(keyword), count, rule);
}

bool OptionTexts::flag(std::string_view keyword) const {
    return flags_.find(keyword) != flags_.end();
}

std::string OptionTexts::word(std::string_view keyword, std::string_view) const {
    return quoted(keyword);
}

std::string OptionTexts::text(std::string_view keyword) const { return quoted(keyword); }

bool OptionTexts::holds_text(std::string_view /*keyword*/) const { return true; }

std::vector<frontend::GivenPlanets> OptionTexts::planets(std::string_view keyword, char separator,
                                                         std::string_view rule,
                                                         std::string_view other,
                                                         const PlanetTable& table) const {
    std::vector<frontend::GivenPlanets> planets;
    for (const std::string& text : texts(keyword)) {
        planets.push_back(
            frontend::read_planets_text(name(keyword), text, separator, rule, other, table));
    }
    return planets;
}

frontend::GivenSystem OptionTexts::system(std::string_view keyword) const {
    return frontend::GivenSystem{quoted(keyword), false};
}

std::vector<frontend::GivenCompanion> OptionTexts::companions(std::string_view keyword,
                                                              std::string_view rule) const {
    std::vector<frontend::GivenCompanion> companions;
    for (const std::string& text : texts(keyword)) {
        companions.push_back(frontend::read_companion_text(name(keyword), text, rule));
    }
    return companions;
}

std::array<std::int64_t, 3> OptionTexts::three_whole(std::string_view keyword,
                                                     std::string_view rule) const {
    const std::vector<std::int64_t> k = whole_list(name(keyword), quoted(keyword), 3, rule);
    return {k[0], k[1], k[2]};
}

frontend::GivenCoefficients OptionTexts::coefficients(std::string_view keyword,
                                                      std::string_view rule) const {
    return frontend::read_coefficients_text(name(keyword), quoted(keyword), rule);
}

std::int32_t OptionTexts::one_planet(std::string_view keyword, std::string_view rule,
                                     const PlanetTable& table) const {
    return frontend::read_planet_text(name(keyword), quoted(keyword), rule, table);
}

frontend::GivenAxis OptionTexts::axis(std::string_view keyword, std::string_view rule) const {
    return axis_of_text(name(keyword), quoted(keyword), rule);
}

}  // namespace tbres::cli
