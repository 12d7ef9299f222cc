#include "core/strength_assessment.hpp"

#include <algorithm>
#include <cmath>

namespace tbres {

namespace {

// Every number of the strength and of the close approaches is finite (a
// two-body resonance has no second planet: its moid2 is NaN), and
// drho is half the range of the samples themselves: an overflow or a NaN
// anywhere makes the whole result meaningless, and samples all beyond the
// starting bounds of the range (+-999999, as strengths above 1e6 are, of
// companions very close in or very heavy) leave drho made of a bound, and
// samples all exactly 0 are terms that underflowed (distances beyond about
// 1e75 au), not a strength.
bool sound_result(const Strength& strength, const CloseApproaches& approaches,
                  bool two_body) {
    const auto finite = [](double x) { return std::isfinite(x); };
    if (!(finite(strength.drho) && finite(strength.mean) && finite(approaches.moid1) &&
          (two_body || finite(approaches.moid2)) && !strength.rho.empty() &&
          std::all_of(strength.rho.begin(), strength.rho.end(), finite))) {
        return false;
    }
    const auto [lowest, highest] = std::minmax_element(strength.rho.begin(), strength.rho.end());
    return (*highest - *lowest) * 0.5 == strength.drho && !(*lowest == 0.0 && *highest == 0.0);
}

}  // namespace

StrengthAssessment assess_strength(const PlanetTable& planets, const StrengthInput& input,
                                   const Strength& strength, const StrengthGrid& grid) {
    const CloseApproaches approaches = close_approaches(planets, input);
    const bool two_body = is_two_body(input.resonance);
    const bool resolved = two_body
                              ? two_body_grid_resolves(planets, input, approaches, grid.samples)
                              : grid_resolves(input, approaches, grid.samples);
    return StrengthAssessment{find_extremes(strength.rho), approaches,
                              resolved && sound_result(strength, approaches, two_body)};
}

}  // namespace tbres
