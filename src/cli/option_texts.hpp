#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/given_values.hpp"
#include "frontend/subcommands.hpp"

namespace tbres::cli {

// The values of a subcommand's options as typed, read as the front-end
// layer asks for them: a keyword's option is the keyword with '-' for '_'
// after "--" (max_p: --max-p), and a positional parameter is named by its
// value ("FILE"). A value that does not convert is refused with
//   "--max-p: '8x' is not allowed: a whole number from 1 to 100".
class OptionTexts final : public frontend::GivenValues {
public:
    explicit OptionTexts(const std::vector<frontend::Parameter>& parameters)
        : parameters_(parameters) {}

    // The texts given for an option, one per time it was given.
    void give(const std::string& keyword, std::vector<std::string> texts);
    // A flag given.
    void set(const std::string& keyword);

    bool has(std::string_view keyword) const override;
    std::string name(std::string_view keyword) const override;
    std::string quoted(std::string_view keyword) const override;
    std::int64_t whole(std::string_view keyword, std::int64_t low, std::int64_t high,
                       std::string_view rule) const override;
    double real(std::string_view keyword, std::string_view rule) const override;
    std::vector<double> reals(std::string_view keyword, std::size_t count,
                              std::string_view rule) const override;
    bool flag(std::string_view keyword) const override;
    std::string word(std::string_view keyword, std::string_view rule) const override;
    std::string text(std::string_view keyword) const override;
    bool holds_text(std::string_view keyword) const override;
    std::vector<frontend::GivenPlanets> planets(std::string_view keyword, char separator,
                                                std::string_view rule, std::string_view other,
                                                const PlanetTable& table) const override;
    frontend::GivenSystem system(std::string_view keyword) const override;
    std::vector<frontend::GivenCompanion> companions(std::string_view keyword,
                                                     std::string_view rule) const override;
    frontend::GivenCoefficients coefficients(std::string_view keyword,
                                             std::string_view rule) const override;
    std::int32_t one_planet(std::string_view keyword, std::string_view rule,
                            const PlanetTable& table) const override;
    std::array<std::int64_t, 3> three_whole(std::string_view keyword,
                                            std::string_view rule) const override;
    frontend::GivenAxis axis(std::string_view keyword, std::string_view rule) const override;

private:
    const std::vector<std::string>& texts(std::string_view keyword) const;

    std::vector<frontend::Parameter> parameters_;
    std::map<std::string, std::vector<std::string>, std::less<>> texts_;
    std::set<std::string, std::less<>> flags_;
};

// "--max-p" for max_p.
std::string option_name(std::string_view keyword);

}  // namespace tbres::cli
