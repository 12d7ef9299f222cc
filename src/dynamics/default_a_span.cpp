#include "default_a_span.hpp"

#include <algorithm>
#include <cmath>

#include "floating_point_environment.hpp"

namespace tbres {

double default_a_span(const PlanetTable& planets, const Resonance& resonance, const Orbit& orbit,
                      PlanetModel model) {
    const DefaultFloatingPoint environment;
    const double a = resonance.location;
    const double drho =
        compute_strength(planets, StrengthInput{resonance, a, orbit}).drho;
    const double factor =
        model == PlanetModel::circular ? a_span_factor : a_span_factor_interacting;
    return std::clamp(factor * std::sqrt(a * a * a * drho), a_span_floor, a_span_cap);
}

}  // namespace tbres
