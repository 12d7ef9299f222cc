#pragma once

#include <cstdint>

#include "core/planets.hpp"
#include "core/strength.hpp"

namespace tbres {

// How near the small body's orbit passes to the orbits of the resonance's
// two planets: the minimum distances (au) between its ellipse and each
// planet's circle (circle_moid). A two-body resonance has one planet: moid2
// is NaN.
struct CloseApproaches {
    double moid1;  // to planet p1's orbit
    double moid2;  // to planet p2's orbit
};

CloseApproaches close_approaches(const PlanetTable& planets, const StrengthInput& input);

// Whether an average over `samples` mean anomalies (and as many longitudes
// of the first planet) resolves the close approaches: both distances are at
// least the distance the body moves in one step of the grid, a * 2 pi / N.
//
// The rule comes from a measurement (bench/grid_reliability): over 936
// resonances of eight planet pairs, terrestrial and giant, with orbits
// passing from 0 (crossing) and 4e-5 to 7.5 au from a planet's orbit, planar
// and inclined, drho at 180 samples beside drho at 720; every one of the 523
// resonances the rule accepts changed by less than 0.32 %, while below the
// rule changes reach 2000 %. The rule follows the grid's step: at 90
// samples against 360, the 370 resonances it accepts changed by less than
// 0.26 %. Example: Jupiter-Saturn (1, -2, -1) at 2.899 au with e = 0.1,
// i = 5 deg passes 1.5 au from Jupiter's orbit, far more than 2.9 * 2 pi / 180
// = 0.10 au: resolved. Venus-Mars (5, -2, 1) at 1.50084 au on a circle passes
// 0.023 au from Mars's orbit: not resolved.
bool grid_resolves(const StrengthInput& input, const CloseApproaches& approaches,
                   std::int32_t samples);

// The same for a two-body resonance (is_two_body()), whose strength averages
// along the curve of fixed sigma: per step h = 2 pi / N of the mean anomaly
// the body moves about a h and the planet a1 h k0 / |k1| (its longitude
// turns k0 / |k1| times as fast), and the grid resolves the approach when
// moid1 is at least the larger of the two. Measured (bench/two_body_reliability:
// 161 two-body resonances of Mars, Jupiter, Saturn and Neptune 1e-3 to 1 au
// from the planet's orbit, drho at 180 samples beside 720): the 77 the rule
// accepts changed by less than 3e-11, the refused by up to 256 %; the rule
// is conservative (those at a third of the path or more changed by less
// than 1e-5).
// Example: the 3:2 with Jupiter (2, -3) at 3.97 au, e = 0.15, i = 0, passes
// 0.64 au from Jupiter's orbit (its aphelion is at 4.57 au), more than
// max(3.97, 5.20 * 2/3) 2 pi / 180 = 0.14 au: resolved.
bool two_body_grid_resolves(const PlanetTable& planets, const StrengthInput& input,
                            const CloseApproaches& approaches, std::int32_t samples);

}  // namespace tbres
