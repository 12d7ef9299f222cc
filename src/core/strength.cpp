#include "strength.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "constants.hpp"
#include "errors.hpp"
#include "floating_point_environment.hpp"
#include "reduce_samples.hpp"
#include "strength_plan.hpp"

namespace tbres {

namespace {

std::string coefficients_text(const Resonance& r) {
    return "(" + std::to_string(r.k0) + ", " + std::to_string(r.k1) + ", " +
           std::to_string(r.k2) + ")";
}

std::string planets_text(const Resonance& r) {
    return "planets " + std::to_string(r.p1) + "," + std::to_string(r.p2);
}

void check_resonance(const Resonance& r) {
    const auto most = static_cast<std::int32_t>(max_companions);
    if (r.p1 < 1 || r.p2 > most || r.p1 >= r.p2) {
        throw InvalidInput(planets_text(r) + " are not two planet numbers 1.." +
                           std::to_string(most) + " with the first below the second");
    }
    if (r.k0 < 1 || r.k1 == 0 || r.k2 == 0) {
        throw InvalidInput("coefficients " + coefficients_text(r) +
                           " are not a resonance: k0 must be at least 1, k1 and k2 not 0");
    }
}

void check_orbit(double a, const Orbit& orbit) {
    if (!std::isfinite(a) || !std::isfinite(orbit.e) || !std::isfinite(orbit.inc) ||
        !std::isfinite(orbit.argper)) {
        throw InvalidInput("a, e, inc and argper must be finite numbers");
    }
    if (!(orbit.e >= 0.0 && orbit.e < 1.0)) {
        throw InvalidInput("eccentricity " + std::to_string(orbit.e) + " is outside [0, 1)");
    }
}

}  // namespace

StrengthArgs strength_args(const StrengthInput& input) {
    const DefaultFloatingPoint environment;
    const Resonance& r = input.resonance;
    check_resonance(r);
    check_orbit(input.a, input.orbit);
    return StrengthArgs{input.a,
                        r.p1,
                        r.p2,
                        static_cast<double>(r.k0),
                        static_cast<double>(r.k1),
                        static_cast<double>(r.k2),
                        input.orbit.argper * degree,
                        input.orbit.inc * degree,
                        input.orbit.e};
}

StrengthArgs strength_args(const PlanetTable& planets, const StrengthInput& input) {
    const Resonance& r = input.resonance;
    if (!planets.has_planet(r.p1) || !planets.has_planet(r.p2) || r.p1 >= r.p2) {
        throw InvalidInput(planets_text(r) + " are not two planets " + planets.numbering() +
                           " with the first below the second");
    }
    return strength_args(input);
}

Strength compute_strength(const PlanetTable& planets, const StrengthInput& input,
                          const StrengthGrid& grid) {
    return compute_strength(planets, strength_args(planets, input), grid);
}

Strength compute_strength(const PlanetTable& planets, const StrengthArgs& args,
                          const StrengthGrid& grid) {
    const DefaultFloatingPoint environment;
    check_grid(grid);
    // One plan per thread, made for the last grid asked for and reused
    // while the grid stays the same.
    static thread_local std::optional<StrengthPlan> plan;
    if (!plan || plan->grid() != grid) {
        plan.reset();
        plan.emplace(grid);
    }
    plan->prepare(planets, args);
    std::vector<double> rho(static_cast<std::size_t>(grid.sigma_samples));
    const int run = StrengthPlan::samples_per_call();
    for (int j = 0; j < grid.sigma_samples; j += run) {
        plan->rho_samples(j, std::min(run, grid.sigma_samples - j),
                          &rho[static_cast<std::size_t>(j)]);
    }
    return reduce_samples(std::move(rho), plan->kepler_failures());
}

}  // namespace tbres
