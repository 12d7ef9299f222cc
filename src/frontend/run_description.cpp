#include "frontend/run_description.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/value_text.hpp"
#include "dynamics/default_a_span.hpp"
#include "frontend/bodies_run.hpp"
#include "frontend/verification_plan.hpp"

namespace tbres::frontend {

namespace {

std::string sort_name(SortOrder sort) {
    switch (sort) {
        case SortOrder::location: return "location";
        case SortOrder::strength: return "strength";
        default: return "search";
    }
}

std::string orbit_arguments(const Orbit& orbit) {
    return " --e " + shortest_text(orbit.e) + " --inc " + shortest_text(orbit.inc) +
           " --argper " + shortest_text(orbit.argper);
}

// The step of the grid's rho samples, in degrees.
double sigma_step(const StrengthGrid& grid) { return 360.0 / grid.sigma_samples; }

// The options that shape the rows, in a fixed order; the grid only when it
// is not the method's.
std::string output_arguments(const Computation& computation, const RowChoice& rows) {
    std::string text;
    if (computation.grid.sigma_samples != StrengthGrid{}.sigma_samples) {
        text += " --sigma-step " + shortest_text(sigma_step(computation.grid));
    }
    if (computation.grid.samples != StrengthGrid{}.samples) {
        text += " --samples " + std::to_string(computation.grid.samples);
    }
    if (computation.convergence) {
        text += " --convergence";
    }
    if (rows.sort != SortOrder::search) {
        text += " --sort " + sort_name(rows.sort);
    }
    if (rows.top) {
        text += " --top " + std::to_string(*rows.top);
    }
    if (rows.rho) {
        text += " --rho";
    }
    if (rows.forecast) {
        text += " --forecast";
    }
    return text;
}

void add_orbit(nlohmann::ordered_json& parameters, const Orbit& orbit) {
    parameters["e"] = orbit.e;
    parameters["inc"] = orbit.inc;
    parameters["argper"] = orbit.argper;
}

// How every strength was computed.
void add_grid(nlohmann::ordered_json& parameters, const Computation& computation) {
    parameters["sigma_step"] = sigma_step(computation.grid);
    parameters["samples"] = computation.grid.samples;
    parameters["convergence"] = computation.convergence;
}

void add_output(nlohmann::ordered_json& parameters, const Computation& computation,
                const RowChoice& rows) {
    add_grid(parameters, computation);
    parameters["sort"] = sort_name(rows.sort);
    parameters["top"] = rows.top ? nlohmann::ordered_json(*rows.top) : nullptr;
    parameters["rho"] = rows.rho;
    if (rows.forecast) {
        parameters["forecast"] = true;
    }
}

nlohmann::ordered_json pair_json(const PlanetPair& pair) {
    return nlohmann::ordered_json::array({pair.first, pair.second});
}

nlohmann::ordered_json pairs_json(const std::vector<PlanetPair>& pairs) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PlanetPair& pair : pairs) {
        list.push_back(pair_json(pair));
    }
    return list;
}

// "--planets 5-6" or "--pair 5,6 --pair 7,8", as the planets were given.
std::string planets_arguments(const SearchChoice& search) {
    if (search.range) {
        return "--planets " + std::to_string(search.range->first) + "-" +
               std::to_string(search.range->second);
    }
    std::string text;
    for (const PlanetPair& pair : search.bounds.pairs) {
        text += (text.empty() ? "--pair " : " --pair ") + std::to_string(pair.first) + "," +
                std::to_string(pair.second);
    }
    return text;
}

// "two-body" or "all"; the default three-body is never written, so that
// its runs keep their descriptions.
std::string kind_name(ResonanceKind kind) {
    return kind == ResonanceKind::two_body ? "two-body" : "all";
}

std::string search_arguments(const SearchChoice& search) {
    std::string text = " --max-p " + shortest_text(search.bounds.max_p) + " --max-q " +
                       shortest_text(search.bounds.max_q) + " " + planets_arguments(search);
    if (search.kind != ResonanceKind::three_body) {
        text += " --kind " + kind_name(search.kind);
    }
    return text;
}

