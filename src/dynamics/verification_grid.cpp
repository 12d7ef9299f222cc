#include "dynamics/verification_grid.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/constants.hpp"
#include "dynamics/critical_angle.hpp"
#include "dynamics/fitted_circles.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "dynamics/planet_mean_motions.hpp"
#include "core/sample_sigma.hpp"
#include "dynamics/solar_system_fit.hpp"

namespace tbres {

namespace {


// The resonance's planets (one for a two-body resonance), then the others.
std::vector<std::int32_t> circular_planets(const VerificationSettings& s) {
    std::vector<std::int32_t> planets{s.resonance.p1};
    if (!is_two_body(s.resonance)) {
        planets.push_back(s.resonance.p2);
    }
    planets.insert(planets.end(), s.other_planets.begin(), s.other_planets.end());
    return planets;
}

}  // namespace

void check_verification(const VerificationSettings& s) {
    const double location = s.resonance.location;
    if (!(std::isfinite(location) && location > 0.0)) {
        throw InvalidInput("the resonance's location must be a finite number of au above 0");
    }
    strength_args(StrengthInput{s.resonance, location, s.orbit});
    if (!std::isfinite(s.node)) {
        throw InvalidInput("node " + std::to_string(s.node) + " is not a finite number of degrees");
    }
    if (!(s.a_span > 0.0 && s.a_span < location)) {
        throw InvalidInput("a span " + std::to_string(s.a_span) +
                           " au must be above 0 and below the location " +
                           std::to_string(location) + " au");
    }
    if (s.a_points < 1 || s.a_points > max_a_points || s.a_points % 2 == 0) {
        throw InvalidInput("a points " + std::to_string(s.a_points) +
                           " must be odd (the location is the middle point) and from 1 to " +
                           std::to_string(max_a_points));
    }
    if (s.sigma_points < 1 || s.sigma_points > max_sigma_points) {
        throw InvalidInput("sigma points " + std::to_string(s.sigma_points) +
                           " must be from 1 to " + std::to_string(max_sigma_points));
    }
    if (s.model == PlanetModel::solar_system && !s.other_planets.empty()) {
        throw InvalidInput("the solar-system model has all eight planets: no other planets can "
                           "be added");
    }
    const std::vector<std::int32_t> planets = circular_planets(s);
    for (std::size_t i = 0; i < planets.size(); ++i) {
        if (std::count(planets.begin(), planets.end(), planets[i]) > 1) {
            throw InvalidInput("planet " + std::to_string(planets[i]) + " is named twice");
        }
    }
    plan_run(s.run);
    if (s.model == PlanetModel::solar_system && !(s.run.step_years <= solar_system_max_step_years)) {
        throw InvalidInput("the solar-system model's step " + std::to_string(s.run.step_years) +
                           " years must be at most " +
                           std::to_string(solar_system_max_step_years) +
                           " (Mercury's orbit takes 0.24 years)");
    }
    if (s.starting_a == StartingA::mean &&
        !(std::isfinite(s.calibration_years) && s.calibration_years > 0.0 &&
          s.calibration_years <= s.run.years)) {
        throw InvalidInput("calibration run of " + std::to_string(s.calibration_years) +
                           " years must be above 0 and at most the run's " +
                           std::to_string(s.run.years) + " years");
    }
}

double grid_centre(const PlanetSystem& system, const VerificationSettings& s) {
    if (system.motion() == PlanetMotion::fixed_circles) {
        return s.resonance.location;
    }
    return resonance_location(system, s.resonance,
                              mean_motions(system, centre_years, s.run.step_years));
}

std::vector<GridPoint> grid_points(const VerificationSettings& s, double centre) {
    const DefaultFloatingPoint environment;
    check_verification(s);
    const std::int32_t half = (s.a_points - 1) / 2;
    std::vector<GridPoint> points;
    points.reserve(static_cast<std::size_t>(s.a_points) * static_cast<std::size_t>(s.sigma_points));
    for (std::int32_t i = 0; i < s.a_points; ++i) {
        const double offset = half == 0 ? 0.0 : s.a_span * (i - half) / half;
        for (std::int32_t j = 0; j < s.sigma_points; ++j) {
            points.push_back({centre + offset,
                              sample_sigma(static_cast<std::size_t>(j),
                                           static_cast<std::size_t>(s.sigma_points))});
        }
    }
    return points;
}

PlanetSystem verification_system(const PlanetTable& planets, const VerificationSettings& s) {
    check_verification(s);
    switch (s.model) {
        case PlanetModel::circular:
            return PlanetSystem::circular(planets, circular_planets(s), PlanetMotion::fixed_circles);
        case PlanetModel::circular_interacting:
            return fitted_circles(planets, circular_planets(s), s.run.step_years);
        case PlanetModel::solar_system:
            break;
    }
    return fitted_solar_system(planets, j2000, s.run.step_years);
}

VerificationGrid verification_grid(const PlanetTable& planets, const VerificationSettings& s) {
    PlanetSystem system = verification_system(planets, s);
    const double centre = grid_centre(system, s);
    return {std::move(system), centre, grid_points(s, centre)};
}

ParticleStart grid_particle(const PlanetSystem& system, const VerificationSettings& s,
                            const GridPoint& point, double osculating_a) {
    const DefaultFloatingPoint environment;
    const Resonance& r = s.resonance;
    const auto longitude = [&](std::int32_t number) {
        const std::optional<std::size_t> place = system.place_of(number);
        if (!place) {
            throw InvalidInput("planet " + std::to_string(number) + " is not in the system");
        }
        return system.planets()[*place].longitude;
    };
    const double node = s.node * degree;
    const double argper = s.orbit.argper * degree;
    const double perihelion = node + argper;
    const double k_sum = static_cast<double>(std::int64_t{r.k0} + r.k1 + r.k2);
    const double second = is_two_body(r) ? 0.0 : r.k2 * longitude(r.p2);
    const double lambda =
        (point.sigma0 * degree - r.k1 * longitude(r.p1) - second + k_sum * perihelion) / r.k0;
    const OrbitalElements elements{osculating_a, s.orbit.e, s.orbit.inc * degree,
                                   node,     argper,    lambda - perihelion};
    return {elements, {resonance_angle(r)}};
}

VerificationRow verification_row(const GridPoint& point, double osculating_a,
                                 const ParticleOutcome& outcome) {
    const AngleVerdict& v = outcome.verdicts.front();
    VerificationRow row{point.a0,       point.sigma0, osculating_a, v.librating,
                        std::nullopt,   std::nullopt, outcome.a_mean, v.fraction,
                        outcome.fate,   outcome.encounter_planet, outcome.years,
                        v.librating_first_half};
    if (v.librating) {
        row.centre = v.centre;
        row.amplitude = v.amplitude;
    }
    return row;
}

namespace {

// A librating particle's centre (degrees in [0, 360)) and amplitude.
struct Libration {
    double centre;
    double amplitude;
    friend bool operator<(const Libration& x, const Libration& y) {
        return x.centre < y.centre || (x.centre == y.centre && x.amplitude < y.amplitude);
    }
};

// The islands of `librations` (at least one): sorted by centre, cut at every
// gap wider than island_gap round the circle, so that an island across 0 is
// one; each island's centre that of its smallest libration.
void find_islands(std::vector<Libration> librations, VerificationSummary& summary) {
    std::sort(librations.begin(), librations.end());
    const std::size_t count = librations.size();
    const auto gap_after = [&](std::size_t j) {
        return j + 1 < count ? librations[j + 1].centre - librations[j].centre
                             : librations[0].centre + 360.0 - librations[j].centre;
    };
    // The walk starts after a cut, when there is one, so that no island is
    // split where the sorted list wraps.
    std::size_t start = 0;
    bool cut = false;
    for (std::size_t j = 0; j < count && !cut; ++j) {
        if (gap_after(j) > island_gap) {
            start = (j + 1) % count;
            cut = true;
        }
    }
    std::vector<std::pair<double, std::int64_t>> islands;
    const Libration* smallest = nullptr;
    std::int64_t members = 0;
    for (std::size_t step = 0; step < count; ++step) {
        const Libration& libration = librations[(start + step) % count];
        if (smallest == nullptr || libration.amplitude < smallest->amplitude) {
            smallest = &libration;
        }
        ++members;
        if (step + 1 == count || (cut && gap_after((start + step) % count) > island_gap)) {
            islands.emplace_back(smallest->centre, members);
            smallest = nullptr;
            members = 0;
        }
    }
    std::sort(islands.begin(), islands.end());
    for (const auto& [centre, particles] : islands) {
        summary.island_centres.push_back(centre);
        summary.island_particles.push_back(particles);
    }
}

}  // namespace

std::optional<double> ranked_island_centre(const VerificationSummary& summary,
                                           std::size_t rank) {
    std::vector<std::size_t> order(summary.island_centres.size());
    for (std::size_t j = 0; j < order.size(); ++j) {
        order[j] = j;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return summary.island_particles[x] > summary.island_particles[y];
    });
    if (rank >= order.size()) {
        return std::nullopt;
    }
    return summary.island_centres[order[rank]];
}

