#include "dynamics/planet_mean_motions.hpp"

#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "dynamics/longitude_series.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/planet_track.hpp"

namespace tbres {

namespace {

// The double nearest to -2/3, as the core's locations use it.
constexpr double location_exponent = -0.6666666666666666;

}  // namespace

std::vector<double> mean_motions(const PlanetSystem& system, double years, double step_years) {
    const DefaultFloatingPoint environment;
    std::vector<double> n;
    if (system.motion() == PlanetMotion::fixed_circles) {
        for (const SystemPlanet& p : system.planets()) {
            n.push_back(p.mean_motion);
        }
        return n;
    }
    IntegrationSettings settings;
    settings.years = years;
    settings.step_years = step_years;
    settings.filter_years = settings.sample_years;
    settings.windows = 1;
    const RunPlan plan = plan_run(settings);
    PlanetTrack track(system, plan.step, plan.steps);
    for (const std::vector<double>& longitude : track_longitudes(track, plan.steps)) {
        n.push_back(least_squares_slope(longitude) / plan.step);
    }
    return n;
}

double resonance_location(const PlanetSystem& system, const Resonance& r,
                          std::span<const double> n) {
    const DefaultFloatingPoint environment;
    const auto rate = [&](std::int32_t planet) {
        const std::optional<std::size_t> place = system.place_of(planet);
        if (!place) {
            throw InvalidInput("planet " + std::to_string(planet) + " is not in the system");
        }
        return n[*place];
    };
    double s = r.k1 * rate(r.p1);
    if (!is_two_body(r)) {
        s = r.k2 * rate(r.p2) + s;
    }
    const double particle = -(s / r.k0);
    if (!(particle > 0.0)) {
        throw InvalidInput("no body has the mean motion of this resonance with these planets");
    }
    return std::pow(particle, location_exponent);
}

}  // namespace tbres
