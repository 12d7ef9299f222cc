#pragma once

#include <array>
#include <cstdint>

namespace tbres {

// rho(sigma) is sampled at sigma = 0, 10, ..., 350 degrees.
inline constexpr int sigma_samples = 36;

struct StrengthResult {
    std::array<double, sigma_samples> rho;  // rho(sigma) at 0, 10, ..., 350 degrees
    double mean;                             // mean of the 36 samples
    double drho;                             // the strength: half the range of the samples
    std::int64_t kepler_failures;            // failed solver calls out of the 36 x 180 of the method
};

}  // namespace tbres
