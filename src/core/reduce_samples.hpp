#pragma once

#include <cstdint>
#include <vector>

#include "core/strength.hpp"

namespace tbres {

// Reduces the S samples of rho(sigma), taken in index order: the mean is
// their sum from 0 divided by S, and drho is (max - min) * 0.5 with the
// running maximum and minimum started at -999999 and 999999 and replaced only
// on a strict comparison. NaN samples are never taken as max or min (but make
// the mean NaN); if every sample is NaN, drho is NaN too (the method's
// running bounds would give the sentinel -999999).
// Examples:
//   rho = 1, 2, ..., 36        -> mean 18.5, drho 17.5
//   rho all 2e6                -> drho (2e6 - 999999) * 0.5 = 500000.5
//   rho all NaN                -> mean NaN, drho NaN
Strength reduce_samples(std::vector<double> rho, std::int64_t kepler_failures);

}  // namespace tbres