VerificationSummary summarise(std::span<const VerificationRow> rows) {
    const DefaultFloatingPoint environment;
    VerificationSummary summary;
    double sum_cos = 0.0;
    double sum_sin = 0.0;
    double sum_a = 0.0;
    std::vector<double> sigmas;
    for (const VerificationRow& row : rows) {
        summary.first_half_librating_particles += row.librating_first_half ? 1 : 0;
        if (!row.librating) {
            continue;
        }
        ++summary.librating_particles;
        sum_cos += std::cos(*row.centre * degree);
        sum_sin += std::sin(*row.centre * degree);
        sum_a += row.a_mean;
        if (std::find(sigmas.begin(), sigmas.end(), row.sigma0) == sigmas.end()) {
            sigmas.push_back(row.sigma0);
        }
    }
    if (summary.librating_particles == 0) {
        return summary;
    }
    summary.centre_sigma = wrap_degrees(std::atan2(sum_sin, sum_cos) / degree);
    summary.centre_a = sum_a / static_cast<double>(summary.librating_particles);
    std::vector<Libration> librations;
    for (const VerificationRow& row : rows) {
        if (row.librating) {
            librations.push_back({*row.centre, *row.amplitude});
        }
    }
    find_islands(std::move(librations), summary);
    std::sort(sigmas.begin(), sigmas.end());
    for (const double sigma : sigmas) {
        double low = 0.0;
        double high = 0.0;
        bool any = false;
        for (const VerificationRow& row : rows) {
            if (row.librating && row.sigma0 == sigma) {
                low = any ? std::min(low, row.a0) : row.a0;
                high = any ? std::max(high, row.a0) : row.a0;
                any = true;
            }
        }
        if (!summary.width || high - low > *summary.width) {
            summary.width = high - low;
            summary.a_min = low;
            summary.a_max = high;
            summary.width_sigma = sigma;
        }
    }
    return summary;
}

