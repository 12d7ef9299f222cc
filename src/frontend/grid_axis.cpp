#include "frontend/grid_axis.hpp"

#include <cmath>

#include "frontend/parameter_rules.hpp"

namespace tbres::frontend {

namespace {

// How far past a whole number of steps the quotient may be rounded and still
// count the point (a fraction of one step).
constexpr double step_allowance = 1e-9;

}  // namespace

GridAxis grid_axis(std::string_view name, std::string_view quoted, const GivenAxis& given,
                   std::string_view rule) {
    GridAxis axis;
    axis.start = given.start;
    if (given.single) {
        axis.stop = given.start;
        return axis;
    }
    axis.stop = given.stop;
    axis.step = given.step;
    axis.single = false;
    const double steps = (axis.stop - axis.start) / axis.step;
    if (!(axis.step > 0.0) || !(steps >= 0.0)) {
        refuse(name, quoted, rule);
    }
    if (!(steps < static_cast<double>(grid_point_limit))) {
        refuse(name, quoted, rule::grid_size);
    }
    axis.count = static_cast<std::size_t>(std::floor(steps + step_allowance)) + 1;
    return axis;
}

}  // namespace tbres::frontend
