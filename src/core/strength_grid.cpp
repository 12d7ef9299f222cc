#include "core/strength_grid.hpp"

#include <string>

#include "core/errors.hpp"

namespace tbres {

void check_grid(const StrengthGrid& grid) {
    if (grid.samples < StrengthGrid::min_samples || grid.samples > StrengthGrid::max_samples) {
        throw InvalidInput("samples " + std::to_string(grid.samples) + " is outside " +
                           std::to_string(StrengthGrid::min_samples) + ".." +
                           std::to_string(StrengthGrid::max_samples));
    }
    if (grid.sigma_samples < 1 || grid.sigma_samples > StrengthGrid::max_sigma_samples) {
        throw InvalidInput("sigma samples " + std::to_string(grid.sigma_samples) +
                           " is outside 1.." + std::to_string(StrengthGrid::max_sigma_samples));
    }
}

}  // namespace tbres
