/*
 * Turns the options and a resonance into one plan, in which each chosen setting carries its reason
 * as text, and later derives from that plan a wider one and the facts a verdict is judged on. The
 * order inside plan_verification() matters: the forecast and the orbit's period come first because
 * the years and the span are sized from them, the calibration is cut to the years, and the filter
 * is fitted to the finished span. check_verification() sees the settings last, when all are filled
 * in. Refusals travel as InvalidInput, except that a forecast that cannot be made is only noted
 * and the default rules go on without it.
 */
#include "frontend/verification_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/filter_reach.hpp"
#include "dynamics/nbody_units.hpp"
#include "frontend/centre_forecast.hpp"

namespace tbres::frontend {

namespace {

// A period of 2 pi over a mean motion in the tables' units (radians per
// 1/k days), in years.
double period_years(double mean_motion) {
    return 2.0 * std::numbers::pi / mean_motion / time_units_per_year();
}

double body_period_years(const PlanetTable& planets, double a) {
    // Kepler's third law for a massless body: the mean motion is sqrt(M / a^3), with a^3 under the
    // root written as a sqrt(a) outside it. It needs a positive a.
    return period_years(std::sqrt(planets.central_mass()) / (a * std::sqrt(a)));
}

// The shortest period whose step is the main belt's 0.05 years, and the
// steps a period takes beyond the ramp (see run_time_scale).
constexpr double steady_period = 6.0;
constexpr double steps_per_period = 20.0;
constexpr double base_step = 0.05;
constexpr double base_years = 1e5;

// A positive number rounded to two significant digits, down or up.
double two_digits(double value, bool up) {
    // The unit is the place of the second digit: for 123456 the logarithm's floor is 5, so the
    // unit is 1e4 and the digits are 12.3456, which go up to 130000 or down to 120000. Zero or a
    // negative value has no usable logarithm.
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
    const double digits = value / unit;
    // The 1e-9 absorbs rounding in the division, so that a value already of two digits stays put:
    // 4.2 may come out as 41.999999999999 tenths and must not drop to 4.1.
    return (up ? std::ceil(digits - 1e-9) : std::floor(digits + 1e-9)) * unit;
}

// Three significant digits, for the reasons' words.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// The forecast of the model's planets, or why there is none.
void forecast_for(VerificationPlan& plan, const PlanetTable& planets) {
    const VerificationSettings& s = plan.settings;
    try {
        const CentreForecast both = centre_forecast(
            planets, StrengthInput{s.resonance, s.resonance.location, s.orbit});
        const LibrationForecast& f =
            s.model == PlanetModel::circular ? both.fixed_circles : both.interacting;
        // The width is a divisor in choose_years() and the period a factor, so a zero, infinite or
        // NaN value must not get into the plan as a forecast.
        if (std::isfinite(f.width) && f.width > 0.0 && std::isfinite(f.period) && f.period > 0.0) {
            plan.forecast = f;
        } else {
            plan.no_forecast = "the resonant term is flat at this orbit: no libration is forecast";
        }
    } catch (const InvalidInput& e) {
        plan.no_forecast = std::string("no forecast: ") + e.what();
    }
}

// The default years and why.
void choose_years(VerificationPlan& plan, const NbodyOptions& options) {
    const Resonance& r = plan.settings.resonance;
    // Never below the run that the Sun's planets have always had, 1e5 years
    // (shrunk with the time scale below a year).
    const double least = base_years * std::min(1.0, plan.time_scale);
    const double orbits = least_orbits * plan.orbit_period;
    double needed = std::max(least, orbits);
    std::string reason = "the longest of " + number(least) + " (the least default run) and " +
                         number(orbits) + " (20 orbits)";
    if (plan.forecast) {
        // With a = 3 au, |k0| = 2, an orbit of 5.2 years and a forecast width of 0.01 au this is
        // 16/3 * 1.5 * 5.2 / 0.01 = 4160 years; half the width needs twice the run.
        const double floor_run = 16.0 / 3.0 * (r.location / std::abs(static_cast<double>(r.k0))) *
                                 plan.orbit_period / plan.forecast->width;
        const double periods = least_libration_periods * plan.forecast->period;
        needed = std::max({needed, floor_run, periods});
        reason = "the longest of " + number(least) + " (the least default run), " +
                 number(floor_run) + " (a floor of a quarter of the forecast width " +
                 number(plan.forecast->width) + " au), " + number(periods) +
                 " (three forecast libration periods of " + number(plan.forecast->period) +
                 " years) and " + number(orbits) + " (20 orbits)";
    } else {
        reason += "; " + plan.no_forecast;
    }
    // At a step of 0.05 years the 2e6 steps make 1e5 years, which for tau = 1 is also the least
    // run, so any longer need is cut to it. A smaller given step would put the cap below the least
    // run; the maximum prevents that.
    const double cap = std::max(least, default_run_steps * options.step);
    // The least run is kept unrounded. Rounding up comes before the test against the cap, so that
    // it cannot carry the run past the cap.
    double years = needed > least ? two_digits(needed, true) : least;
    if (years > cap) {
        years = cap;
        plan.capped = true;
        reason += "; capped at " + number(default_run_steps) + " steps";
    }
    plan.years = RunChoice{years, false, reason};
}

void choose_step(VerificationPlan& plan, const NbodyOptions& options, double shortest) {
    plan.step = RunChoice{options.step, options.step_given,
                          options.step_given
                              ? "given"
                              : "0.05 tau years, tau " + number(plan.time_scale) +
                                    " from the shortest orbital period " + number(shortest) +
                                    " years of the pair and the body"};
}

void choose_span(VerificationPlan& plan, const PlanetTable& planets) {
    const VerificationSettings& s = plan.settings;
    const double base = default_a_span(planets, s.resonance, s.orbit, s.model);
    // Tested before the span is compared or worded: a NaN would fail the comparison with the
    // forecast width below and go into the plan as the default.
    if (!std::isfinite(base)) {
        throw InvalidInput("the strength at the resonance's location is not a finite number, "
                           "so it gives no span of starting a");
    }
    const double cap = a_span_cap_of(s.resonance);
    const std::string base_reason = "the default " +
                                    number(s.model == PlanetModel::circular
                                               ? a_span_factor
                                               : a_span_factor_interacting) +
                                    " sqrt(a^3 drho / M) within its floor and cap, " +
                                    number(base) + " au";
    // The grid reaches the span to either side, so a span equal to the zone's width makes the grid
    // twice as wide as the zone. With a default of 0.01 au and a cap of 0.05, a forecast width of
    // 0.03 gives 0.03 and one of 0.08 gives 0.05.
    if (plan.forecast && plan.forecast->width > base) {
        const double span = std::min(plan.forecast->width, cap);
        plan.a_span = RunChoice{span, false,
                                "the forecast width " + number(plan.forecast->width) +
                                    " au (the zone fills at most half the grid), wider than " +
                                    base_reason + (span < plan.forecast->width ? "; at the cap" : "")};
        return;
    }
    plan.a_span = RunChoice{base, false,
                            base_reason + (plan.forecast ? ", at least the forecast width " +
                                                               number(plan.forecast->width) + " au"
                                                         : "; " + plan.no_forecast)};
}

// A two-body grid is wide enough that circulating particles near its edges
// can turn by more than a quarter of a circuit in the filter of 20 tau: the
// filter (and the sampling with it, 20 samples to a filter length) is
// shortened, to two significant digits, so that no particle within the span
// (twice it where the span may widen) does (longest_resolving_filter()).
void resolve_grid_edge(VerificationPlan& plan) {
    IntegrationSettings& run = plan.settings.run;
    const Resonance& r = plan.settings.resonance;
    // A span that may still be doubled is treated as doubled already, because widened() keeps the
    // filter: rows of the narrow grid are reused in the wide one and must have been filtered
    // alike.
    const double reach = can_widen(plan) ? 2.0 * plan.settings.a_span : plan.settings.a_span;
    const double longest = longest_resolving_filter(r.location, r.k0, plan.orbit_period, reach);
    // Written as a negation so that a NaN limit also leaves the filter as it is.
    if (!(longest < run.filter_years)) {
        return;
    }
    // The ratio is taken, and the reason worded, before filter_years is overwritten. For a filter
    // of 20 years sampled each year and a limit of 7.36, the filter becomes 7.3 (rounded down, to
    // stay within the limit) and the sampling 7.3 / 20 = 0.365 years.
    const double samples = run.filter_years / run.sample_years;
    plan.filter_reason = "20 tau, " + number(run.filter_years) +
                         " years, shortened to at most a P / (6 |k0| da) = " + number(longest) +
                         " years, so that a circulating angle at da = " + number(reach) +
                         " au from exact resonance (" +
                         (can_widen(plan) ? "twice the span, which may widen" : "the span") +
                         ") turns at most a quarter of a circuit in it";
    run.filter_years = two_digits(longest, false);
    run.sample_years = run.filter_years / samples;
}

}  // namespace

double shortest_period_years(const PlanetTable& planets, std::span<const PlanetPair> pairs,
                             double a_least) {
    double shortest = body_period_years(planets, a_least);
    for (const PlanetPair& pair : pairs) {
        for (const std::int32_t number : {pair.first, pair.second}) {
            // A number the table does not hold is passed over, as the 0 of a two-body pair; the
            // body's own period is the starting value, so there is a result even for no pairs.
            if (planets.has_planet(number)) {
                shortest = std::min(shortest, period_years(planets.planet(number).mean_motion));
            }
        }
    }
    return shortest;
}

double run_time_scale(double shortest, PlanetModel model) {
    if (shortest <= steady_period || model == PlanetModel::solar_system) {
        return std::min(1.0, shortest);
    }
    // Both branches meet at the ends of the ramp: 6 years give a step of 0.05, and 36 years give
    // 1.8 by either rule. Between them 12 years give 0.05 * 4 = 0.2, so tau = 4. The step is what
    // gets rounded, and tau follows from it.
    const double ramp = base_step * (shortest / steady_period) * (shortest / steady_period);
    return two_digits(std::min(shortest / steps_per_period, ramp), false) / base_step;
}

ScaledTimes scaled_times(double time_scale, double years) {
    // A default-constructed IntegrationSettings supplies the times at tau = 1, so a change of its
    // defaults carries over here. The calibration cannot outlast the run: with tau = 1 and 300
    // years it is 300, not 500.
    const IntegrationSettings unscaled;
    return {unscaled.sample_years * time_scale, unscaled.filter_years * time_scale,
            std::min(default_calibration_years * time_scale, years)};
}

VerificationPlan plan_verification(const PlanetTable& planets, const Resonance& resonance,
                                   const Orbit& orbit, const NbodyOptions& options) {
    const DefaultFloatingPoint environment;
    VerificationPlan plan{};
    VerificationSettings& s = plan.settings;
    s.resonance = resonance;
    s.orbit = orbit;
    s.a_points = options.a_points;
    s.sigma_points = options.sigma_points;
    s.model = options.model;
    plan.time_scale = options.time_scale;
    plan.orbit_period = body_period_years(planets, resonance.location);
    forecast_for(plan, planets);

    const PlanetPair pair{resonance.p1, resonance.p2};
    choose_step(plan, options,
                shortest_period_years(planets, std::span<const PlanetPair>(&pair, 1),
                                      resonance.location));
    if (options.years) {
        plan.years = RunChoice{*options.years, true, "given"};
    } else {
        choose_years(plan, options);
    }
    if (options.a_span) {
        plan.a_span = RunChoice{*options.a_span, true, "given"};
    } else {
        choose_span(plan, planets);
    }
    // The settings repeat the chosen values because the integration reads them, while the
    // RunChoice fields keep the reasons. Both must change together, as widened() does.
    s.a_span = plan.a_span.value;
    s.run.years = plan.years.value;
    s.run.step_years = plan.step.value;
    const ScaledTimes times = scaled_times(options.time_scale, plan.years.value);
    s.run.sample_years = times.sample_years;
    s.run.filter_years = times.filter_years;
    // Needs the span, the a points and the scaled filter already in the settings, since
    // can_widen() and the filter's limit read them.
    if (is_two_body(resonance)) {
        resolve_grid_edge(plan);
    }
    s.starting_a = StartingA::mean;
    s.calibration_years = times.calibration_years;
    plan.run_floor = run_floor(resonance.location, resonance.k0, plan.orbit_period, s.run.years);
    check_verification(s);
    return plan;
}

VerificationPlan plan_verification(const PlanetTable& planets, const VerifySettings& settings) {
    const OneResonance& one = settings.resonance;
    try {
        return plan_verification(
            planets,
            Resonance{one.pair.first, one.pair.second, one.k0, one.k1, one.k2, one.location},
            settings.orbit, settings.nbody);
    } catch (const InvalidInput& refusal) {
        // With a given span the refusal is passed on unchanged; otherwise it is reworded to name
        // the option that replaces the default span.
        if (settings.nbody.a_span) {
            throw;
        }
        throw InvalidInput(std::string(refusal.what()) + ": give --a-span");
    }
}

bool can_widen(const VerificationPlan& plan) {
    const VerificationSettings& s = plan.settings;
    // The doubled grid must stay within both limits, on points and on span: under a cap of 0.05 au
    // a span of 0.02 may become 0.04, but 0.03 may not become 0.06.
    return !plan.a_span.given && !plan.widened && s.a_points > 1 &&
           2 * (s.a_points - 1) + 1 <= max_a_points &&
           2.0 * s.a_span <= a_span_cap_of(s.resonance);
}

VerificationPlan widened(const VerificationPlan& plan) {
    // Does not test can_widen() itself, so callers must. Years, step, filter and floor are copied
    // unchanged, which lets the narrow grid's rows stand beside the new ones.
    VerificationPlan wide = plan;
    wide.widened = true;
    wide.settings.a_span = 2.0 * plan.settings.a_span;
    // Doubling the intervals, not the points, keeps the spacing: 101 points have 100 intervals,
    // and 200 intervals over twice the span take 201 points.
    wide.settings.a_points = 2 * (plan.settings.a_points - 1) + 1;
    wide.a_span.value = wide.settings.a_span;
    wide.a_span.reason = "twice " + number(plan.settings.a_span) +
                         " au, once: librating particles reached the first or last a of " +
                         plan.a_span.reason;
    check_verification(wide.settings);
    return wide;
}

std::int64_t edge_particles(const VerificationPlan& plan, std::span<const VerificationRow> rows) {
    // With no rows there is no smallest a to read below, and with a single a the first and last
    // coincide, so every librating particle would count as an edge one.
    if (rows.empty() || plan.settings.a_points < 2) {
        return 0;
    }
    const auto [low, high] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const VerificationRow& x, const VerificationRow& y) { return x.a0 < y.a0; });
    std::int64_t edge = 0;
    for (const VerificationRow& row : rows) {
        // Exact comparison works because low and high are themselves rows' a0, not values computed
        // anew.
        edge += row.librating && (row.a0 == low->a0 || row.a0 == high->a0) ? 1 : 0;
    }
    return edge;
}

TrustFacts trust_facts(const VerificationPlan& plan, const VerificationSummary& summary,
                       std::span<const VerificationRow> rows) {
    TrustFacts facts;
    facts.run_years = plan.settings.run.years;
    facts.orbit_period_years = plan.orbit_period;
    // Without a forecast the period stays as TrustFacts constructs it. The plan must be the one
    // the rows were made with, because its span and floor are put beside the widths found in them.
    if (plan.forecast) {
        facts.libration_period_years = plan.forecast->period;
    }
    facts.run_floor = plan.run_floor;
    facts.librating = summary.librating_particles;
    facts.first_half_librating = summary.first_half_librating_particles;
    facts.zone_width = summary.width;
    facts.edge = edge_particles(plan, rows);
    facts.a_span = plan.settings.a_span;
    return facts;
}

}  // namespace tbres::frontend
