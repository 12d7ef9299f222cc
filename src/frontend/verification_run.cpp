#include "frontend/verification_run.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/errors.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/nbody_units.hpp"

namespace tbres::frontend {

namespace {

// A period of 2 pi over a mean motion in the tables' units (radians per
// 1/k days), in years.
double period_years(double mean_motion) {
    return 2.0 * std::numbers::pi / mean_motion / time_units_per_year();
}

}  // namespace

double shortest_period_years(const PlanetTable& planets, std::span<const PlanetPair> pairs,
                             double a_least) {
    double shortest =
        period_years(std::sqrt(planets.central_mass()) / (a_least * std::sqrt(a_least)));
    for (const PlanetPair& pair : pairs) {
        for (const std::int32_t number : {pair.first, pair.second}) {
            if (planets.has_planet(number)) {
                shortest = std::min(shortest, period_years(planets.planet(number).mean_motion));
            }
        }
    }
    return shortest;
}

double run_time_scale(double shortest) { return std::min(1.0, shortest); }

Resonance located_resonance(const OneResonance& one) {
    return Resonance{one.pair.first, one.pair.second, one.k0, one.k1, one.k2, one.location};
}

VerificationSettings verification_settings(const PlanetTable& planets, const Resonance& resonance,
                                           const Orbit& orbit, const NbodyOptions& options) {
    VerificationSettings settings;
    settings.resonance = resonance;
    settings.orbit = orbit;
    settings.a_span =
        options.a_span ? *options.a_span : default_a_span(planets, resonance, orbit, options.model);
    if (!std::isfinite(settings.a_span)) {
        throw InvalidInput("the strength at the resonance's location is not a finite number, "
                           "so it gives no span of starting a");
    }
    settings.a_points = options.a_points;
    settings.sigma_points = options.sigma_points;
    settings.model = options.model;
    settings.run.years = options.years;
    settings.run.step_years = options.step;
    settings.run.sample_years *= options.time_scale;
    settings.run.filter_years *= options.time_scale;
    settings.starting_a = StartingA::mean;
    settings.calibration_years = std::min(calibration_years * options.time_scale, options.years);
    check_verification(settings);
    return settings;
}

VerificationSettings verification_settings(const PlanetTable& planets,
                                           const VerifySettings& settings) {
    try {
        return verification_settings(planets, located_resonance(settings.resonance),
                                     settings.orbit, settings.nbody);
    } catch (const InvalidInput& refusal) {
        if (settings.nbody.a_span) {
            throw;
        }
        throw InvalidInput(std::string(refusal.what()) + ": give --a-span");
    }
}

std::size_t grid_particles(const VerificationSettings& settings) {
    return static_cast<std::size_t>(settings.a_points) *
           static_cast<std::size_t>(settings.sigma_points);
}

VerificationSummary verify_resonance(ParticleComputation& computation, const PlanetTable& planets,
                                     const VerificationSettings& settings, unsigned threads,
                                     const ParticleComputation::Poll& poll) {
    std::vector<VerificationRow> rows;
    rows.reserve(grid_particles(settings));
    computation.verify(
        planets, settings, threads, 0, grid_particles(settings),
        [&rows](std::span<const VerificationRow> part) {
            rows.insert(rows.end(), part.begin(), part.end());
        },
        poll);
    return summarise(rows);
}

std::vector<double> filtered_angle(ParticleIntegrator& integrator, const PlanetTable& planets,
                                   const VerificationSettings& settings,
                                   const VerificationRow& row,
                                   const ParticleIntegrator::Poll& poll) {
    const PlanetSystem system = verification_system(planets, settings);
    const ParticleStart start =
        grid_particle(system, settings, GridPoint{row.a0, row.sigma0}, row.a0_osculating);
    IntegrationSettings run = settings.run;
    run.keep_filtered = true;
    const std::vector<ParticleOutcome> outcome =
        integrator.integrate(system, std::span<const ParticleStart>(&start, 1), run, poll);
    return outcome.front().filtered.front();
}

}  // namespace tbres::frontend
