/*
 * Builds the table that describes each subcommand to the front ends: its name, its summary, its
 * parameters with their help texts, and the function that turns given values into settings. Small
 * helpers return groups of parameters, and one builder per subcommand joins these groups with its
 * own entries in the order of the usage text. The limits quoted in the help come from shared
 * constants, but no value is parsed or checked here; that is left to the settings functions the
 * table points to. subcommands() builds the table on its first call, and find_subcommand()
 * searches it. The help strings at namespace scope must be initialised before that first call.
 */
#include "frontend/subcommands.hpp"

#include "core/parameter_bounds.hpp"
#include "core/processors.hpp"
#include "core/value_text.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/parameter_rules.hpp"

namespace tbres::frontend {

namespace {

using Parameters = std::vector<Parameter>;

// Adds a whole group at the end and keeps its order, which becomes the order of the usage text.
// The entries are copied, so a temporary may be passed, but never the same vector as both
// arguments, since insert() may not read from the vector it grows.
void append(Parameters& parameters, const Parameters& more) {
    parameters.insert(parameters.end(), more.begin(), more.end());
}

const std::string planets_help =
    "every pair of planets inside FIRST-LAST, by number or name: 5-6, 2-7 or jupiter-saturn of "
    "the Solar System (1 Mercury .. 8 Neptune; the numbers of another --system: see its end)";

// The planetary system, which every subcommand takes first.
Parameters system() {
    // The bare booleans follow the member order of Parameter: required, repeatable, positional. So
    // "false, true" makes add_planet optional and repeatable, while system keeps the defaults and
    // is optional and given once.
    return {
        {"system", "NAME|FILE",
         "the planetary system: a built-in one (solar-system, jupiter, trappist-1: see tbres "
         "systems) or a system description file (JSON) (default solar-system)"},
        {"add_planet", "NAME,A,MASS",
         "add a companion to the system: its name, a in au (1e-100 to 1e100) and mass in solar "
         "masses, e.g. 'Planet Nine,500,1.5e-5' (repeatable)",
         false, true},
    };
}

// The caller chooses whether the limits are mandatory: survey and bodies cannot search without
// them, while map also has a mode with a single --k that needs neither. As an example of the two
// sums, k = 1,-4,2 has p = 1 + 4 + 2 = 7 and q = |1 - 4 + 2| = 1. The cost in the help is 28 x 100
// x 201^2, about 1.1e8, where 28 is the number of pairs among eight planets.
Parameters search_limits(bool required) {
    return {
        {"max_p", "N",
         "largest p = |k0| + |k1| + |k2|, 1 to " + std::to_string(max_p_limit) +
             " (the search visits about pairs x N x (2N+1)^2 combinations: 1e8 for 28 pairs at "
             "100, seconds)",
         required},
        {"max_q", "N", "largest order q = |k0 + k1 + k2|, 0 to " + std::to_string(max_q_limit),
         required},
    };
}

// The two ways to choose planets exclude each other, and each entry names the other's keyword, so
// renaming one means changing both. The third boolean of each is spelled out only to reach the
// excludes member behind it.
Parameters search_planets() {
    return {
        {"planets", "FIRST-LAST", planets_help, false, false, false, "pair"},
        {"pair", "P1,P2", "exactly this planet pair P1,P2 (repeatable)", false, true, false,
         "planets"},
    };
}

// One orbit shared by all rows of a run, with all three elements mandatory. survey, strength and
// verify use this group; map declares the same keywords as grids, so the group must not be
// appended there as well.
Parameters orbit() {
    return {
        {"e", "E", "eccentricity of the small body, in [0, 1)", true},
        {"inc", "DEG", "inclination, degrees, from 0 to 180", true},
        {"argper", "DEG",
         "argument of perihelion, degrees (beyond one turn either way, its remainder by 360)",
         true},
    };
}

// --k: K0,K1,K2, or the literature's label, which names the pair as well.
Parameter coefficients(const std::string& help) {
    // The caller's text comes first and the label's explanation is joined to it with a semicolon,
    // so the text passed must not end in punctuation. In the example, 4 n_J - 2 n_S - n = 0 is
    // multiplied by -1 to give n - 4 n_J + 2 n_S = 0, hence 1,-4,2. The result is optional; verify
    // and strength set required on their own copy.
    return {"k", "K0,K1,K2|LABEL",
            help + "; or the label of the literature, as 4J-2S-1 for 4 n_J - 2 n_S - 1 n = 0, "
                   "which is 1,-4,2 with the pair 5,6 (symbols Me V E M J S U N, another "
                   "system's companions by name; the pair may then be left out)",
            false};
}

// What one resonance's k and pair take besides a three-body resonance.
const std::string two_body_k =
    "; a two-body resonance k0 n + k1 n1 = 0 with the one planet of --pair P is K0,K1 or the "
    "ratio A:B of the body's mean motion to the planet's (3:1 is 1,-3; 2:3 is 3,-2), or its "
    "label, as '3:2 Jupiter', which names the planet";
const std::string one_pair_help =
    "the planet pair P1,P2, e.g. 5,6 or jupiter,saturn, or one planet P for a two-body resonance";

// Which resonances a search takes.
Parameter kind(const std::string& what) {
    // The caller's text is spliced in right after the closing bracket and before a semicolon, so
    // it must be empty or bring its own leading punctuation, as the colon strength passes.
    return {"kind", "KIND",
            "three-body (the default), two-body (k0 n + k1 n1 = 0 with each planet of the "
            "pairs) or all (both, the three-body ones first)" + what +
                "; with two-body rows possible the rows have the column kind"};
}

// How the strengths are computed, and whether the rows hold the rho samples.
Parameters computation() {
    // Shared by survey, strength, bodies and map. An empty value name marks a flag, as for rho and
    // convergence. The default step of 10 degrees gives 360 / 10 = 36 samples of sigma, while a
    // step of 7 would not close the circle. Since the cost grows as N^2, convergence at 2N costs
    // about four times the plain strength on top of it, so a run takes about five times as long.
    return {
        {"rho", "", "add rho at every sampled sigma (0, 10, ..., 350 degrees)"},
        {"sigma_step", "DEG",
         "sample rho(sigma) every DEG degrees; 360 must be a whole multiple of it (default 10)"},
        {"samples", "N",
         "mean anomalies and first-planet longitudes averaged over, 36 to 2000; the cost grows "
         "as N^2 (default 180)"},
        {"convergence", "",
         "compute every strength again with twice the samples: adds drho_2n and convergence "
         "(their relative change)"},
        {"threads", "N",
         "threads to compute on, 1 to 4096, of which at most " +
             std::to_string(threads_per_processor) +
             " per processor this process may use are started (default: every processor this "
             "process may use; under tbres-mpi, each rank's share of its machine's)"},
    };
}

// The resonant term's forecast of each row's libration.
Parameter forecast() {
    // Kept apart from computation() because only survey and strength offer it; bodies and map take
    // the other computation parameters without it.
    return {"forecast", "",
            "add the resonant term's forecast of each row's libration: forecast_centre and "
            "forecast_width with the planets moving each other, forecast_centre_circles and "
            "forecast_width_circles with the planets on fixed circles (costs 1 to 3 strengths "
            "each; about one solar mass only)"};
}

// The grid and run of a verification (verify, survey --verify).
Parameters nbody_parameters() {
    // Shared by verify and survey, so a change of a default or limit in the text shows in both
    // usages. An odd number of points puts one exactly on the location: the default 81 leaves 40
    // on either side. With 8 critical angles, 45 degrees apart, the default grid holds 81 x 8 =
    // 648 particles.
    return {
        {"a_points", "N",
         "starting a: N points, odd, from 1 to " + std::to_string(max_a_points) +
             ", the location the middle one (default 81)"},
        {"sigma_points", "M",
         "starting critical angles sigma0 = 0, 360/M, ... degrees, M from 1 to " +
             std::to_string(max_sigma_points) + " (default 8)"},
        {"years", "T",
         "years each particle is integrated, at least 200 tau (default: chosen per resonance, "
         "the longest of 1e5 (1e5 tau below a year), a run whose floor is a quarter of the "
         "forecast width, three forecast libration periods and 20 orbits, at most 2e6 steps)"},
        {"step", "YEARS",
         "the integrator's step, years, at most 1/20 of the shortest orbital period of the pair "
         "and the particle (0.1 with solar-system) (default 0.05 tau: 0.05 years up to a "
         "shortest period of 6 years, growing to 1/20 of it beyond 36 years, 4.2 for "
         "Uranus-Neptune)"},
        {"planet_model", "MODEL",
         "circular (the pair on fixed circles, as the strength assumes), circular-interacting "
         "(the pair started on those circles, interacting) or solar-system (the eight planets "
         "from their J2000 elements, interacting) (default circular)"},
    };
}

Subcommand verify() {
    Parameters parameters = system();
    // The pair is needed only when --k does not name its planets. The required flag cannot express
    // such a condition, so it stays false and the help states the rule.
    parameters.push_back({"pair", "P1,P2",
                          "the planet pair P1,P2, e.g. 5,6 or jupiter,saturn (required unless "
                          "--k is a label), or one planet P for a two-body resonance"});
    // The help covers both forms of --k. For a two-body ratio, 3:1 means n = 3 n1, so n - 3 n1 = 0
    // and the coefficients are 1,-3.
    parameters.push_back(coefficients("the coefficients K0,K1,K2 of k0 n + k1 n1 + k2 n2 = 0, "
                                      "each at most " + std::to_string(coefficient_limit) +
                                      " in size" + two_body_k));
    // Acts on the entry pushed just before, so nothing may be inserted between the two statements,
    // or another parameter would become mandatory in place of k.
    parameters.back().required = true;
    append(parameters, orbit());
    // The default is spelled out from the constants of the span calculation, so the text follows
    // when they change. shortest_text() writes these reals in their shortest form, where
    // std::to_string() would use a fixed number of decimals.
    parameters.push_back(
        {"a_span", "DA",
         "starting a from location - DA to location + DA, au (default: " +
             shortest_text(a_span_factor) + " sqrt(a^3 drho) with the strength drho at the "
             "orbit, " + shortest_text(a_span_factor_interacting) +
             " with interacting planets, within " + shortest_text(a_span_floor) + " to " +
             shortest_text(a_span_cap) + " (" + shortest_text(two_body_a_span_cap) +
             " a for a two-body resonance), or the forecast width where wider; doubled once, "
             "and said so, when librating particles start at the grid's first or last a)"});
    append(parameters, nbody_parameters());
    // verify takes none of the sampling options of computation() and therefore declares threads
    // itself. Appending that group here too would list the keyword twice.
    parameters.push_back(
        {"threads", "N",
         "threads to integrate on, 1 to 4096, of which at most " +
             std::to_string(threads_per_processor) +
             " per processor this process may use are started (default: every processor this "
             "process may use; under tbres-mpi, each rank's share of its machine's)"});
    return {"verify",
            "integrate particles on a grid of starting a and critical angle about one resonance "
            "and tell which librate",
            parameters, [](const GivenValues& given, const PlanetTable& planets) -> AnySettings {
                // The lambda captures nothing, which lets it convert to the plain function pointer
                // in Subcommand. Its declared return type wraps the specific settings in the
                // AnySettings variant, so that all subcommands share one signature.
                return verify_settings(given, planets);
            }};
}

Subcommand survey() {
    Parameters parameters = system();
    append(parameters, search_limits(true));
    append(parameters, search_planets());
    parameters.push_back(kind(""));
    // Mandatory here, since a survey has no other bound on a. map declares the same keyword as
    // optional, because only its survey mode needs it.
    parameters.push_back({"a_range", "MIN,MAX", "interval of semi-major axis MIN,MAX, au", true});
    append(parameters, orbit());
    parameters.push_back({"sort", "ORDER",
                          "location or strength (default: the search order: planet pair, k0, "
                          "k1, k2); by strength the rows that are not reliable come after the "
                          "others"});
    parameters.push_back({"top", "N",
                          "only the N strongest resonances, the reliable ones first (sorted by "
                          "strength unless --sort)"});
    append(parameters, computation());
    parameters.push_back(forecast());
    parameters.push_back({"verify", "",
                          "verify every row written (with --top, the N strongest) as verify "
                          "does, with its default --a-span: adds nbody_librating, nbody_centre, "
                          "nbody_centre_a and nbody_width"});
    // Each parameter is taken by value, so its help can be given a prefix. The keywords stay those
    // of verify, while the help becomes, for example, "with --verify: starting a: N points, ...".
    // None is mandatory, so a survey without --verify can leave them all out.
    for (Parameter parameter : nbody_parameters()) {
        parameter.help = "with --verify: " + parameter.help;
        parameters.push_back(parameter);
    }
    return {"survey", "every resonance in an interval with its strength", parameters,
            [](const GivenValues& given, const PlanetTable& planets) -> AnySettings {
                return survey_settings(given, planets);
            }};
}

Subcommand strength() {
    // k is prepared as a variable because it must be made mandatory before it enters the list
    // below: the elements of a braced list are const, and the list holds a copy.
    Parameter k = coefficients("the coefficients K0,K1,K2 of k0 n + k1 n1 + k2 n2 = 0, each at "
                               "most " + std::to_string(coefficient_limit) +
                               " in size (the cost grows as |k2|)" + two_body_k);
    k.required = true;
    Parameters parameters = system();
    append(parameters, {
        {"pair", "P1,P2",
         "the planet pair P1,P2, e.g. 5,6 or jupiter,saturn (required unless --k is a label), "
         "or one planet P for a two-body resonance"},
        k,
        {"a", "AU",
         "semi-major axis to evaluate at, au, at most 1e100 (default: the resonance's location)"},
    });
    append(parameters, orbit());
    append(parameters, computation());
    parameters.push_back(forecast());
    // The kind already follows from --k here, so the help gets an extra clause that says so.
    parameters.push_back(kind(": the kind of --k, which a two-body --k has anyway"));
    return {"strength", "the strength of one resonance", parameters,
            [](const GivenValues& given, const PlanetTable& planets) -> AnySettings {
                return strength_settings(given, planets);
            }};
}

// There is no orbit() group, because each body brings its own e, inc and argper from the
// catalogue.
Subcommand bodies() {
    Parameters parameters = system();
    // The flags "true, false, true" make the catalogue required, not repeatable and positional. It
    // is the only positional parameter of the table.
    append(parameters, {
        {"catalogue", "FILE",
         "the catalogue: one-line orbits (a free-text preamble up to a line of dashes, then one "
         "orbit a line) or CSV with a header naming at least name,a,e,inc,argper in any letter "
         "case; found from the content, and read through gzip when compressed. A regular file "
         "(it is read three times), or - for standard input, read once into a temporary file",
         true, false, true},
        {"window", "DA", "the resonances whose location is within DA au of the body's a", true},
        {"window_on", "A",
         "the body's a the window is about: osculating (the catalogue's) or mean (its mean "
         "osculating a over 500 years among the eight planets, from its epoch, mean anomaly and "
         "node: adds body_mean_a) (default mean with --verify, else osculating)"},
    });
    append(parameters, search_limits(true));
    append(parameters, search_planets());
    parameters.push_back(kind(""));
    // Counts per body, unlike the top of survey, which counts over the whole run: 3 with a
    // catalogue of 10 bodies allows up to 30 rows.
    parameters.push_back(
        {"top", "N", "only the N strongest resonances of each body, the reliable ones first"});
    append(parameters, computation());
    // Each body is integrated from its own elements and not on a grid, so nbody_parameters() does
    // not fit, and years and step have their own defaults. These amount to 1e5 / 0.05 = 2 million
    // steps per body.
    append(parameters, {
        {"verify", "",
         "integrate each body from its elements at its epoch among the eight planets and judge "
         "the critical angle of each of its rows: adds nbody_librating, nbody_centre, "
         "nbody_amplitude, nbody_fraction, nbody_kind (libration, transient or circulation) and "
         "nbody_trust (measured, or short: a run shorter than three libration periods of the "
         "measured amplitude or the forecast, or than 20 orbits) (the catalogue must give each "
         "body's epoch, mean anomaly and node)"},
        {"years", "T", "with --verify: years each body is integrated, at least 200 (default 1e5)"},
        {"step", "YEARS",
         "with --verify: the integrator's step, years, above 0 and at most 0.1 (default 0.05)"},
        {"angles", "FILE",
         "with --verify: write every judged row's filtered sigma(t) and mean a(t), one line a "
         "filter length, to FILE: csv with the columns body,k0,k1,k2,t [yr from the body's "
         "epoch],sigma [deg],a [au], in the rows' order; gzip when FILE ends in .gz"},
    });
    return {"bodies",
            "for every body of a catalogue, the resonances near its semi-major axis at its own "
            "orbit, strongest first",
            parameters, [](const GivenValues& given, const PlanetTable& planets) -> AnySettings {
                return bodies_settings(given, planets);
            }};
}

Subcommand map() {
    // Added to the help of all three grids. For example, 0:90:30 stands for the points 0, 30, 60
    // and 90.
    const std::string grid = ": START:STOP:STEP (the points START + i*STEP up to STOP) or one value";
    Parameters parameters = system();
    // Only the three grids are mandatory. The rest belongs to one of two modes, a single resonance
    // or a survey, so k stays optional and its condition is given in the help.
    append(parameters, {
        {"e", "GRID", "eccentricities, in [0, 1)" + grid, true},
        {"inc", "GRID", "inclinations, degrees, from 0 to 180" + grid, true},
        {"argper", "GRID", "arguments of perihelion, degrees" + grid, true},
        coefficients("the coefficients K0,K1,K2 of the one resonance mapped, each at most " +
                     std::to_string(coefficient_limit) + " in size" + two_body_k),
        {"a", "AU",
         "with --k: the semi-major axis to evaluate at, au, at most 1e100 (default: the "
         "location)"},
    });
    // Optional for the same reason as k. The search_planets() group that follows also supplies the
    // pair for the mode with a single resonance, so pair must not be declared again in the list
    // above.
    append(parameters, search_limits(false));
    append(parameters, search_planets());
    parameters.push_back(kind(""));
    parameters.push_back(
        {"a_range", "MIN,MAX", "interval of semi-major axis MIN,MAX of the survey, au"});
    append(parameters, computation());
    return {"map",
            "the strength over a grid of e, inc and argper, of one resonance (--pair, --k) or of "
            "the resonances of a survey (--max-p, --max-q, --planets or --pair, --a-range)",
            parameters, [](const GivenValues& given, const PlanetTable& planets) -> AnySettings {
                return map_settings(given, planets);
            }};
}

}  // namespace

const std::vector<Subcommand>& subcommands() {
    // Built once, on the first call, and kept until the program ends, so references and pointers
    // into it stay valid. The language makes this initialisation safe when several threads call at
    // once.
    static const std::vector<Subcommand> all = {survey(), strength(), bodies(), map(), verify()};
    return all;
}

const Subcommand* find_subcommand(std::string_view name) {
    // The name must match exactly, including letter case. The pointer returned refers to an entry
    // of the static table, so the caller must not free it.
    for (const Subcommand& subcommand : subcommands()) {
        if (subcommand.name == name) {
            return &subcommand;
        }
    }
    return nullptr;
}

}  // namespace tbres::frontend
