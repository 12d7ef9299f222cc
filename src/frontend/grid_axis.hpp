#pragma once

#include <cstddef>
#include <string_view>

#include "frontend/given_values.hpp"

namespace tbres::frontend {

// One axis of a strength map: the points START, START + STEP, ... up to
// STOP, or a single value.
//
// Point i is START + i * STEP (point 0 is START itself), so that every
// point is one product and one sum whatever the number of points, and the
// same text gives the same doubles on every machine. The last point is the
// largest i with i <= (STOP - START) / STEP + 1e-9: the quotient is rounded,
// and the allowance of a billionth of a step keeps a STOP that the steps
// meet exactly in decimals although not in doubles.
//   0:0.3:0.1 -> 0, 0.1, 0.2, 0.30000000000000004 (4 points)
//   0:0.25:0.1 -> 0, 0.1, 0.2        5 -> 5 (1 point)
struct GridAxis {
    double start = 0.0;
    double stop = 0.0;
    double step = 0.0;       // 0 for a single value
    std::size_t count = 1;   // points
    bool single = true;      // given as one value

    double value(std::size_t i) const {
        return i == 0 ? start : start + static_cast<double>(i) * step;
    }
    double last() const { return value(count - 1); }
};

// The axis of the parameter `name`, whose value is quoted as `quoted`, from
// the values given (finite). Throws InvalidInput "NAME: 'QUOTED' is not
// allowed: RULE" for STOP below START or a STEP not above 0, and with
// rule::grid_size for more than grid_point_limit points.
GridAxis grid_axis(std::string_view name, std::string_view quoted, const GivenAxis& given,
                   std::string_view rule);

}  // namespace tbres::frontend
