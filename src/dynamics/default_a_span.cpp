#include "dynamics/default_a_span.hpp"

#include <algorithm>
#include <cmath>

#include "core/floating_point_environment.hpp"

namespace tbres {

double default_a_span(const PlanetTable& planets, const Resonance& resonance, const Orbit& orbit,
                      PlanetModel model) {
    const DefaultFloatingPoint environment;
    const double a = resonance.location;
    const double drho =
        compute_strength(planets, StrengthInput{resonance, a, orbit}).drho;
    const double factor =
        model == PlanetModel::circular ? a_span_factor : a_span_factor_interacting;
    // Below 1 au (satellites, close-in planets) the floor shrinks with the
    // location, so that it stays the same fraction of it.
    const double scale = std::min(1.0, a);
    return std::clamp(factor * std::sqrt(a * a * a * drho / planets.central_mass()),
                      a_span_floor * scale, a_span_cap_of(resonance));
}

double a_span_cap_of(const Resonance& resonance) {
    const double a = resonance.location;
    return is_two_body(resonance) ? two_body_a_span_cap * a : a_span_cap * std::min(1.0, a);
}

}  // namespace tbres
