#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "frontend/given_values.hpp"

namespace tbres::python {

namespace py = pybind11;

// The keywords of a Python call, read as the front-end layer asks for them:
// a keyword absent or None has no value, and each value is converted as
// python_values.hpp says (a TypeError names the type, a ValueError has the
// command line's words). Planets are numbers or names, a pair (p1, p2) or
// "P1,P2", a range (first, last) or "FIRST-LAST"; pair= takes one pair or a
// list of pairs, as the command line's --pair may be repeated. A system is
// a built-in name or a path (str or os.PathLike), or a dict in the form of
// a system description file; add_planet is one (name, a, mass) or a list of
// them, as --add-planet may be repeated.
class KeywordValues final : public frontend::GivenValues {
public:
    explicit KeywordValues(py::dict keywords) : keywords_(std::move(keywords)) {}

    bool has(std::string_view keyword) const override;
    std::string name(std::string_view keyword) const override { return std::string(keyword); }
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
    py::object value(std::string_view keyword) const;

    py::dict keywords_;
};

}  // namespace tbres::python
