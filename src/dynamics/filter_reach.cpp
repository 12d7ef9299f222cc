/*
 * Gives the longest filter in closed form; k and reach must both be nonzero.
 */
#include "dynamics/filter_reach.hpp"

#include <cmath>

namespace tbres {

double longest_resolving_filter(double a, std::int32_t k, double orbit_period_years,
                                double reach) {
    return a * orbit_period_years / (6.0 * std::abs(static_cast<double>(k)) * reach);
}

}  // namespace tbres
