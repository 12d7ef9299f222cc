#include "core/reduce_samples.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tbres {

Strength reduce_samples(std::vector<double> rho, std::int64_t kepler_failures) {
    double total = 0.0;
    for (const double sample : rho) {
        total = total + sample;
    }
    double highest = -999999.0;
    double lowest = 999999.0;
    for (const double sample : rho) {
        if (sample < lowest) {
            lowest = sample;
        }
        if (sample > highest) {
            highest = sample;
        }
    }
    const double mean = total / static_cast<double>(rho.size());
    // Samples that are all NaN leave the starting bounds as they were: the
    // half range of those would be a number made of the sentinels.
    const bool all_nan = std::all_of(rho.begin(), rho.end(), [](double r) { return std::isnan(r); });
    const double drho = all_nan ? std::numeric_limits<double>::quiet_NaN() : (highest - lowest) * 0.5;
    return Strength{std::move(rho), mean, drho, kepler_failures};
}

}  // namespace tbres