void add_search(nlohmann::ordered_json& parameters, const SearchChoice& search) {
    const SearchBounds& b = search.bounds;
    parameters["max_p"] = static_cast<std::int64_t>(b.max_p);
    parameters["max_q"] = static_cast<std::int64_t>(b.max_q);
    parameters["pairs"] = pairs_json(b.pairs);
    if (search.kind != ResonanceKind::three_body) {
        parameters["kind"] = kind_name(search.kind);
    }
}

std::string axis_text(const GridAxis& axis) {
    return axis.single ? shortest_text(axis.start)
                       : shortest_text(axis.start) + ":" + shortest_text(axis.stop) + ":" +
                             shortest_text(axis.step);
}

nlohmann::ordered_json axis_json(const GridAxis& axis) {
    if (axis.single) {
        return axis.start;
    }
    return nlohmann::ordered_json{{"start", axis.start},
                                  {"stop", axis.stop},
                                  {"step", axis.step},
                                  {"points", axis.count}};
}

std::string coefficients_text(std::int32_t k0, std::int32_t k1, std::int32_t k2) {
    return std::to_string(k0) + "," + std::to_string(k1) + "," + std::to_string(k2);
}

// A two-body resonance as "--pair 5 --k 2,-3"; a three-body one with
// `kinds` (its rows have the kind columns) adds "--kind all".
std::string one_resonance_arguments(const OneResonance& one, bool kinds = false) {
    const bool two_body = one.k2 == 0;
    std::string text =
        two_body ? " --pair " + std::to_string(one.pair.first) + " --k " +
                       std::to_string(one.k0) + "," + std::to_string(one.k1)
                 : " --pair " + std::to_string(one.pair.first) + "," +
                       std::to_string(one.pair.second) + " --k " +
                       coefficients_text(one.k0, one.k1, one.k2);
    if (one.a) {
        text += " --a " + shortest_text(*one.a);
    }
    if (kinds && !two_body) {
        text += " --kind all";
    }
    return text;
}

void add_one_resonance(nlohmann::ordered_json& parameters, const OneResonance& one,
                       bool kinds = false) {
    if (one.k2 == 0) {
        parameters["pair"] = one.pair.first;
        parameters["k"] = nlohmann::ordered_json::array({one.k0, one.k1});
    } else {
        parameters["pair"] = pair_json(one.pair);
        parameters["k"] = nlohmann::ordered_json::array({one.k0, one.k1, one.k2});
    }
    parameters["a"] = one.a ? nlohmann::ordered_json(*one.a) : nullptr;
    if (kinds && one.k2 != 0) {
        parameters["kind"] = "all";
    }
}

std::string map_resonances_arguments(const MapSettings& settings) {
    if (const auto& one = settings.resonance) {
        return one_resonance_arguments(*one, settings.rows.kinds);
    }
    const SearchBounds& b = settings.survey->bounds;
    return search_arguments(*settings.survey) + " --a-range " + shortest_text(b.a_min) + "," +
           shortest_text(b.a_max);
}

void add_map_resonances(nlohmann::ordered_json& parameters, const MapSettings& settings) {
    if (const auto& one = settings.resonance) {
        add_one_resonance(parameters, *one, settings.rows.kinds);
        return;
    }
    const SearchBounds& b = settings.survey->bounds;
    add_search(parameters, *settings.survey);
    parameters["a_min"] = b.a_min;
    parameters["a_max"] = b.a_max;
}

nlohmann::ordered_json skipped_json(const std::vector<catalogue::SkippedBody>& skipped) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const catalogue::SkippedBody& body : skipped) {
        list.push_back(nlohmann::ordered_json{
            {"body", body.name}, {"line", body.line}, {"why", body.why}});
    }
    return list;
}

// The options of a verification's grid and run, the same in verify and in
// survey --verify (which has no --a-span: each resonance has its default,
// and no --years unless given: each resonance has its own).
std::string nbody_arguments(const NbodyOptions& options, std::optional<double> years) {
    return " --a-points " + std::to_string(options.a_points) + " --sigma-points " +
           std::to_string(options.sigma_points) +
           (years ? " --years " + shortest_text(*years) : std::string()) + " --step " +
           shortest_text(options.step) + " --planet-model " +
           std::string(planet_model_name(options.model));
}

