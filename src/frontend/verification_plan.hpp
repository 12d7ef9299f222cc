#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/resonant_term.hpp"
#include "core/strength.hpp"
#include "dynamics/planet_model.hpp"
#include "dynamics/verdict_trust.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// How the run of a verification is chosen, once, from the options given and
// the resonance: what is integrated, every setting that was not given with
// the reason it has its value, and what the verdict will be judged against.
// The run's file header (run_description.hpp), the integration and the
// verdict's trust are all made from one plan, so that they cannot differ.

// The shortest orbital period (years) among the planets of `pairs` (a
// two-body resonance's {P, 0} names one) and a massless body at `a_least`
// about the system's central mass.
double shortest_period_years(const PlanetTable& planets, std::span<const PlanetPair> pairs,
                             double a_least);

// The time scale tau of a run whose shortest orbital period is `shortest`
// years: the default step is 0.05 tau years, and the angles' sampling (1
// tau), their filter (20 tau), the calibration of the mean starting a
// (500 tau) and the least run (200 tau) go with it, so that a run resolves
// the same number of the shortest orbits.
//  - shortest up to 6 years (the Sun's planets out to Saturn with a body
//    inside 3.3 au, satellites, close-in planets): tau = min(1, shortest),
//    so a step of 1/20 of the period below a year and 0.05 years above,
//    the step that the main belt's verdicts keep under halving (1 of 20 736
//    changed);
//  - beyond: the step grows as 0.05 (shortest / 6)^2 until it reaches
//    1/20 of the shortest period (at 36 years), rounded down to two
//    significant digits: Uranus with Neptune, 84 years, gives 4.2 years, a
//    step at whose half 2 of 8424 verdicts on fixed circles changed and 24 of
//    8424 with the pair interacting (docs/studies/verification-defaults.md);
//  - with the solar-system model the step stays 0.05 tau with tau at most 1:
//    its Mercury takes 0.24 years, and 0.1 is its largest step.
// Example: Jupiter and Saturn with a body at 2.1 au -> 1; Uranus and Neptune
// beyond 36 au -> 84 (a step of 4.2 years); Io, 1.77 days -> 0.00485.
double run_time_scale(double shortest, PlanetModel model);

// The times of every particle's run that scale with tau: the angles'
// sampling (1 tau years) and filter (20 tau), and the calibration of the
// mean starting a (500 tau, at most the run's `years`).
struct ScaledTimes {
    double sample_years;
    double filter_years;
    double calibration_years;
};
ScaledTimes scaled_times(double time_scale, double years);

// The most steps a particle's run is given by default: 1e5 years at 0.05
// years, what a main-belt verification has always run. Beyond it a run
// stops at the cap and its verdict says it is short of what it needed.
inline constexpr double default_run_steps = 2e6;

// One setting of the run: its value, whether it was given, and why it has
// that value (one line).
struct RunChoice {
    double value;
    bool given;
    std::string reason;
};

// The plan of one verification.
struct VerificationPlan {
    VerificationSettings settings;  // what is integrated: grid, run, model
    double time_scale;              // tau (run_time_scale)
    double orbit_period;            // years, of a body at the location
    // The resonant term's forecast for the model's planets (interacting,
    // or on fixed circles for the circular model) when it exists; else
    // why not, in one line.
    std::optional<LibrationForecast> forecast;
    std::string no_forecast;
    RunChoice years;
    RunChoice step;
    RunChoice a_span;
    bool capped = false;   // the default years stopped at default_run_steps
    bool widened = false;  // the default span doubled once: librators reached the grid's edge
    double run_floor;      // au (run_floor() of the location, k0, orbit period and years)
    // Why the angles' filter is shorter than 20 tau, when it is: a two-body
    // grid reaches far enough from exact resonance that circulating angles
    // at its edges would turn by more than a quarter of a circuit in it
    // (longest_resolving_filter()); "" otherwise.
    std::string filter_reason;
};

// The plan of a verification of `resonance` (at its location) at `orbit`
// with `options`:
//  - years, when not given: the longest of 1e5 min(1, tau), the run whose floor is a
//    quarter of the forecast width ((16/3)(a/k0)(P/W)), three forecast
//    libration periods and 20 orbits of the body, rounded up to two
//    significant digits, and at most default_run_steps steps (never below
//    1e5 min(1, tau)): with the main belt's step of 0.05 years the cap is
//    the 1e5 years it has always run;
//  - step, when not given: 0.05 tau;
//  - a span, when not given: default_a_span(), or the forecast width where
//    that is wider (so that the zone fills at most half the grid), within
//    the resonance's cap (a_span_cap_of(): 0.05 au for a three-body
//    resonance, 0.2 a for a two-body one, whose zones are wider).
// A two-body resonance is planned by the same rules from its own forecast
// (the pendulum of its averaged term, forecast_two_body_libration()), the
// one planet of {P, 0} and the body setting the step.
// Throws InvalidInput where check_verification() refuses the settings, and
// for a default a span that is not finite (a strength that is not), before
// anything is integrated; the second form's refusal then asks for --a-span.
VerificationPlan plan_verification(const PlanetTable& planets, const Resonance& resonance,
                                   const Orbit& orbit, const NbodyOptions& options);

VerificationPlan plan_verification(const PlanetTable& planets, const VerifySettings& settings);

// Whether the plan's span may be widened: it was not given, it has not been
// widened, and twice it stays within a_span_cap_of() the resonance.
bool can_widen(const VerificationPlan& plan);

// The plan with its span doubled and its a points 2 (a_points - 1) + 1, so
// that the grid keeps its spacing and its old points (the same doubles:
// the old grid's particles are the middle ones of the new).
VerificationPlan widened(const VerificationPlan& plan);

// What a grid's rows tell the plan's verdict from: the facts of
// judge_trust() (the forecast's libration period).
TrustFacts trust_facts(const VerificationPlan& plan, const VerificationSummary& summary,
                       std::span<const VerificationRow> rows);

// The librating particles at the grid's first or last a (none on a grid of
// one a).
std::int64_t edge_particles(const VerificationPlan& plan, std::span<const VerificationRow> rows);

}  // namespace tbres::frontend
