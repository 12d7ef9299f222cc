#include "core/strength_assessment.hpp"

namespace tbres {

StrengthAssessment assess_strength(const PlanetTable& planets, const StrengthInput& input,
                                   const Strength& strength, const StrengthGrid& grid) {
    const CloseApproaches approaches = close_approaches(planets, input);
    const bool resolved = is_two_body(input.resonance)
                              ? two_body_grid_resolves(planets, input, approaches, grid.samples)
                              : grid_resolves(input, approaches, grid.samples);
    return StrengthAssessment{find_extremes(strength.rho), approaches, resolved};
}

}  // namespace tbres