nlohmann::ordered_json or_null(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// What every particle's run is: the grid's options and what the dynamics
// make of them.
void add_nbody(nlohmann::ordered_json& parameters, const NbodyOptions& options,
               std::optional<double> years, const ScaledTimes& times) {
    parameters["a_points"] = options.a_points;
    parameters["sigma_points"] = options.sigma_points;
    parameters["years"] = or_null(years);
    parameters["step"] = options.step;
    parameters["planet_model"] = planet_model_name(options.model);
    parameters["node"] = 0.0;
    parameters["starting_a"] = "mean";
    parameters["time_scale"] = options.time_scale;
    parameters["calibration_years"] = times.calibration_years;
    parameters["sample_years"] = times.sample_years;
    parameters["filter_years"] = times.filter_years;
    parameters["windows"] = IntegrationSettings{}.windows;
}

// How the plan chose each setting, and what its verdict is judged against.
void add_choices(nlohmann::ordered_json& parameters, const VerificationPlan& plan) {
    for (const auto& [name, choice] : {std::pair{"years", &plan.years},
                                        std::pair{"step", &plan.step},
                                        std::pair{"a_span", &plan.a_span}}) {
        parameters[std::string(name) + "_default"] = !choice->given;
        parameters[std::string(name) + "_reason"] = choice->reason;
    }
    parameters["years_capped"] = plan.capped;
    parameters["a_span_widened"] = plan.widened;
    parameters["forecast_width"] = or_null(plan.forecast ? std::optional(plan.forecast->width)
                                                         : std::nullopt);
    parameters["forecast_period"] = or_null(plan.forecast ? std::optional(plan.forecast->period)
                                                          : std::nullopt);
    parameters["forecast_centre"] = or_null(plan.forecast ? std::optional(plan.forecast->centre)
                                                          : std::nullopt);
    if (!plan.forecast) {
        parameters["forecast_missing"] = plan.no_forecast;
    }
    parameters["orbit_period"] = plan.orbit_period;
    parameters["run_floor"] = plan.run_floor;
    if (!plan.filter_reason.empty()) {
        parameters["filter_reason"] = plan.filter_reason;
    }
}

}  // namespace

RunDescription describe(std::string_view program, const VerifySettings& settings,
                        const VerificationPlan& plan) {
    const VerificationSettings& used = plan.settings;
    NbodyOptions options = settings.nbody;
    options.a_points = used.a_points;
    RunDescription run;
    run.command = std::string(program) + " verify" + one_resonance_arguments(settings.resonance) +
                  orbit_arguments(settings.orbit) + " --a-span " + shortest_text(used.a_span) +
                  nbody_arguments(options, used.run.years);
    add_one_resonance(run.parameters, settings.resonance);
    run.parameters.erase("a");
    run.parameters["location"] = settings.resonance.location;
    add_orbit(run.parameters, settings.orbit);
    run.parameters["a_span"] = used.a_span;
    add_nbody(run.parameters, options, used.run.years,
              ScaledTimes{used.run.sample_years, used.run.filter_years, used.calibration_years});
    add_choices(run.parameters, plan);
    return run;
}

RunDescription describe(std::string_view program, const SurveySettings& settings) {
    const SearchBounds& b = settings.search.bounds;
    RunDescription run;
    run.command = std::string(program) + " survey" + search_arguments(settings.search) +
                  " --a-range " + shortest_text(b.a_min) + "," + shortest_text(b.a_max) +
                  orbit_arguments(settings.orbit) +
                  output_arguments(settings.computation, settings.rows);
    add_search(run.parameters, settings.search);
    run.parameters["a_min"] = b.a_min;
    run.parameters["a_max"] = b.a_max;
    add_orbit(run.parameters, settings.orbit);
    add_output(run.parameters, settings.computation, settings.rows);
    if (const auto& options = settings.verify) {
        run.command += " --verify" + nbody_arguments(*options, options->years);
        run.parameters["verify"] = true;
        add_nbody(run.parameters, *options, options->years,
                  scaled_times(options->time_scale,
                               options->years.value_or(std::numeric_limits<double>::infinity())));
        if (!options->years) {
            run.parameters["years_rule"] =
                "each resonance's: the longest of 1e5 min(1, tau), a floor of a quarter of the forecast "
                "width, three forecast libration periods and 20 orbits, at most 2e6 steps";
        }
        // Each resonance's a span: factor x sqrt(a^3 drho), within the floor and cap.
        run.parameters["a_span_factor"] = options->model == PlanetModel::circular
                                              ? a_span_factor
                                              : a_span_factor_interacting;
        run.parameters["a_span_floor"] = a_span_floor;
        run.parameters["a_span_cap"] = a_span_cap;
        if (settings.search.kind != ResonanceKind::three_body) {
            run.parameters["a_span_cap_two_body"] = two_body_a_span_cap;  // times a
        }
    }
    return run;
}

