#include "core/strength_assessment.hpp"

#include <algorithm>
#include <cmath>

namespace tbres {

namespace {

// Every number of the strength and of the close approaches is finite: an
// overflow or a NaN anywhere in them makes the whole result meaningless,
// however well the grid resolves the approaches.
bool finite_result(const Strength& strength, const CloseApproaches& approaches) {
    const auto finite = [](double x) { return std::isfinite(x); };
    return finite(strength.drho) && finite(strength.mean) && finite(approaches.moid1) &&
           finite(approaches.moid2) &&
           std::all_of(strength.rho.begin(), strength.rho.end(), finite);
}

}  // namespace

StrengthAssessment assess_strength(const PlanetTable& planets, const StrengthInput& input,
                                   const Strength& strength, const StrengthGrid& grid) {
    const CloseApproaches approaches = close_approaches(planets, input);
    return StrengthAssessment{find_extremes(strength.rho), approaches,
                              finite_result(strength, approaches) &&
                                  grid_resolves(input, approaches, grid.samples)};
}

}  // namespace tbres
