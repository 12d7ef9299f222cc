// What the map conserves over a long run, for the step sizes worth using:
//  - the solar-system model: the relative change of the planets' total
//    energy (largest over the run, and at its end);
//  - the circular model with one planet (Jupiter on its fixed circle, the
//    circular restricted three-body problem): the relative change of each
//    particle's Jacobi constant
//      C = v^2/2 - 1/r - m (1/|r - r_J| - r.r_J/|r_J|^3) - n_J (x v_y - y v_x),
//    which the exact motion keeps, for a main-belt orbit, a Hilda and a
//    Trojan.
// Both are checked every block of steps:
//   build/release/bench/integrator_accuracy [--years 1e5]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/constants.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/test_particles.hpp"

namespace tbres {
namespace {

struct Drift {
    double largest = 0.0;
    double last = 0.0;

    void add(double change) {
        largest = std::max(largest, std::fabs(change));
        last = change;
    }
};

Drift planets_energy(const PlanetTable& table, double years, double step_years) {
    PlanetTrack track(fitted_solar_system(table, 2451545.0, step_years),
                      years_to_time(step_years), 1000000);
    const double start = track.energy();
    const auto steps = static_cast<std::int64_t>(std::llround(years / step_years));
    TrackBlock block;
    Drift drift;
    for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
        track.fill(block, std::min(ParticleIntegrator::block_steps, steps - done));
        drift.add((track.energy() - start) / std::fabs(start));
    }
    return drift;
}

double jacobi_constant(const SystemPlanet& planet, const StateVector& jupiter,
                       const StateVector& particle) {
    const Vector3& r = particle.position;
    const Vector3& v = particle.velocity;
    const Vector3& rj = jupiter.position;
    const double rj3 = planet.radius * planet.radius * planet.radius;
    const double disturbing = 1.0 / norm(r - rj) - dot(r, rj) / rj3;
    return 0.5 * dot(v, v) - 1.0 / norm(r) - planet.gm * disturbing -
           planet.mean_motion * (r.x * v.y - r.y * v.x);
}

std::vector<Drift> jacobi_drifts(const PlanetTable& table, const std::vector<OrbitalElements>& orbits,
                                 double years, double step_years) {
    const std::int32_t jupiter[] = {5};
    const PlanetSystem system = PlanetSystem::circular(table, jupiter, PlanetMotion::fixed_circles);
    const auto steps = static_cast<std::int64_t>(std::llround(years / step_years));
    PlanetTrack track(system, years_to_time(step_years), steps);
    const StepContext context = step_context(track);
    std::vector<LaneStart> starts;
    for (const OrbitalElements& el : orbits) {
        starts.push_back({state_from_elements(1.0, el), {}});
    }
    TestParticles particles(track, context, std::move(starts), LibrationCriterion{1, 1}, 2, false);
    std::vector<double> start;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        start.push_back(jacobi_constant(system.planets()[0], track.heliocentric_states()[0],
                                        particles.state(i)));
    }
    std::vector<Drift> drifts(orbits.size());
    TrackBlock block;
    for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
        track.fill(block, std::min(ParticleIntegrator::block_steps, steps - done));
        particles.advance(block);
        const StateVector jupiter_now = track.heliocentric_states()[0];
        for (std::size_t i = 0; i < particles.size(); ++i) {
            const double c = jacobi_constant(system.planets()[0], jupiter_now, particles.state(i));
            drifts[i].add((c - start[i]) / std::fabs(start[i]));
        }
    }
    return drifts;
}

}  // namespace
}  // namespace tbres

int main(int argc, char** argv) {
    using namespace tbres;
    double years = 1e5;
    if (argc == 3 && std::strcmp(argv[1], "--years") == 0) {
        years = std::strtod(argv[2], nullptr);
    }
    const PlanetTable table;
    std::printf("# over %.0f years\n", years);
    std::printf("solar-system planets: step (years), largest |dE/E|, dE/E at the end\n");
    for (const double step : {0.05, 0.02, 0.01, 0.005}) {
        const auto d = planets_energy(table, years, step);
        std::printf("  %.3f\t%.3e\t%+.3e\n", step, d.largest, d.last);
    }
    const std::vector<OrbitalElements> orbits = {
        {2.9, 0.1, 5.0 * degree, 0.0, 0.0, 1.0},                // main belt
        {3.97, 0.2, 5.0 * degree, 0.0, 0.0, 0.0},               // Hilda
        {5.20281, 0.05, 5.0 * degree, 0.0, 0.0, 60.0 * degree}, // Trojan
    };
    std::printf("circular, Jupiter only: step (years), largest |dC/C| and at the end for a = "
                "2.9, Hilda, Trojan\n");
    for (const double step : {0.1, 0.05, 0.025}) {
        const auto d = jacobi_drifts(table, orbits, years, step);
        std::printf("  %.3f", step);
        for (const auto& x : d) {
            std::printf("\t%.3e %+.3e", x.largest, x.last);
        }
        std::printf("\n");
    }
    return 0;
}