RunDescription with_system(RunDescription run, std::string_view system_arguments) {
    const std::size_t subcommand_end = run.command.find(' ', run.command.find(' ') + 1);
    run.command.insert(std::min(subcommand_end, run.command.size()), system_arguments);
    return run;
}

std::string shell_word(std::string_view word) {
    const bool bare = !word.empty() && word.find_first_not_of(
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                           "0123456789%+,-./:=@_") == std::string_view::npos;
    if (bare) {
        return std::string(word);
    }
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

RunDescription describe(std::string_view program, const BodiesSettings& settings,
                        const catalogue::CatalogueFacts& catalogue) {
    RunDescription run;
    RowChoice rows = settings.rows;
    rows.sort = SortOrder::search;  // each body's rows are ranked; no other order
    const bool mean = settings.window_on == WindowOn::mean;
    run.command = std::string(program) + " bodies " + shell_word(settings.catalogue) +
                  " --window " + shortest_text(settings.window) +
                  (mean ? " --window-on mean"
                        : settings.verify ? " --window-on osculating"
                                          : "") +
                  search_arguments(settings.search) + output_arguments(settings.computation, rows);
    run.parameters["catalogue"] = settings.catalogue;
    run.parameters["catalogue_bytes"] = catalogue.size;
    run.parameters["catalogue_fnv1a"] = catalogue.hash;
    run.parameters["bodies"] = catalogue.bodies;
    run.parameters["window"] = settings.window;
    if (mean || settings.verify) {
        run.parameters["window_on"] = mean ? "mean" : "osculating";
    }
    if (mean) {
        run.parameters["mean_a_years"] = mean_a_years;
    }
    add_search(run.parameters, settings.search);
    add_grid(run.parameters, settings.computation);
    run.parameters["top"] = rows.top ? nlohmann::ordered_json(*rows.top) : nullptr;
    run.parameters["rho"] = rows.rho;
    if (const auto& integration = settings.verify) {
        run.command += " --verify --years " + shortest_text(integration->years) + " --step " +
                       shortest_text(integration->step);
        run.parameters["verify"] = true;
        run.parameters["years"] = integration->years;
        run.parameters["step"] = integration->step;
        run.parameters["planet_model"] = planet_model_name(PlanetModel::solar_system);
        const IntegrationSettings judged;
        run.parameters["sample_years"] = judged.sample_years;
        run.parameters["filter_years"] = judged.filter_years;
        run.parameters["windows"] = judged.windows;
    }
    run.parameters["skipped"] = catalogue.skipped.size();
    run.parameters["skipped_bodies"] = skipped_json(catalogue.skipped);
    return run;
}

RunDescription describe(std::string_view program, const MapSettings& settings) {
    RunDescription run;
    run.command = std::string(program) + " map --e " + axis_text(settings.e) + " --inc " +
                  axis_text(settings.inc) + " --argper " + axis_text(settings.argper) +
                  map_resonances_arguments(settings) +
                  output_arguments(settings.computation, settings.rows);
    run.parameters["e"] = axis_json(settings.e);
    run.parameters["inc"] = axis_json(settings.inc);
    run.parameters["argper"] = axis_json(settings.argper);
    run.parameters["points"] = settings.e.count * settings.inc.count * settings.argper.count;
    add_map_resonances(run.parameters, settings);
    add_grid(run.parameters, settings.computation);
    run.parameters["rho"] = settings.rows.rho;
    return run;
}

RunDescription describe(std::string_view program, const StrengthSettings& settings) {
    RunDescription run;
    run.command = std::string(program) + " strength" +
                  one_resonance_arguments(settings.resonance, settings.rows.kinds) +
                  orbit_arguments(settings.orbit) +
                  output_arguments(settings.computation, settings.rows);
    add_one_resonance(run.parameters, settings.resonance, settings.rows.kinds);
    add_orbit(run.parameters, settings.orbit);
    add_output(run.parameters, settings.computation, settings.rows);
    return run;
}

}  // namespace tbres::frontend
