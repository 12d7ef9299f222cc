#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cmath>
#include <limits>
#include <filesystem>
#include <vector>

#include "cli/map_grid.hpp"
#include "cli/option_values.hpp"
#include "cli/usage_error.hpp"
#include "core/errors.hpp"
#include "core/parameter_rules.hpp"
#include "core/processors.hpp"

namespace tbres::cli {

namespace {

constexpr std::string_view output_rule = "a file name, or - for standard output";

// The options as typed; converted and checked after CLI11 has parsed them,
// so that every message names the option, the value and what is allowed.
struct OrbitText {
    std::string e, inc, argper;
};

struct OutputText {
    std::string format, output, sort, top, threads, progress = "auto";
    const CLI::Option* output_option = nullptr;  // whether --output was given, even as ''

    std::string sigma_step = "10", samples = "180";
    bool convergence = false;
    bool force = false;
    bool rho = false;
    bool resume = false;
};

struct SurveyText {
    std::string max_p, max_q, planets, a_range;
    std::vector<std::string> pairs;
    OrbitText orbit;
    OutputText output;
};

struct StrengthText {
    std::string pair, k, a;
    OrbitText orbit;
    OutputText output;
};

struct BodiesText {
    std::string catalogue, window, max_p, max_q, planets;
    std::vector<std::string> pairs;
    OutputText output;
};

struct MapText {
    std::string e, inc, argper;
    std::string k, a;
    std::string max_p, max_q, planets, a_range;
    std::vector<std::string> pairs;
    OutputText output;
};

void add_orbit_options(CLI::App& command, OrbitText& text) {
    command.add_option("--e", text.e, "eccentricity of the small body, in [0, 1)")
        ->required()
        ->type_name("E");
    command.add_option("--inc", text.inc,
                       "inclination, degrees (beyond one turn either way, its remainder by 360)")
        ->required()
        ->type_name("DEG");
    command.add_option("--argper", text.argper,
                       "argument of perihelion, degrees (beyond one turn either way, its "
                       "remainder by 360)")
        ->required()
        ->type_name("DEG");
}

void add_output_options(CLI::App& command, OutputText& text) {
    command.add_option("--format", text.format,
                       "csv, json or dat (default: from the extension of --output, else csv)")
        ->type_name("FORMAT");
    text.output_option =
        command
            .add_option("--output", text.output, "write to FILE (default, or -: standard output)")
            ->type_name("FILE");
    command.add_flag("--force", text.force, "replace an existing --output file");
    command.add_option("--sort", text.sort,
                       "location or strength (default: the search order: planet pair, k0, k1, "
                       "k2); by strength the rows that are not reliable come after the others")
        ->type_name("ORDER");
    command.add_option("--top", text.top,
                       "only the N strongest resonances, the reliable ones first (sorted by "
                       "strength unless --sort)")
        ->type_name("N");
    command.add_flag("--rho", text.rho, "add rho at every sampled sigma (0, 10, ..., 350 degrees)");
    command.add_option("--sigma-step", text.sigma_step,
                       "sample rho(sigma) every DEG degrees; 360 must be a whole multiple of it "
                       "(default 10)")
        ->type_name("DEG");
    command.add_option("--samples", text.samples,
                       "mean anomalies and first-planet longitudes averaged over, 36 to 2000; the "
                       "cost grows as N^2 (default 180)")
        ->type_name("N");
    command.add_flag("--convergence", text.convergence,
                     "compute every strength again with twice the samples: adds drho_2n and "
                     "convergence (their relative change)");
    command.add_option("--threads", text.threads,
                       "threads to compute on, 1 to 4096, of which at most " +
                           std::to_string(threads_per_processor) +
                           " per processor this process may use are started (default: every "
                           "processor this process may use; under tbres-mpi, each rank's share "
                           "of its machine's)")
        ->type_name("N");
    command.add_option("--progress", text.progress,
                       "auto, always or never: a progress line on standard error (auto: only on "
                       "a terminal)")
        ->type_name("WHEN");
}

Orbit orbit_of(const OrbitText& text) {
    const double e = finite_real("--e", text.e, rule::eccentricity);
    if (!(e >= 0.0 && e < 1.0)) {
        refuse("--e", text.e, rule::eccentricity);
    }
    return Orbit{e, finite_real("--inc", text.inc, rule::angle),
                 finite_real("--argper", text.argper, rule::angle)};
}

Format format_named(std::string_view option, const std::string& name) {
    if (name == "csv") return Format::csv;
    if (name == "json") return Format::json;
    if (name == "dat") return Format::dat;
    refuse(option, name, "csv, json or dat");
}

Format format_of(const OutputText& text) {
    if (!text.format.empty()) {
        return format_named("--format", text.format);
    }
    const std::string extension = std::filesystem::path(text.output).extension().string();
    if (extension == ".json") return Format::json;
    if (extension == ".dat") return Format::dat;
    return Format::csv;
}

SortOrder sort_of(const OutputText& text) {
    if (text.sort.empty()) {
        return text.top.empty() ? SortOrder::search : SortOrder::strength;
    }
    if (text.sort == "location") return SortOrder::location;
    if (text.sort == "strength") return SortOrder::strength;
    refuse("--sort", text.sort, "location or strength");
}

ProgressMode progress_of(const OutputText& text) {
    if (text.progress == "auto") return ProgressMode::automatic;
    if (text.progress == "always") return ProgressMode::always;
    if (text.progress == "never") return ProgressMode::never;
    refuse("--progress", text.progress, "auto, always or never");
}

// The grid of --samples and --sigma-step. A step is allowed when 360 / step
// is a whole number S of samples, 3 <= S <= 36000.
StrengthGrid grid_of(const OutputText& text) {
    StrengthGrid grid;
    grid.samples = static_cast<std::int32_t>(whole_number(
        "--samples", text.samples, StrengthGrid::min_samples, StrengthGrid::max_samples,
        rule::samples));
    const double step = finite_real("--sigma-step", text.sigma_step, rule::sigma_step);
    const double count = 360.0 / step;
    if (!(step > 0.0) || count != std::floor(count) || count < 3.0 ||
        count > StrengthGrid::max_sigma_samples || 360.0 / count != step) {
        refuse("--sigma-step", text.sigma_step, rule::sigma_step);
    }
    grid.sigma_samples = static_cast<std::int32_t>(count);
    return grid;
}

OutputSettings output_of(const OutputText& text) {
    OutputSettings settings;
    settings.format = format_of(text);
    if (text.output.empty() && text.output_option->count() > 0) {
        refuse("--output", text.output, output_rule);
    }
    if (!text.output.empty() && text.output != "-") {
        settings.path = text.output;
    }
    settings.force = text.force;
    settings.sort = sort_of(text);
    if (!text.top.empty()) {
        settings.top = whole_number("--top", text.top, 1, std::numeric_limits<std::int64_t>::max(),
                                    rule::top);
    }
    settings.rho = text.rho;
    if (!text.threads.empty()) {
        settings.threads = static_cast<unsigned>(
            whole_number("--threads", text.threads, 1, thread_limit, rule::threads));
    }
    settings.progress = progress_of(text);
    settings.resume = text.resume;
    settings.grid = grid_of(text);
    settings.convergence = text.convergence;
    if (settings.convergence && 2 * settings.grid.samples > StrengthGrid::max_samples) {
        refuse("--samples", text.samples, rule::convergence_samples);
    }
    return settings;
}

// --resume continues a csv file named by --output, which it must not replace.
void check_resume(const OutputSettings& settings) {
    if (!settings.resume) {
        return;
    }
    if (!settings.path) {
        throw InvalidInput("--resume needs --output: the file of the run to continue");
    }
    if (settings.force) {
        throw InvalidInput("--resume and --force exclude each other: --resume keeps the file");
    }
    if (settings.format != Format::csv) {
        refuse("--format", settings.format == Format::json ? "json" : "dat",
               "csv with --resume: only a csv file can be continued");
    }
}

// Catalogue rows and grid points have columns of their own that the
// dialogue's fixed records cannot hold.
void refuse_dat(const OutputSettings& settings) {
    if (settings.format == Format::dat) {
        refuse("--format", "dat", "csv or json: dat holds the dialogue's columns only");
    }
}

std::string pairs_text(const std::vector<PlanetPair>& pairs) {
    std::string text;
    for (const PlanetPair& pair : pairs) {
        text += (text.empty() ? "--pair " : " --pair ") + std::to_string(pair.first) + "," +
                std::to_string(pair.second);
    }
    return text;
}

// --max-p and --max-q into the bounds.
void search_limits(const std::string& max_p, const std::string& max_q, SearchBounds& bounds) {
    bounds.max_p = static_cast<double>(whole_number("--max-p", max_p, 1, max_p_limit, rule::max_p));
    bounds.max_q = static_cast<double>(whole_number("--max-q", max_q, 0, max_q_limit, rule::max_q));
}

// --planets or the --pair options into the bounds' pairs; returns them as
// normalised on the command line.
std::string search_pairs(const std::string& planets, const std::vector<std::string>& pairs,
                         SearchBounds& bounds) {
    if (planets.empty() && pairs.empty()) {
        throw InvalidInput("--planets or --pair is required");
    }
    if (!planets.empty()) {
        bounds.pairs = planet_range("--planets", planets);
        const PlanetPair& first = bounds.pairs.front();
        const PlanetPair& last = bounds.pairs.back();
        return "--planets " + std::to_string(first.first) + "-" + std::to_string(last.second);
    }
    for (const std::string& pair : pairs) {
        bounds.pairs.push_back(planet_pair("--pair", pair));
    }
    return pairs_text(bounds.pairs);
}

// --a-range into the bounds' interval.
void search_interval(const std::string& text, SearchBounds& bounds) {
    const std::vector<double> range = real_list("--a-range", text, 2, rule::a_range);
    if (!(range[0] < range[1]) || !(range[0] > 0.0)) {
        refuse("--a-range", text, rule::a_range);
    }
    bounds.a_min = range[0];
    bounds.a_max = range[1];
}

SurveySettings survey_of(const SurveyText& text) {
    SurveySettings settings;
    search_limits(text.max_p, text.max_q, settings.bounds);
    settings.planets = search_pairs(text.planets, text.pairs, settings.bounds);
    search_interval(text.a_range, settings.bounds);
    settings.orbit = orbit_of(text.orbit);
    settings.output = output_of(text.output);
    check_resume(settings.output);
    return settings;
}

// --a: a semi-major axis above 0, when given.
std::optional<double> semi_major_axis(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const double a = finite_real("--a", text, rule::semi_major_axis);
    if (!(a > 0.0 && a <= semi_major_axis_limit)) {
        refuse("--a", text, rule::semi_major_axis);
    }
    return a;
}

StrengthSettings strength_of(const StrengthText& text) {
    StrengthSettings settings{};
    settings.pair = planet_pair("--pair", text.pair);
    const std::vector<std::int32_t> k = coefficients("--k", text.k);
    settings.k0 = k[0];
    settings.k1 = k[1];
    settings.k2 = k[2];
    settings.a = semi_major_axis(text.a);
    settings.orbit = orbit_of(text.orbit);
    settings.output = output_of(text.output);
    return settings;
}

BodiesSettings bodies_of(const BodiesText& text) {
    BodiesSettings settings;
    settings.catalogue = text.catalogue;
    settings.window = finite_real("--window", text.window, rule::window);
    if (!(settings.window > 0.0)) {
        refuse("--window", text.window, rule::window);
    }
    search_limits(text.max_p, text.max_q, settings.bounds);
    settings.planets = search_pairs(text.planets, text.pairs, settings.bounds);
    settings.output = output_of(text.output);
    refuse_dat(settings.output);
    check_resume(settings.output);
    return settings;
}

// The eccentricity axis of a map lies in [0, 1) from its first point to its
// last.
GridAxis eccentricity_axis(const std::string& text) {
    const GridAxis axis = grid_axis("--e", text);
    if (!(axis.start >= 0.0 && axis.last() < 1.0)) {
        refuse("--e", text, rule::eccentricity_grid);
    }
    return axis;
}

// A map is of one resonance (--k with one --pair) or of a survey's.
void map_resonances(const MapText& text, MapSettings& settings) {
    if (!text.k.empty()) {
        if (text.pairs.size() != 1 || !text.planets.empty()) {
            throw InvalidInput("--k maps one resonance: give one --pair and no --planets");
        }
        if (!text.max_p.empty() || !text.max_q.empty() || !text.a_range.empty()) {
            throw InvalidInput("--k maps one resonance: --max-p, --max-q and --a-range are "
                               "for the map of a survey");
        }
        const PlanetPair pair = planet_pair("--pair", text.pairs.front());
        const std::vector<std::int32_t> k = coefficients("--k", text.k);
        settings.resonance = MapResonance{pair, k[0], k[1], k[2], semi_major_axis(text.a)};
        return;
    }
    if (!text.a.empty()) {
        throw InvalidInput("--a goes with --k: the map of a survey has each resonance at its "
                           "location");
    }
    if (text.max_p.empty() || text.max_q.empty() || text.a_range.empty()) {
        throw InvalidInput("--k with --pair (one resonance), or --max-p, --max-q and --a-range "
                           "(the resonances of a survey) is required");
    }
    MapSurvey survey;
    search_limits(text.max_p, text.max_q, survey.bounds);
    survey.planets = search_pairs(text.planets, text.pairs, survey.bounds);
    search_interval(text.a_range, survey.bounds);
    settings.survey = survey;
}

MapSettings map_of(const MapText& text) {
    MapSettings settings;
    settings.e = eccentricity_axis(text.e);
    settings.inc = grid_axis("--inc", text.inc);
    settings.argper = grid_axis("--argper", text.argper);
    const double points = static_cast<double>(settings.e.count) *
                          static_cast<double>(settings.inc.count) *
                          static_cast<double>(settings.argper.count);
    if (points > static_cast<double>(grid_point_limit)) {
        refuse("--e, --inc, --argper", text.e + " " + text.inc + " " + text.argper,
               rule::grid_size);
    }
    map_resonances(text, settings);
    settings.output = output_of(text.output);
    refuse_dat(settings.output);
    check_resume(settings.output);
    return settings;
}

// `rows` says which rows are computed again.
void add_resume_option(CLI::App& command, OutputText& text, const std::string& rows) {
    command.add_flag("--resume", text.resume,
                     "continue the interrupted run whose csv file --output names (csv only): its "
                     "# lines must be this run's and its rows whole rows of this run, the last "
                     "of which is computed again and must match; a cut-off last row is dropped "
                     "and " + rows);
}

// csv or json: the columns of bodies and grid points have no place in dat.
void limit_formats(CLI::App& command) {
    command.get_option("--format")
        ->description("csv or json (default: from the extension of --output, else csv)");
}

// --planets or --pair (repeatable), one excluding the other.
void add_pair_options(CLI::App& command, std::string& planets, std::vector<std::string>& pairs) {
    CLI::Option* range = command.add_option(
        "--planets", planets,
        "every pair of planets inside FIRST-LAST: 5-6, 2-7 or jupiter-saturn (1 Mercury .. 8 "
        "Neptune)");
    range->type_name("FIRST-LAST");
    CLI::Option* pair =
        command.add_option("--pair", pairs, "exactly this planet pair P1,P2 (repeatable)");
    pair->type_name("P1,P2");
    range->excludes(pair);
}

void add_search_limits(CLI::App& command, std::string& max_p, std::string& max_q) {
    command.add_option("--max-p", max_p,
                       "largest p = |k0| + |k1| + |k2|, 1 to " + std::to_string(max_p_limit))
        ->type_name("N");
    command.add_option("--max-q", max_q,
                       "largest order q = |k0 + k1 + k2|, 0 to " + std::to_string(max_q_limit))
        ->type_name("N");
}

CLI::App* add_bodies(CLI::App& app, BodiesText& text) {
    CLI::App* bodies = app.add_subcommand(
        "bodies", "for every body of a catalogue, the resonances near its semi-major axis at its "
                  "own orbit, strongest first");
    bodies->add_option("FILE", text.catalogue,
                       "the catalogue: one-line orbits (a free-text preamble up to a line of "
                       "dashes, then one orbit a line) or CSV with a header naming at least "
                       "name,a,e,inc,argper; found from the content. A regular file (it is read "
                       "three times), or - for standard input, read once into a temporary file")
        ->required();
    bodies->add_option("--window", text.window,
                       "the resonances whose location is within DA au of the body's a")
        ->required()
        ->type_name("DA");
    add_search_limits(*bodies, text.max_p, text.max_q);
    bodies->get_option("--max-p")->required();
    bodies->get_option("--max-q")->required();
    add_pair_options(*bodies, text.planets, text.pairs);
    add_output_options(*bodies, text.output);
    bodies->remove_option(bodies->get_option("--sort"));
    bodies->get_option("--top")->description(
        "only the N strongest resonances of each body, the reliable ones first");
    limit_formats(*bodies);
    add_resume_option(*bodies, text.output,
                      "the bodies whose rows it lacks, or holds only in part, are computed");
    return bodies;
}

CLI::App* add_map(CLI::App& app, MapText& text) {
    CLI::App* map = app.add_subcommand(
        "map", "the strength over a grid of e, inc and argper, of one resonance (--pair, --k) or "
               "of the resonances of a survey (--max-p, --max-q, --planets or --pair, --a-range)");
    const std::string grid = ": START:STOP:STEP (the points START + i*STEP up to STOP) or one value";
    map->add_option("--e", text.e, "eccentricities, in [0, 1)" + grid)->required()->type_name("GRID");
    map->add_option("--inc", text.inc, "inclinations, degrees" + grid)->required()->type_name("GRID");
    map->add_option("--argper", text.argper, "arguments of perihelion, degrees" + grid)
        ->required()
        ->type_name("GRID");
    map->add_option("--k", text.k,
                    "the coefficients K0,K1,K2 of the one resonance mapped, each at most " +
                        std::to_string(coefficient_limit) + " in size")
        ->type_name("K0,K1,K2");
    map->add_option("--a", text.a,
                    "with --k: the semi-major axis to evaluate at, au, at most 1e100 (default: "
                    "the location)")
        ->type_name("AU");
    add_search_limits(*map, text.max_p, text.max_q);
    add_pair_options(*map, text.planets, text.pairs);
    map->add_option("--a-range", text.a_range, "interval of semi-major axis MIN,MAX of the survey, au")
        ->type_name("MIN,MAX");
    add_output_options(*map, text.output);
    map->remove_option(map->get_option("--sort"));
    map->remove_option(map->get_option("--top"));
    limit_formats(*map);
    add_resume_option(*map, text.output, "only the rows it lacks are computed");
    return map;
}

CLI::App* add_survey(CLI::App& app, SurveyText& text) {
    CLI::App* survey = app.add_subcommand("survey", "every resonance in an interval with its strength");
    survey->add_option("--max-p", text.max_p,
                       "largest p = |k0| + |k1| + |k2|, 1 to " + std::to_string(max_p_limit) +
                           " (the search visits about pairs x N x (2N+1)^2 combinations: 1e8 "
                           "for 28 pairs at 100, seconds; hours beyond 1000)")
        ->required()
        ->type_name("N");
    survey->add_option("--max-q", text.max_q, "largest order q = |k0 + k1 + k2|, 0 to " + std::to_string(max_q_limit))
        ->required()
        ->type_name("N");
    CLI::Option* planets = survey->add_option(
        "--planets", text.planets,
        "every pair of planets inside FIRST-LAST: 5-6, 2-7 or jupiter-saturn (1 Mercury .. 8 "
        "Neptune)");
    planets->type_name("FIRST-LAST");
    CLI::Option* pairs =
        survey->add_option("--pair", text.pairs, "exactly this planet pair P1,P2 (repeatable)");
    pairs->type_name("P1,P2");
    planets->excludes(pairs);
    survey->add_option("--a-range", text.a_range, "interval of semi-major axis MIN,MAX, au")
        ->required()
        ->type_name("MIN,MAX");
    add_orbit_options(*survey, text.orbit);
    add_output_options(*survey, text.output);
    add_resume_option(*survey, text.output,
                      "only the rows it lacks are computed (with --sort or --top, whose rows come "
                      "at the end, all are computed again and the missing ones written)");
    return survey;
}

CLI::App* add_strength(CLI::App& app, StrengthText& text) {
    CLI::App* strength = app.add_subcommand("strength", "the strength of one resonance");
    strength->add_option("--pair", text.pair, "the planet pair P1,P2, e.g. 5,6 or jupiter,saturn")
        ->required()
        ->type_name("P1,P2");
    strength->add_option("--k", text.k,
                         "the coefficients K0,K1,K2 of k0 n + k1 n1 + k2 n2 = 0, each at most " +
                             std::to_string(coefficient_limit) +
                             " in size (the cost grows as |k2|)")
        ->required()
        ->type_name("K0,K1,K2");
    strength->add_option("--a", text.a,
                         "semi-major axis to evaluate at, au, at most 1e100 (default: the "
                         "resonance's location)")
        ->type_name("AU");
    add_orbit_options(*strength, text.orbit);
    add_output_options(*strength, text.output);
    return strength;
}

bool is_subcommand(std::string_view word) {
    return word == "survey" || word == "strength" || word == "bodies" || word == "map";
}

// The message of a CLI11 parse error on one line, with the subcommand named.
std::string parse_failure(std::string_view program, const CLI::App& app, const CLI::Error& error) {
    std::string where(program);
    for (const CLI::App* sub : app.get_subcommands()) {
        where += " " + sub->get_name();
    }
    std::string message = error.what();
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    return where + ": " + message + " (see " + where + " --help)";
}

}  // namespace

std::string version_text(std::string_view program) {
    std::string text = std::string(program) + " " + TBRES_VERSION;
    const std::string description = TBRES_GIT_DESCRIPTION;
    if (!description.empty()) {
        text += " (" + description + ")";
    }
    return text;
}

Command parse_command_line(std::string_view program, std::span<const char* const> args) {
    CLI::App app("Three-body mean-motion resonances and their strengths.\n"
                 "Without arguments the program asks its five questions instead.",
                 std::string(program));
    app.set_version_flag("--version", version_text(program));
    app.require_subcommand(1);
    SurveyText survey_text;
    StrengthText strength_text;
    BodiesText bodies_text;
    MapText map_text;
    CLI::App* survey = add_survey(app, survey_text);
    add_strength(app, strength_text);
    CLI::App* bodies = add_bodies(app, bodies_text);
    CLI::App* map = add_map(app, map_text);
    if (!args.empty() && args[0][0] != '-' && !is_subcommand(args[0])) {
        throw UsageError(std::string(program) + ": '" + args[0] +
                         "' is not a subcommand: survey, strength, bodies or map (see " +
                         std::string(program) + " --help)");
    }
    std::vector<std::string> arguments(args.begin(), args.end());
    std::reverse(arguments.begin(), arguments.end());
    try {
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        const bool top = app.get_subcommands().empty();
        return ShowText{top ? app.help("", CLI::AppFormatMode::All)
                            : app.get_subcommands().front()->help()};
    } catch (const CLI::CallForVersion& version) {
        return ShowText{std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        throw UsageError(parse_failure(program, app, error));
    }
    const std::string name = app.get_subcommands().front()->get_name();
    try {
        if (survey->parsed()) {
            return survey_of(survey_text);
        }
        if (bodies->parsed()) {
            return bodies_of(bodies_text);
        }
        if (map->parsed()) {
            return map_of(map_text);
        }
        return strength_of(strength_text);
    } catch (const InvalidInput& error) {
        throw UsageError(std::string(program) + " " + name + ": " + error.what());
    }
}

}  // namespace tbres::cli
