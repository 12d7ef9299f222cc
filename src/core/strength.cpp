#include "core/strength.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "core/orbit_angle.hpp"
#include "core/parameter_bounds.hpp"
#include "core/reduce_samples.hpp"
#include "core/strength_plan.hpp"
#include "core/two_body_strength.hpp"
#include "core/value_text.hpp"

namespace tbres {

namespace {

std::string planets_text(const Resonance& r) {
    return "planets " + std::to_string(r.p1) + "," + std::to_string(r.p2);
}

void check_two_body(const Resonance& r) {
    const auto most = static_cast<std::int32_t>(max_companions);
    if (r.p1 < 1 || r.p1 > most) {
        throw InvalidInput("planet " + std::to_string(r.p1) + " is not a planet number 1.." +
                           std::to_string(most));
    }
    if (!two_body_coefficients_in_bounds(r.k0, r.k1)) {
        throw InvalidInput("coefficients " + std::to_string(r.k0) + "," + std::to_string(r.k1) +
                           " are outside the bounds of a strength: k0 at least 1, k1 not 0, "
                           "neither beyond " + std::to_string(coefficient_limit) + " in size");
    }
}

void check_resonance(const Resonance& r) {
    if (is_two_body(r)) {
        check_two_body(r);
        return;
    }
    const auto most = static_cast<std::int32_t>(max_companions);
    if (r.p1 < 1 || r.p2 > most || r.p1 >= r.p2) {
        throw InvalidInput(planets_text(r) + " are not two planet numbers 1.." +
                           std::to_string(most) + " with the first below the second");
    }
    if (!coefficients_in_bounds(r.k0, r.k1, r.k2)) {
        throw InvalidInput("coefficients " + std::to_string(r.k0) + "," + std::to_string(r.k1) +
                           "," + std::to_string(r.k2) +
                           " are outside the bounds of a strength: k0 at least 1, k1 and k2 "
                           "not 0, none beyond " + std::to_string(coefficient_limit) +
                           " in size");
    }
}

void check_orbit(double a, const Orbit& orbit) {
    if (!semi_major_axis_in_bounds(a)) {
        throw InvalidInput("semi-major axis " + shortest_text(a) +
                           " au is outside the bounds of a strength: above 0 and at most 1e100");
    }
    if (!eccentricity_in_bounds(orbit.e)) {
        throw InvalidInput("eccentricity " + shortest_text(orbit.e) + " is outside [0, 1)");
    }
    if (!std::isfinite(orbit.inc)) {
        throw InvalidInput("inclination " + shortest_text(orbit.inc) + " is not finite");
    }
    if (!std::isfinite(orbit.argper)) {
        throw InvalidInput("argument of perihelion " + shortest_text(orbit.argper) +
                           " is not finite");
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
    if (is_two_body(r)) {
        if (!planets.has_planet(r.p1)) {
            throw InvalidInput("planet " + std::to_string(r.p1) + " is not a planet " +
                               planets.numbering());
        }
        return strength_args(input);
    }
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
    if (args.k2 == 0.0) {
        return compute_two_body_strength(planets, args, grid);
    }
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
