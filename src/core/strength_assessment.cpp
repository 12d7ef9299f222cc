#include "core/strength_assessment.hpp"

namespace tbres {

StrengthAssessment assess_strength(const PlanetTable& planets, const StrengthInput& input,
                                   const Strength& strength, const StrengthGrid& grid) {
    const CloseApproaches approaches = close_approaches(planets, input);
    return StrengthAssessment{find_extremes(strength.rho), approaches,
                              grid_resolves(input, approaches, grid.samples)};
}

}  // namespace tbres
