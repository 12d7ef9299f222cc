#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "core/strength_grid.hpp"
#include "dynamics/planet_model.hpp"
#include "frontend/given_values.hpp"
#include "frontend/grid_axis.hpp"

namespace tbres::frontend {

// The checked settings of every run, the same whichever front end read
// them: each *_settings() function below reads a run's parameters from the
// values given (given_values.hpp), checks them against the rules of
// parameter_rules.hpp and the core's bounds, and throws InvalidInput
// "NAME: 'VALUE' is not allowed: RULE" for a value outside them, or
// ParameterConflict for parameters missing or given together where they
// exclude each other. Parameters are named by their Python keyword; the
// command line's option is the same word with '-' for '_' ("--max-p").

// How every strength of a run is computed: averaged over `grid` (keywords
// samples and sigma_step), with convergence again over twice the samples,
// on `threads` threads (0: every processor this process may use).
struct Computation {
    StrengthGrid grid;
    bool convergence = false;
    unsigned threads = 0;
};

enum class SortOrder { search, location, strength };

// Which resonances a search takes (keyword kind): the three-body ones with
// each pair of planets (the default), the two-body ones with each planet of
// those pairs, or both, the three-body ones first.
enum class ResonanceKind { three_body, two_body, all };

// Which rows a run gives and what each holds: the order (sort), only the
// strongest (top), and the rho samples (rho).
struct RowChoice {
    SortOrder sort = SortOrder::search;
    std::optional<std::int64_t> top;
    bool rho = false;
    bool forecast = false;  // each row's centre forecast (centre_forecast.hpp)
    // The columns kind and label: set when two-body rows are possible, so
    // that a run of three-body rows alone keeps its columns.
    bool kinds = false;
    // bodies with kind all: each row's two-body neighbour (two_body and
    // inside_two_body); a survey's comes with its completion.
    bool neighbours = false;
};

// The resonances of a search: max_p, max_q, the planets (planets, a range,
// or pair, one or more pairs) and, for a survey, a_range.
struct SearchChoice {
    SearchBounds bounds;
    std::optional<PlanetPair> range;  // the range given as planets, else the pairs were given
    ResonanceKind kind = ResonanceKind::three_body;
};

// The resonances of the search in its order: the three-body ones, then the
// two-body ones with the planets of its pairs, as its kind takes them.
// `poll` as search_resonances() takes it.
std::vector<Resonance> searched(const SearchChoice& search, const PlanetTable& planets,
                                const std::function<void()>& poll = {});

// One resonance: pair and k, at its location or at a. A two-body resonance
// (k given as K0,K1 or A:B, with the one planet P as pair) has pair {P, 0}
// and k2 = 0.
struct OneResonance {
    PlanetPair pair;
    std::int32_t k0, k1, k2;
    double location;          // its nominal location, au
    std::optional<double> a;  // replaces the location when given
};

// How the particles of a verification are started and integrated: the
// grid of starting a (a_points about the resonance's location, a_span au
// either side) times sigma_points starting critical angles, and the run
// (years in steps of step years) under the planets of `model`. The span and
// the years not given are chosen for each resonance from its forecast
// (verification_plan.hpp); the step not given is 0.05 time_scale.
struct NbodyOptions {
    std::optional<double> a_span;
    std::int32_t a_points = 81;
    std::int32_t sigma_points = 8;
    std::optional<double> years;
    double step = 0.05;
    bool step_given = false;
    PlanetModel model = PlanetModel::circular;
    // The run's time scale (run_time_scale): the default step, the angles'
    // sampling, their filter, the calibration and the least run scale with it.
    double time_scale = 1.0;
};

// survey: every resonance of the search at one orbit (e, inc, argper); with
// verify, each row written (the top strongest with top) verified as well.
struct SurveySettings {
    SearchChoice search;
    Orbit orbit;
    Computation computation;
    RowChoice rows;
    std::optional<NbodyOptions> verify;
};

// verify: the particles of one resonance's grid (pair, k at its location)
// at one orbit, integrated and judged. computation.threads is the only part
// of the computation given; the default a span's strength is on the
// method's grid.
struct VerifySettings {
    OneResonance resonance;
    Orbit orbit;
    NbodyOptions nbody;
    Computation computation;
};

// strength: one resonance at one orbit.
struct StrengthSettings {
    OneResonance resonance;
    Orbit orbit;
    Computation computation;
    RowChoice rows;  // rho only
};

// How bodies --verify integrates each body from its elements at its epoch:
// for `years` in steps of `step` years, among the eight planets interacting
// (the solar-system model).
struct BodyIntegration {
    double years = 1e5;
    double step = 0.05;
};

// Which semi-major axis of a body its window is about: the catalogue's
// osculating one, or its mean over a short integration (BodiesRun).
enum class WindowOn { osculating, mean };

// bodies: for every body of a catalogue, the resonances within `window` au
// of its semi-major axis (window_on) at its own orbit, strongest first (top:
// the strongest of each body). The search's interval is each body's window.
struct BodiesSettings {
    std::string catalogue;  // the catalogue's name, as given
    double window;          // au, finite and above 0
    // The default: mean with verify (the bodies are integrated anyway),
    // osculating without.
    WindowOn window_on = WindowOn::osculating;
    SearchChoice search;
    Computation computation;
    RowChoice rows;  // top and rho
    // With verify, each body integrated and every row's critical angle judged.
    std::optional<BodyIntegration> verify;
    // With verify: each row keeps its critical angle's filtered series and
    // the body's mean a over the same bins (ResultRow::body_angles).
    bool angles = false;
};

// map: the strengths over a grid of orbits (e, inc, argper each one value or
// START:STOP:STEP), of one resonance (pair, k and a) or of the resonances of
// a survey (max_p, max_q, planets or pair, a_range): exactly one of the two.
struct MapSettings {
    GridAxis e, inc, argper;
    std::optional<OneResonance> resonance;
    std::optional<SearchChoice> survey;
    Computation computation;
    RowChoice rows;  // rho only
};

SurveySettings survey_settings(const GivenValues& given, const PlanetTable& planets);
StrengthSettings strength_settings(const GivenValues& given, const PlanetTable& planets);
BodiesSettings bodies_settings(const GivenValues& given, const PlanetTable& planets);
MapSettings map_settings(const GivenValues& given, const PlanetTable& planets);
VerifySettings verify_settings(const GivenValues& given, const PlanetTable& planets);

// The search alone (max_p, max_q, planets or pair, a_range).
SearchChoice search_settings(const GivenValues& given, const PlanetTable& planets);

// The rows a survey of `found` resonances gives (top cuts them).
std::size_t rows_given(std::size_t found, const RowChoice& rows);

}  // namespace tbres::frontend
