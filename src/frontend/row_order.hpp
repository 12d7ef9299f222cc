#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// Puts rows in the order asked for: location ascending or strength
// descending, cut to the strongest `top` when given (which keep their order
// otherwise). By strength the reliable rows come first, then the rows that
// are not reliable (their strength can be wrong by orders of magnitude: an
// orbit crossing a planet's gives 1e23), then those whose strength is NaN,
// each group strongest first (ties keep their order).
void order_rows(std::vector<ResultRow>& rows, SortOrder sort, std::optional<std::int64_t> top);

}  // namespace tbres::frontend
