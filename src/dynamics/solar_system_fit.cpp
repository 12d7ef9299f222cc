#include "dynamics/solar_system_fit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "dynamics/longitude_series.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/shorter_turn.hpp"
#include "dynamics/solar_system_ephemeris.hpp"

namespace tbres {

namespace {

constexpr double j2000_date = 2451545.0;
constexpr int fit_passes = 6;

// The ephemeris's heliocentric true longitudes at J2000 + direction * k step,
// k = 0..K, unwrapped from J2000, one series per planet.
std::vector<std::vector<double>> ephemeris_side(double step_days, std::int64_t half,
                                                int direction) {
    const DefaultFloatingPoint environment;
    std::array<double, 8> last{};
    std::vector<std::vector<double>> side(8);
    for (std::int64_t k = 0; k <= half; ++k) {
        const std::array<StateVector, 8> states =
            planet_states_at(j2000_date + static_cast<double>(direction * k) * step_days);
        for (std::size_t j = 0; j < 8; ++j) {
            const double angle = std::atan2(states[j].position.y, states[j].position.x);
            last[j] = k == 0 ? angle : last[j] + shorter_turn(last[j], angle);
            side[j].push_back(last[j]);
        }
    }
    return side;
}

// The same at k = -K..K, as one series per planet in time order; the two
// sides (each its own sequence, the same bits either way) on two threads.
std::vector<std::vector<double>> ephemeris_longitudes(double step_days, std::int64_t half) {
    auto before = std::async(std::launch::async, ephemeris_side, step_days, half, -1);
    const std::vector<std::vector<double>> after = ephemeris_side(step_days, half, 1);
    const std::vector<std::vector<double>> back = before.get();
    std::vector<std::vector<double>> series(8);
    for (std::size_t j = 0; j < 8; ++j) {
        series[j].assign(back[j].rbegin(), back[j].rend() - 1);
        series[j].insert(series[j].end(), after[j].begin(), after[j].end());
    }
    return series;
}

// The map's mean motions (radians per step) of the planets from their J2000
// states over the same times.
std::vector<double> map_slopes(const std::vector<SystemPlanet>& planets, double step,
                               std::int64_t half) {
    const PlanetSystem system(PlanetMotion::interacting, planets);
    // Backwards and forwards from J2000 on two threads: two independent
    // integrations, the same bits either way.
    const auto longitudes = [&system, half](double by) {
        const DefaultFloatingPoint environment;
        PlanetTrack track(system, by, half);
        return track_longitudes(track, half);
    };
    auto backward = std::async(std::launch::async, longitudes, -step);
    const std::vector<std::vector<double>> after = longitudes(step);
    const std::vector<std::vector<double>> before = backward.get();
    std::vector<double> slopes;
    for (std::size_t j = 0; j < planets.size(); ++j) {
        std::vector<double> series(before[j].rbegin(), before[j].rend() - 1);
        series.insert(series.end(), after[j].begin(), after[j].end());
        slopes.push_back(least_squares_slope(series));
    }
    return slopes;
}

void check(double epoch, double step_years) {
    if (!(std::isfinite(step_years) && step_years > 0.0 &&
          step_years <= solar_system_max_step_years)) {
        throw InvalidInput("the solar-system model's step " + std::to_string(step_years) +
                           " years must be above 0 and at most " +
                           std::to_string(solar_system_max_step_years) +
                           " (Mercury's orbit takes 0.24 years)");
    }
    if (!(epoch >= ephemeris_first_date && epoch <= ephemeris_last_date)) {
        throw InvalidInput("epoch JD " + std::to_string(epoch) +
                           " is outside the planets' ephemeris: JD 2086295 to 2816795 (TT), "
                           "the years 1000 to 3000");
    }
}

// The planets moved from J2000 to `epoch` by the map in steps of `step`
// (time units), the last step shortened to land on the epoch.
std::vector<SystemPlanet> moved_to(std::vector<SystemPlanet> planets, double epoch, double step) {
    const double time = (epoch - j2000_date) * gaussian_constant;
    const double whole = std::trunc(time / step);
    const double rest = time - whole * step;
    const auto move = [&](double size, std::int64_t steps) {
        PlanetTrack track(PlanetSystem(PlanetMotion::interacting, planets), size, 1);
        TrackBlock block;
        for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
            track.fill(block, std::min(ParticleIntegrator::block_steps, steps - done));
        }
        const std::vector<StateVector> states = track.heliocentric_states();
        for (std::size_t j = 0; j < planets.size(); ++j) {
            planets[j].start = states[j];
        }
    };
    if (whole != 0.0) {
        move(std::copysign(step, time), static_cast<std::int64_t>(std::fabs(whole)));
    }
    if (rest != 0.0) {
        move(rest, 1);
    }
    for (SystemPlanet& p : planets) {
        p.longitude = orbit_angles(1.0 + p.gm, p.start).mean_longitude;
    }
    return planets;
}

}  // namespace

PlanetSystem fitted_solar_system(const PlanetTable& table, double epoch, double step_years) {
    const DefaultFloatingPoint environment;
    check(epoch, step_years);
    const PlanetSystem ephemeris = PlanetSystem::solar_system(table, j2000_date);
    std::vector<SystemPlanet> planets(ephemeris.planets().begin(), ephemeris.planets().end());
    const double step = years_to_time(step_years);
    const std::int64_t half = std::llround(fit_half_span_years / step_years);
    const std::vector<std::vector<double>> reference =
        ephemeris_longitudes(step_years * 365.25, half);
    std::vector<double> wanted;
    for (const std::vector<double>& series : reference) {
        wanted.push_back(least_squares_slope(series));
    }
    for (int pass = 0; pass < fit_passes; ++pass) {
        const std::vector<double> got = map_slopes(planets, step, half);
        for (std::size_t j = 0; j < planets.size(); ++j) {
            const double scale = 1.0 + (got[j] - wanted[j]) / (3.0 * wanted[j]);
            planets[j].start.velocity = scale * planets[j].start.velocity;
        }
    }
    return PlanetSystem(PlanetMotion::interacting, moved_to(planets, epoch, step));
}

PlanetSystem moved_solar_system(const PlanetSystem& at_j2000, double epoch, double step_years) {
    const DefaultFloatingPoint environment;
    check(epoch, step_years);
    std::vector<SystemPlanet> planets(at_j2000.planets().begin(), at_j2000.planets().end());
    return PlanetSystem(PlanetMotion::interacting,
                        moved_to(std::move(planets), epoch, years_to_time(step_years)));
}

}  // namespace tbres