namespace {

using Poll = ParticleIntegrator::Poll;
using Progress = ParticleIntegrator::Progress;

// The progress of one of several runs, counted in the steps of all of them.
Progress part_of(const Progress& progress, std::int64_t before, std::int64_t total) {
    if (!progress) {
        return {};
    }
    return [&progress, before, total](std::int64_t done, std::int64_t) {
        progress(before + done, total);
    };
}

IntegrationSettings trial_run(const VerificationSettings& s) {
    IntegrationSettings trial = s.run;
    trial.years = s.calibration_years;
    trial.filter_years = trial.sample_years;
    trial.windows = 1;
    trial.keep_filtered = false;
    return trial;
}

// The starting osculating a whose mean over the calibration run is each
// point's a0: three trials (see StartingA::mean). A particle stopped in a
// trial, or whose mean a in it is more than 5 % from a0 (scattered: the
// offsets of the mean are below 0.5 %), keeps the start it had. The secant's
// slope is about 1.1 for a particle the planets merely perturb; below 0.5 or
// above 2 the mean does not follow the start (a resonance holds it), and the
// particle keeps whichever start of its trials came nearer, uncorrected from
// then on.
std::vector<double> calibrated_a(ParticleIntegrator& integrator, const PlanetSystem& system,
                                 const VerificationSettings& s, std::span<const GridPoint> points,
                                 const Poll& poll, const Progress& progress, std::int64_t total) {
    const IntegrationSettings trial = trial_run(s);
    const std::int64_t trial_steps = plan_run(trial).steps;
    struct Trials {
        double a;
        double previous_a = 0.0;
        double previous_mean = 0.0;
        bool tried = false;
        bool held = false;
    };
    std::vector<Trials> t(points.size());
    std::vector<ParticleStart> starts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        t[i].a = points[i].a0;
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            starts[i] = grid_particle(system, s, points[i], t[i].a);
            starts[i].angles.clear();
        }
        const std::vector<ParticleOutcome> trials = integrator.integrate(
            system, starts, trial, poll, part_of(progress, pass * trial_steps, total));
        for (std::size_t i = 0; i < points.size(); ++i) {
            Trials& x = t[i];
            const double a0 = points[i].a0;
            const double mean = trials[i].a_mean;
            if (x.held || trials[i].fate != ParticleFate::completed ||
                !(std::fabs(mean - a0) <= 0.05 * a0)) {
                continue;
            }
            double slope = 1.0;
            if (x.tried) {
                slope = (mean - x.previous_mean) / (x.a - x.previous_a);
                if (!(slope >= 0.5 && slope <= 2.0)) {
                    x.held = true;
                    if (std::fabs(x.previous_mean - a0) < std::fabs(mean - a0)) {
                        x.a = x.previous_a;
                    }
                    continue;
                }
            }
            x.previous_a = x.a;
            x.previous_mean = mean;
            x.tried = true;
            x.a += (a0 - mean) / slope;
        }
    }
    std::vector<double> a;
    for (const Trials& x : t) {
        a.push_back(x.a);
    }
    return a;
}

}  // namespace

