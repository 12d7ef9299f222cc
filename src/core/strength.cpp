#include "strength.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "constants.hpp"
#include "errors.hpp"
#include "floating_point_environment.hpp"
#include "orbit_angle.hpp"
#include "parameter_rules.hpp"
#include "reduce_samples.hpp"
#include "strength_plan.hpp"
#include "value_text.hpp"

namespace tbres {

namespace {

std::string planets_text(const Resonance& r) {
    return "planets " + std::to_string(r.p1) + "," + std::to_string(r.p2);
}

void check_resonance(const Resonance& r) {
    const auto most = static_cast<std::int32_t>(max_companions);
    if (r.p1 < 1 || r.p2 > most || r.p1 >= r.p2) {
        throw InvalidInput(planets_text(r) + " are not two planet numbers 1.." +
                           std::to_string(most) + " with the first below the second");
    }
    const auto within = [](std::int64_t k) { return std::abs(k) <= coefficient_limit; };
    if (r.k0 < 1 || r.k1 == 0 || r.k2 == 0 || !within(r.k0) || !within(r.k1) || !within(r.k2)) {
        refuse("k",
               std::to_string(r.k0) + "," + std::to_string(r.k1) + "," + std::to_string(r.k2),
               rule::coefficients);
    }
}

void check_orbit(double a, const Orbit& orbit) {
    if (!(std::isfinite(a) && a > 0.0 && a <= semi_major_axis_limit)) {
        refuse("a", shortest_text(a), rule::semi_major_axis);
    }
    if (!(orbit.e >= 0.0 && orbit.e < 1.0)) {
        refuse("e", shortest_text(orbit.e), rule::eccentricity);
    }
    if (!std::isfinite(orbit.inc)) {
        refuse("inc", shortest_text(orbit.inc), rule::angle);
    }
    if (!std::isfinite(orbit.argper)) {
        refuse("argper", shortest_text(orbit.argper), rule::angle);
    }
}

}  // namespace

// Angles within one turn are converted as given (orbit_angle returns them
// unchanged), so their every result keeps its bits; larger ones as their
// remainder, which keeps the method's reduction loops short.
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
                        orbit_angle(input.orbit.argper) * degree,
                        orbit_angle(input.orbit.inc) * degree,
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
    // One plan and one scratch per thread, made for the last grid asked for
    // and reused while the grid stays the same.
    struct ThreadPlan {
        explicit ThreadPlan(const StrengthGrid& g) : plan(g), scratch(g.samples) {}
        StrengthPlan plan;
        KernelScratch scratch;
    };
    static thread_local std::unique_ptr<ThreadPlan> own;
    if (!own || own->plan.grid() != grid) {
        own.reset();
        own = std::make_unique<ThreadPlan>(grid);
    }
    StrengthPlan& plan = own->plan;
    plan.prepare(planets, args);
    std::vector<double> rho(static_cast<std::size_t>(grid.sigma_samples));
    const int run = StrengthPlan::samples_per_call();
    for (int j = 0; j < grid.sigma_samples; j += run) {
        plan.rho_samples(j, std::min(run, grid.sigma_samples - j),
                         &rho[static_cast<std::size_t>(j)], own->scratch);
    }
    return reduce_samples(std::move(rho), plan.kepler_failures());
}

}  // namespace tbres
