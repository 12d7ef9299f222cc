#pragma once

#include "core/curve_extremes.hpp"
#include "core/grid_reliability.hpp"
#include "core/planets.hpp"
#include "core/strength.hpp"
#include "core/strength_grid.hpp"

namespace tbres {

// What a researcher reads beside a strength to judge it: where rho(sigma) has
// its extremes (the candidates for libration centres), how near the orbit
// passes to the planets' orbits, and whether the grid resolves that.
struct StrengthAssessment {
    CurveExtremes extremes;      // of the rho samples, sigma in degrees
    CloseApproaches approaches;  // au
    bool reliable;               // a sound result, and the grid resolves the close approaches
};

// The assessment of a strength computed for `input` on `grid`. The grid must
// give at least 3 rho samples. A strength with a NaN or an infinity among its
// samples, its mean, its drho or the two distances, or whose drho is not
// half the range of its samples (samples all beyond +-999999, the bounds
// the range starts from), or whose samples are all 0 (underflowed), is
// never reliable.
// Example: Jupiter-Saturn (1, -2, -1), e = 0.3, i = 35 deg, w = 127 deg on the
// method's grid: one minimum, at 188.79 deg, one maximum, at 335.45 deg;
// 1.86 au from Jupiter's orbit and 6.12 au from Saturn's: reliable.
StrengthAssessment assess_strength(const PlanetTable& planets, const StrengthInput& input,
                                   const Strength& strength, const StrengthGrid& grid);

}  // namespace tbres
