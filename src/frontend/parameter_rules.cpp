#include "frontend/parameter_rules.hpp"

#include <string>

#include "core/errors.hpp"
#include "core/value_text.hpp"

namespace tbres::frontend {

void refuse(std::string_view name, std::string_view value, std::string_view rule) {
    throw InvalidInput(std::string(name) + ": '" + std::string(value) + "' is not allowed: " +
                       std::string(rule));
}

std::string rule::scaled_years(double least) {
    return "a finite number of years, at least " + shortest_text(least) +
           " (10 windows of the filter, whose length scales with the shortest orbital period)";
}

std::string rule::step_within(double shortest_period) {
    return std::string(step) + ", and at most 1/20 of the shortest orbital period of the pair " +
           "and the particles (" + shortest_text(shortest_period) + " years)";
}

std::string rule::years_of_step(double step) {
    return "a run of at most 1e9 steps of the default step, " + shortest_text(step) +
           " years: at most " + shortest_text(step * 1e9) + " years (a larger --step runs longer)";
}

}  // namespace tbres::frontend
