#include "core/grid_reliability.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/close_approach.hpp"
#include "core/constants.hpp"
#include "core/floating_point_environment.hpp"
#include "core/orbit_angle.hpp"

namespace tbres {

CloseApproaches close_approaches(const PlanetTable& planets, const StrengthInput& input) {
    const DefaultFloatingPoint environment;
    // The angles as the strength takes them.
    const double inc = orbit_angle(input.orbit.inc);
    const double argper = orbit_angle(input.orbit.argper);
    const double r1 = planets.planet(input.resonance.p1).a;
    const double moid1 = circle_moid(input.a, input.orbit.e, inc, argper, r1);
    if (is_two_body(input.resonance)) {
        return CloseApproaches{moid1, std::numeric_limits<double>::quiet_NaN()};
    }
    const double r2 = planets.planet(input.resonance.p2).a;
    return CloseApproaches{moid1, circle_moid(input.a, input.orbit.e, inc, argper, r2)};
}

bool grid_resolves(const StrengthInput& input, const CloseApproaches& approaches,
                   std::int32_t samples) {
    const double step = input.a * two_pi / static_cast<double>(samples);
    return std::min(approaches.moid1, approaches.moid2) >= step;
}

bool two_body_grid_resolves(const PlanetTable& planets, const StrengthInput& input,
                            const CloseApproaches& approaches, std::int32_t samples) {
    const Resonance& r = input.resonance;
    const double planet_path = planets.planet(r.p1).a * static_cast<double>(r.k0) /
                               std::fabs(static_cast<double>(r.k1));
    const double h = two_pi / static_cast<double>(samples);
    return approaches.moid1 >= std::max(input.a, planet_path) * h;
}

}  // namespace tbres