std::vector<VerificationRow> verify_particles(ParticleIntegrator& integrator,
                                              const VerificationGrid& grid,
                                              const VerificationSettings& settings,
                                              std::size_t first, std::size_t count,
                                              const Poll& poll, const Progress& progress) {
    check_verification(settings);
    const std::vector<GridPoint>& all = grid.points;
    if (first > all.size() || count > all.size() - first) {
        throw InvalidInput("particles " + std::to_string(first) + " to " +
                           std::to_string(first + count) + " are beyond the grid's " +
                           std::to_string(all.size()));
    }
    const std::span<const GridPoint> points(all.data() + first, count);
    const PlanetSystem& system = grid.system;
    const bool calibrate = settings.starting_a == StartingA::mean;
    const std::int64_t trial_steps = calibrate ? 3 * plan_run(trial_run(settings)).steps : 0;
    const std::int64_t total = trial_steps + plan_run(settings.run).steps;

    std::vector<double> osculating(points.size());
    if (calibrate) {
        osculating = calibrated_a(integrator, system, settings, points, poll, progress, total);
    } else {
        for (std::size_t i = 0; i < points.size(); ++i) {
            osculating[i] = points[i].a0;
        }
    }
    std::vector<ParticleStart> starts;
    starts.reserve(count);
    for (std::size_t i = 0; i < points.size(); ++i) {
        starts.push_back(grid_particle(system, settings, points[i], osculating[i]));
    }
    const std::vector<ParticleOutcome> outcomes = integrator.integrate(
        system, starts, settings.run, poll, part_of(progress, trial_steps, total));
    std::vector<VerificationRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back(verification_row(points[i], osculating[i], outcomes[i]));
    }
    return rows;
}

}  // namespace tbres
