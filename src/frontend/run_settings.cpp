/*
 * Reads the named values of a front end (GivenValues) into the settings of each kind of run, and
 * refuses what is missing, contradictory or out of range before anything is computed. The public
 * *_settings functions are short sequences of the helpers above them, and some steps need the
 * result of an earlier one, such as the search before its verification. A value that breaks its
 * rule ends in refuse(); options that are missing or exclude each other throw ParameterConflict.
 * Range tests on real numbers are mostly written as !(x >= low), which also refuses NaN.
 */
#include "frontend/run_settings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/parameter_bounds.hpp"
#include "core/two_body_search.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/option_text.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/planet_words.hpp"
#include "frontend/resonance_label.hpp"
#include "frontend/run_errors.hpp"
#include "frontend/system_record.hpp"
#include "frontend/verification_cost.hpp"
#include "frontend/verification_plan.hpp"
#include "posix/machine_memory.hpp"

namespace tbres::frontend {

namespace {

// Tests presence alone; the value is read and judged later by the caller. The error is a
// ParameterConflict, so a missing option is reported as wrong usage and not as a bad value.
void require(const GivenValues& given, std::string_view keyword) {
    if (!given.has(keyword)) {
        throw ParameterConflict(given.name(keyword) + " is required");
    }
}

// Being noreturn lets functions such as kind_of and sort_of end with this call and no return after
// it. It quotes the whole value as given; where one item of a list is at fault, search_pairs calls
// refuse() directly with that item.
[[noreturn]] void refuse_given(const GivenValues& given, std::string_view keyword,
                               std::string_view rule) {
    refuse(given.name(keyword), given.quoted(keyword), rule);
}

// The limits apply to a given value, not to the fallback, so a fallback may lie outside them:
// threads falls back to 0 while its lowest given value is 1.
std::int64_t whole_or(const GivenValues& given, std::string_view keyword, std::int64_t fallback,
                      std::int64_t low, std::int64_t high, std::string_view rule) {
    return given.has(keyword) ? given.whole(keyword, low, high, rule) : fallback;
}

// A flag given as false counts the same as one that is absent.
bool flag_or_false(const GivenValues& given, std::string_view keyword) {
    return given.has(keyword) && given.flag(keyword);
}

// The kind of a search: three-body (the default), two-body or all.
ResonanceKind kind_of(const GivenValues& given) {
    // The default looks the same to the caller as a given "three-body". one_resonance_kinds needs
    // the difference and asks given.has("kind") itself.
    if (!given.has("kind")) {
        return ResonanceKind::three_body;
    }
    const std::string word = given.word("kind", rule::kind);
    if (word == "three-body") return ResonanceKind::three_body;
    if (word == "two-body") return ResonanceKind::two_body;
    if (word == "all") return ResonanceKind::all;
    refuse_given(given, "kind", rule::kind);
}

// The grid of samples and sigma_step. A step is allowed when 360 / step is a
// whole number S of samples, 3 <= S <= 36000.
StrengthGrid grid_of(const GivenValues& given, bool convergence) {
    StrengthGrid grid;
    // The grid's own default is the fallback, so an absent samples leaves it unchanged.
    grid.samples = static_cast<std::int32_t>(whole_or(given, "samples", grid.samples,
                                                      StrengthGrid::min_samples,
                                                      StrengthGrid::max_samples, rule::samples));
    // With convergence, twice the number of samples has to fit under the limit too, so the largest
    // count allowed is half of what it is otherwise.
    if (convergence && 2 * grid.samples > StrengthGrid::max_samples) {
        refuse_given(given, "samples", rule::convergence_samples);
    }
    if (!given.has("sigma_step")) {
        return grid;
    }
    const double step = given.real("sigma_step", rule::sigma_step);
    const double count = 360.0 / step;
    // For a step of 10 the count is 36 and 360 / 36 gives 10 again, so it passes; 7 gives 51.43
    // and is refused. The last test refuses a step whose quotient merely rounds to a whole number,
    // and so guarantees that the step written back by the run's description equals the one given.
    // A step of 0 divides to infinity above and is stopped here by the first test.
    if (!(step > 0.0) || count != std::floor(count) || count < 3.0 ||
        count > StrengthGrid::max_sigma_samples || 360.0 / count != step) {
        refuse_given(given, "sigma_step", rule::sigma_step);
    }
    grid.sigma_samples = static_cast<std::int32_t>(count);
    return grid;
}

Computation computation_of(const GivenValues& given) {
    Computation computation;
    // Read before the grid, whose limit on samples depends on it.
    computation.convergence = flag_or_false(given, "convergence");
    computation.grid = grid_of(given, computation.convergence);
    // 0 means that no number was given; a given 0 is refused, since the lowest allowed is 1.
    computation.threads =
        static_cast<unsigned>(whole_or(given, "threads", 0, 1, thread_limit, rule::threads));
    return computation;
}

std::optional<std::int64_t> top_of(const GivenValues& given) {
    if (!given.has("top")) {
        return std::nullopt;
    }
    // At least 1, so a cut to no rows cannot be asked for. rows_given relies on this when it casts
    // the number to an unsigned type.
    return given.whole("top", 1, std::numeric_limits<std::int64_t>::max(), rule::top);
}

// Without sort, the search order, or by strength when top is given.
SortOrder sort_of(const GivenValues& given, bool top) {
    // top needs a ranking to cut by, hence strength. The search order has no word of its own: it
    // is reached only by leaving out both sort and top.
    if (!given.has("sort")) {
        return top ? SortOrder::strength : SortOrder::search;
    }
    const std::string word = given.word("sort", rule::sort);
    if (word == "location") return SortOrder::location;
    if (word == "strength") return SortOrder::strength;
    refuse_given(given, "sort", rule::sort);
}

Orbit orbit_of(const GivenValues& given) {
    // The three are checked for presence before any value is read, so a missing one is reported
    // ahead of a bad one.
    for (const std::string_view keyword : {"e", "inc", "argper"}) {
        require(given, keyword);
    }
    const double e = given.real("e", rule::eccentricity);
    if (!eccentricity_in_bounds(e)) {
        refuse_given(given, "e", rule::eccentricity);
    }
    const double inc = given.real("inc", rule::inclination);
    if (!(inc >= 0.0 && inc <= inclination_limit)) {
        refuse_given(given, "inc", rule::inclination);
    }
    // The argument of perihelion has no range test here, unlike the other two, because an angle
    // may be given in any turn.
    return Orbit{e, inc, given.real("argper", rule::angle)};
}

void search_limits(const GivenValues& given, SearchBounds& bounds) {
    require(given, "max_p");
    require(given, "max_q");
    // p starts at 1 but q may be 0. The numbers are read as whole and stored as doubles because
    // SearchBounds keeps them so.
    bounds.max_p = static_cast<double>(given.whole("max_p", 1, max_p_limit, rule::max_p));
    bounds.max_q = static_cast<double>(given.whole("max_q", 0, max_q_limit, rule::max_q));
}

// Every pair of planets of a range (planets), or the pairs given (pair).
SearchChoice search_pairs(const GivenValues& given, const PlanetTable& planets) {
    const bool range = given.has("planets");
    const bool pairs = given.has("pair");
    if (range && pairs) {
        throw ParameterConflict(given.name("planets") + " excludes " + given.name("pair") +
                                ": give one of them");
    }
    SearchChoice choice{};
    if (range) {
        const std::string rule = planet_range_rule(planets);
        const auto given_range = given.planets("planets", '-', rule, given.name("pair"), planets);
        // Exactly one range, with the first planet below the last; 6-5 and 5-5 are refused rather
        // than turned round or taken as one planet.
        if (given_range.size() != 1 || given_range.front().first >= given_range.front().second) {
            refuse_given(given, "planets", rule);
        }
        const GivenPlanets& first_last = given_range.front();
        choice.bounds.pairs = pairs_in_range(first_last.first, first_last.second, planets);
        // Kept beside the expanded pairs so that the run's description can write the range again;
        // it stays empty when pairs were given.
        choice.range = PlanetPair{first_last.first, first_last.second};
    } else if (pairs) {
        const std::string rule = planet_pair_rule(planets);
        for (const GivenPlanets& pair :
             given.planets("pair", ',', rule, given.name("planets"), planets)) {
            // The order of the two planets matters, so 6,5 is refused and not swapped. The message
            // quotes the pair at fault, not the whole list.
            if (pair.first >= pair.second) {
                refuse(given.name("pair"), pair.quoted, rule);
            }
            choice.bounds.pairs.push_back(PlanetPair{pair.first, pair.second});
        }
    }
    // One test covers both neither option being given and a list that came out empty, so the
    // searches receive at least one pair.
    if (choice.bounds.pairs.empty()) {
        throw ParameterConflict(given.name("planets") + " or " + given.name("pair") +
                                " is required");
    }
    return choice;
}

void search_interval(const GivenValues& given, SearchBounds& bounds) {
    require(given, "a_range");
    const std::vector<double> range = given.reals("a_range", 2, rule::a_range);
    // The interval must not be empty and must lie above 0; 2.5,2.5 is refused as well as 3,2.
    if (!(range[0] < range[1]) || !(range[0] > 0.0)) {
        refuse_given(given, "a_range", rule::a_range);
    }
    bounds.a_min = range[0];
    bounds.a_max = range[1];
}

SearchChoice searched_resonances(const GivenValues& given, const PlanetTable& planets,
                                 bool interval) {
    // The limits are read into bounds of their own and copied below, because search_pairs returns
    // a new SearchChoice. Reading them first also makes a missing max_p the first thing reported.
    SearchBounds limits;
    search_limits(given, limits);
    SearchChoice choice = search_pairs(given, planets);
    choice.kind = kind_of(given);
    choice.bounds.max_p = limits.max_p;
    choice.bounds.max_q = limits.max_q;
    // A bodies run passes false: it has a window instead of one interval, and a_min and a_max stay
    // as search_pairs left them.
    if (interval) {
        search_interval(given, choice.bounds);
    }
    return choice;
}

std::optional<double> semi_major_axis_of(const GivenValues& given) {
    // Absence is kept as an empty optional and not replaced by the resonance's location, so the
    // run's description can tell a given value from none.
    if (!given.has("a")) {
        return std::nullopt;
    }
    const double a = given.real("a", rule::semi_major_axis);
    if (!semi_major_axis_in_bounds(a)) {
        refuse_given(given, "a", rule::semi_major_axis);
    }
    return a;
}

// The two-body resonance of the planet pair and k = K0,K1 (or A:B), which
// some body must be able to be in; a label "A:B Planet" names the planet,
// which the pair, when given, must be.
OneResonance one_two_body(const GivenValues& given, const PlanetTable& planets,
                          const GivenCoefficients& k,
                          std::optional<std::int32_t> named = std::nullopt) {
    const std::string rule = "one planet for the two-body " + given.name("k") + " " +
                             given.quoted("k") + ": " + planet_rule(planets) +
                             " (a pair P1,P2 takes K0,K1,K2)";
    // The planet comes from the label when there is no pair; otherwise pair is read, and the test
    // below compares it with the label's planet if there is one. With neither a label nor a pair,
    // one_planet has to deal with the absent value.
    const std::int32_t planet =
        named && !given.has("pair") ? *named : given.one_planet("pair", rule, planets);
    if (named && planet != *named) {
        refuse_given(given, "pair",
                     "the planet that " + given.name("k") + " " + given.quoted("k") + " names, " +
                         std::to_string(*named) + ", or none");
    }
    // Checked before the casts below, so that a large number is refused rather than cut to 32
    // bits.
    if (!two_body_coefficients_in_bounds(k.k[0], k.k[1])) {
        refuse_given(given, "k", rule::coefficients);
    }
    // The second planet 0 and k2 0 are the mark of a two-body resonance, which one_resonance_kinds
    // and the run's description test through k2. The location is 0.0 until it is found below.
    OneResonance resonance{PlanetPair{planet, 0}, static_cast<std::int32_t>(k.k[0]),
                           static_cast<std::int32_t>(k.k[1]), 0, 0.0, semi_major_axis_of(given)};
    const auto location = two_body_location(planets, planet, resonance.k0, resonance.k1);
    if (!location) {
        refuse_given(given, "k", rule::two_body_located);
    }
    resonance.location = *location;
    return resonance;
}

// Whether --k is written as the literature's label ("4J-2S-1"), which names
// the planets too, rather than as K0,K1,K2.
bool labelled_k(const GivenValues& given) {
    // holds_text() is asked before text(), since k can also be given as something other than text;
    // the order of the three tests matters.
    return given.has("k") && given.holds_text("k") && looks_like_label(given.text("k"));
}

// Whether --k names a two-body resonance: K0,K1, A:B, or the label
// "A:B Planet" (the label column of a two-body row).
bool two_body_k(const GivenValues& given) {
    // Needs k to be given, which its callers test first. In a label the colon decides: "3:2
    // Jupiter" is two-body and "4J-2S-1" is not. Otherwise the number of coefficients does, 2
    // against 3.
    if (labelled_k(given)) {
        return given.text("k").find(':') != std::string::npos;
    }
    return given.coefficients("k", rule::coefficients).k.size() == 2;
}

// The resonance of a two-body label "A:B Planet", whose planet is a number
// or a name of the table.
OneResonance labelled_two_body(const GivenValues& given, const PlanetTable& planets) {
    const std::string text = given.text("k");
    // Splits at the first blank: "3:2 Jupiter" gives the ratio "3:2" and the name "Jupiter".
    // Without a blank the whole text is the ratio and the name is empty.
    const std::size_t blank = text.find(' ');
    const std::string ratio = text.substr(0, blank);
    std::string name = blank == std::string::npos ? "" : text.substr(blank + 1);
    // Drops further blanks before the name. If nothing else follows, find_first_not_of returns
    // npos and the erase empties the name.
    name.erase(0, name.find_first_not_of(' '));
    const auto planet = parse_planet(name, planets);
    if (!planet) {
        refuse_given(given, "k",
                     "A:B and a planet, as 3:2 Jupiter: " + planet_rule(planets));
    }
    // The planet goes along as `named`, so a pair given beside the label must agree with it.
    return one_two_body(given, planets,
                        read_coefficients_text(given.name("k"), ratio, rule::coefficients),
                        planet);
}

// The resonance a label gives, its signs turned where the body's coefficient
// was written positive ("-4J+2S+1"), so that k0 is at least 1 as for K0,K1,K2.
LabelledResonance labelled_resonance(const GivenValues& given, const PlanetTable& planets) {
    LabelledResonance resonance{};
    // The label reader knows nothing of the option it reads from, so its message is passed on as
    // the rule of a refusal that names k and quotes it.
    try {
        resonance = read_resonance_label(given.text("k"), planets);
    } catch (const InvalidInput& fault) {
        refuse_given(given, "k", fault.what());
    }
    // All three signs turn together, which leaves the resonance the same: -1, 4, -2 becomes 1, -4,
    // 2. Turning k0 alone would make it another one.
    if (resonance.k0 < 0) {
        resonance.k0 = -resonance.k0;
        resonance.k1 = -resonance.k1;
        resonance.k2 = -resonance.k2;
    }
    return resonance;
}

// The pair given, which a labelled k's planets must be (when `labelled`).
PlanetPair given_pair(const GivenValues& given, const PlanetTable& planets, bool labelled,
                      const LabelledResonance& label) {
    const std::string rule = planet_pair_rule(planets);
    const auto pairs = given.planets("pair", ',', rule, "", planets);
    // One pair in ascending order; a list of several is refused even if the first is right.
    if (pairs.size() != 1 || pairs.front().first >= pairs.front().second) {
        refuse_given(given, "pair", rule);
    }
    const PlanetPair pair{pairs.front().first, pairs.front().second};
    // A label already fixes the planets, so a pair beside it can only repeat them. `label` is not
    // read when `labelled` is false, as it is then an empty value.
    if (labelled && (pair.first != label.p1 || pair.second != label.p2)) {
        refuse_given(given, "pair",
                     "the planets that " + given.name("k") + " '" + given.text("k") + "' names, " +
                         std::to_string(label.p1) + "," + std::to_string(label.p2) + " (" +
                         std::string(planets.planet(label.p1).name) + " and " +
                         std::string(planets.planet(label.p2).name) + "), or none");
    }
    return pair;
}

// The resonance of pair and k (the pair may be left to a labelled k), which
// some body must be able to be in: a three-body one of a planet pair and
// K0,K1,K2 or its label, or a two-body one of one planet and K0,K1 or A:B.
OneResonance one_resonance(const GivenValues& given, const PlanetTable& planets) {
    require(given, "k");
    const bool labelled = labelled_k(given);
    // Two-body labels leave here, so below this point a labelled k is a three-body one.
    if (labelled && two_body_k(given)) {
        return labelled_two_body(given, planets);
    }
    if (!labelled && !given.has("pair")) {
        throw ParameterConflict(given.name("pair") + " is required, or a " + given.name("k") +
                                " that names the planets, such as 4J-2S-1");
    }
    // A label has no coefficient list, so this stays empty for it. The size test below is then
    // false and the label goes on to the three-body branch.
    const GivenCoefficients coefficients =
        labelled ? GivenCoefficients{} : given.coefficients("k", rule::coefficients);
    if (coefficients.k.size() == 2) {
        return one_two_body(given, planets, coefficients);
    }
    const LabelledResonance label =
        labelled ? labelled_resonance(given, planets) : LabelledResonance{};
    // Without a pair the planets come from the label; the check above has already refused a call
    // that has neither.
    const PlanetPair pair = given.has("pair") ? given_pair(given, planets, labelled, label)
                                              : PlanetPair{label.p1, label.p2};
    const auto [k0, k1, k2] =
        labelled ? std::array{label.k0, label.k1, label.k2}
                 : std::array{coefficients.k[0], coefficients.k[1], coefficients.k[2]};
    // Checked before the casts to 32 bits, for a label as well as for K0,K1,K2.
    if (!coefficients_in_bounds(k0, k1, k2)) {
        refuse_given(given, "k", rule::coefficients);
    }
    OneResonance resonance{pair, static_cast<std::int32_t>(k0), static_cast<std::int32_t>(k1),
                           static_cast<std::int32_t>(k2), 0.0, semi_major_axis_of(given)};
    // Uses the stored resonance, with its coefficients already narrowed, and fills in the location
    // left at 0.0 above. An empty result means no location exists, and is refused as a fault of k.
    const auto location = nominal_location(planets, resonance.pair, resonance.k0, resonance.k1,
                                           resonance.k2);
    if (!location) {
        refuse_given(given, "k", rule::located);
    }
    resonance.location = *location;
    return resonance;
}

// The name and the quoted text go to grid_axis as well, so that its own refusals can point at the
// right option.
GridAxis axis_of(const GivenValues& given, std::string_view keyword) {
    require(given, keyword);
    return grid_axis(given.name(keyword), given.quoted(keyword), given.axis(keyword, rule::grid),
                     rule::grid);
}

// The axes of a map; the eccentricities lie in [0, 1) and the inclinations
// in [0, 180] from the first point to the last.
void map_axes(const GivenValues& given, MapSettings& settings) {
    settings.e = axis_of(given, "e");
    // The two ends are enough to judge the axis. last() is used rather than stop, so the test is
    // on the last point and not on the limit as written.
    if (!(settings.e.start >= 0.0 && settings.e.last() < 1.0)) {
        refuse_given(given, "e", rule::eccentricity_grid);
    }
    settings.inc = axis_of(given, "inc");
    if (!(settings.inc.start >= 0.0 && settings.inc.last() <= inclination_limit)) {
        refuse_given(given, "inc", rule::inclination_grid);
    }
    settings.argper = axis_of(given, "argper");
    // Multiplied as doubles, because the product of three large counts could overflow an integer
    // and slip under the limit. Later code may then multiply the counts as they are.
    const double points = static_cast<double>(settings.e.count) *
                          static_cast<double>(settings.inc.count) *
                          static_cast<double>(settings.argper.count);
    if (points > static_cast<double>(grid_point_limit)) {
        refuse(given.name("e") + ", " + given.name("inc") + ", " + given.name("argper"),
               given.quoted("e") + " " + given.quoted("inc") + " " + given.quoted("argper"),
               rule::grid_size);
    }
}

// A map is of one resonance (k with one pair) or of a survey's.
void map_resonances(const GivenValues& given, const PlanetTable& planets,
                    MapSettings& settings) {
    const auto name = [&given](std::string_view keyword) { return given.name(keyword); };
    if (given.has("k")) {
        // A two-body k takes one planet as its pair, which one_resonance reads.
        const bool two_body = two_body_k(given);
        // k needs a planet from the pair or from its own label, and excludes a range. The count of
        // pairs is checked for a three-body k only: a two-body k takes a single planet there,
        // which would not read as P1,P2.
        if ((!given.has("pair") && !labelled_k(given)) || given.has("planets") ||
            (given.has("pair") && !two_body &&
             given.planets("pair", ',', planet_pair_rule(planets), "", planets).size() != 1)) {
            throw ParameterConflict(name("k") + " maps one resonance: give one " + name("pair") +
                                    " and no " + name("planets"));
        }
        // Survey options beside k are refused rather than ignored, so that nobody takes a map of
        // one resonance for a map of a survey.
        if (given.has("max_p") || given.has("max_q") || given.has("a_range")) {
            throw ParameterConflict(name("k") + " maps one resonance: " + name("max_p") + ", " +
                                    name("max_q") + " and " + name("a_range") +
                                    " are for the map of a survey");
        }
        settings.resonance = one_resonance(given, planets);
        return;
    }
    if (given.has("a")) {
        throw ParameterConflict(name("a") + " goes with " + name("k") +
                                ": the map of a survey has each resonance at its location");
    }
    // The three are tested together, ahead of the separate checks in searched_resonances, so that
    // the message can offer both forms of a map.
    if (!given.has("max_p") || !given.has("max_q") || !given.has("a_range")) {
        throw ParameterConflict(name("k") + " with " + name("pair") + " (one resonance), or " +
                                name("max_p") + ", " + name("max_q") + " and " + name("a_range") +
                                " (the resonances of a survey) is required");
    }
    // Reached only without k, so exactly one of resonance and survey is set. The run's description
    // and map_settings dereference the survey on the strength of that.
    settings.survey = searched_resonances(given, planets, true);
}

// The shortest run: 10 windows of the 20-year filter, judged apart.
constexpr double least_years = 200.0;

PlanetModel planet_model_of(const GivenValues& given) {
    if (!given.has("planet_model")) {
        return PlanetModel::circular;
    }
    const auto model = planet_model_named(given.word("planet_model", rule::planet_model));
    if (!model) {
        refuse_given(given, "planet_model", rule::planet_model);
    }
    return *model;
}

// The centre forecast asked for.
bool forecast_of(const GivenValues& given) {
    return flag_or_false(given, "forecast");
}

// The fixed circles take any system; the interacting pair is integrated
// about one solar mass, and the solar-system model is the Sun's eight
// planets from their ephemeris, so it takes the Solar System's table alone.
void check_model_fits(const GivenValues& given, const PlanetTable& planets, PlanetModel model) {
    // The central mass is compared exactly, so a mass merely near 1 does not pass. The table is
    // compared by a hash of its content, so a system is judged by its numbers and not by how it
    // was chosen.
    const bool fits =
        model == PlanetModel::circular ||
        (model == PlanetModel::circular_interacting && planets.central_mass() == 1.0) ||
        (model == PlanetModel::solar_system &&
         content_fnv1a(planets) == content_fnv1a(PlanetTable()));
    if (!fits) {
        refuse_given(given, "planet_model", rule::planet_model_of_system);
    }
}

// The run's length and step as given: at least 10 windows of the filter
// (200 tau years), and a step of at most 1/20 of the shortest period of the
// bodies (and 0.1 years with the solar-system model). The default step is
// 0.05 tau; the default years are chosen for each resonance
// (plan_verification), at most default_run_steps of the step.
void run_of(const GivenValues& given, NbodyOptions& options, double shortest_period) {
    const double scale = options.time_scale;
    // Turns the default step into years before anything reads it; a given step replaces it further
    // down and is not scaled. options.model and options.time_scale must be set before this call.
    options.step *= scale;
    if (given.has("years")) {
        options.years = given.real("years", rule::years);
        // With a scale of 0.1 the shortest run is 20 years instead of 200. The message names the
        // scaled limit when the scale is not 1.
        if (!(*options.years >= least_years * scale)) {
            refuse_given(given, "years", scale == 1.0 ? std::string(rule::years)
                                                      : rule::scaled_years(least_years * scale));
        }
    }
    // For a shortest period of 1 year the limit is 0.05 years. The solar-system model has a cap of
    // its own, and the smaller of the two holds.
    const double step_limit =
        options.model == PlanetModel::solar_system
            ? std::min(solar_system_max_step_years, shortest_period / 20.0)
            : shortest_period / 20.0;
    // Captures by reference, so each call sees the step as it is then, first a given one or else
    // the default. Without years the length is default_run_steps steps, and the quotient is that
    // number whatever the step.
    const auto steps_fit = [&options] {
        return options.years.value_or(default_run_steps * options.step) / options.step <=
               static_cast<double>(max_run_steps);
    };
    if (given.has("step")) {
        options.step = given.real("step", rule::step);
        options.step_given = true;
        // A step can be too long for the orbits or too short for the number of steps; either way
        // the refusal names step, even when a long run is part of the cause.
        if (!(options.step > 0.0 && options.step <= step_limit && steps_fit())) {
            refuse_given(given, "step", rule::step_within(shortest_period));
        }
        return;
    }
    // The default step, 0.05 tau, is within every limit (run_time_scale keeps
    // it at most 1/20 of the shortest period, and 0.05 years with the
    // solar-system model); only a run given as too long for it can take too
    // many steps.
    if (!steps_fit()) {
        refuse_given(given, "years", rule::years_of_step(options.step));
    }
}

// The options of a verification; the a span is bounded by the resonance's
// location, and given only to verify.
NbodyOptions nbody_options_of(const GivenValues& given, const PlanetTable& planets,
                              std::span<const PlanetPair> pairs, double a_least,
                              std::optional<double> location) {
    NbodyOptions options;
    const double shortest = shortest_period_years(planets, pairs, a_least);
    // Read only where a location bounds it. A survey passes none, so its options keep a_span as it
    // was, and each resonance gets its own.
    if (location && given.has("a_span")) {
        const double span = given.real("a_span", rule::a_span);
        if (!(span > 0.0 && span < *location)) {
            refuse_given(given, "a_span", rule::a_span);
        }
        options.a_span = span;
    }
    options.a_points = static_cast<std::int32_t>(
        whole_or(given, "a_points", options.a_points, 1, max_a_points, rule::a_points));
    // The count has to be odd, so 20 is refused where 21 passes.
    if (options.a_points % 2 == 0) {
        refuse_given(given, "a_points", rule::a_points);
    }
    options.sigma_points = static_cast<std::int32_t>(whole_or(
        given, "sigma_points", options.sigma_points, 1, max_sigma_points, rule::sigma_points));
    // Checked here, before any particle exists, so that a grid too large for the machine is
    // refused at once. The factors are widened first so that their product is formed in 64 bits.
    check_grid_memory(static_cast<std::uint64_t>(options.a_points) *
                          static_cast<std::uint64_t>(options.sigma_points),
                      physical_memory_bytes(),
                      given.name("a_points") + " " + std::to_string(options.a_points) + " and " +
                          given.name("sigma_points") + " " +
                          std::to_string(options.sigma_points));
    options.model = planet_model_of(given);
    check_model_fits(given, planets, options.model);
    // The scale depends on the model and the shortest period, and run_of reads both it and the
    // model, so these last steps must keep their order.
    options.time_scale = run_time_scale(shortest, options.model);
    run_of(given, options, shortest);
    return options;
}

// A survey verifies its rows with verify, whose options come with it.
std::optional<NbodyOptions> survey_verification(const GivenValues& given,
                                                const PlanetTable& planets,
                                                const SearchChoice& search) {
    if (flag_or_false(given, "verify")) {
        // The lower end of the interval stands for the smallest orbit of the survey: one shortest
        // period, and so one step, serves all its rows. There is no single location, hence
        // nullopt.
        return nbody_options_of(given, planets, search.bounds.pairs, search.bounds.a_min,
                                std::nullopt);
    }
    for (const std::string_view keyword :
         {"a_points", "sigma_points", "years", "step", "planet_model"}) {
        // Without verify these options would have no effect, so they are refused rather than
        // dropped in silence.
        if (given.has(keyword)) {
            throw ParameterConflict(given.name(keyword) + " goes with " + given.name("verify") +
                                    ": it sets how the rows are verified");
        }
    }
    return std::nullopt;
}

// bodies --verify integrates every body with the Sun's eight planets, and
// so does a window on the mean a; the run's length and step come with
// --verify, the step with either.
void check_integrated_planets(const GivenValues& given, const PlanetTable& planets,
                              std::string_view keyword) {
    // Compares content, as check_model_fits does. The keyword is the option that asked for the
    // integration, so the message blames verify or window_on as it applies.
    if (content_fnv1a(planets) != content_fnv1a(PlanetTable())) {
        throw ParameterConflict(given.name(keyword) + " integrates the bodies among the Sun's "
                                "eight planets: not with the planetary system " +
                                planets.system().name);
    }
}

WindowOn window_on_of(const GivenValues& given, bool verify) {
    if (!given.has("window_on")) {
        // The default follows verify: mean a with it, osculating without it. That is why
        // bodies_settings settles verify first.
        return verify ? WindowOn::mean : WindowOn::osculating;
    }
    const std::string word = given.word("window_on", rule::window_on);
    if (word != "mean" && word != "osculating") {
        refuse_given(given, "window_on", rule::window_on);
    }
    return word == "mean" ? WindowOn::mean : WindowOn::osculating;
}

std::optional<BodyIntegration> body_integration_of(const GivenValues& given,
                                                   const PlanetTable& planets) {
    if (!flag_or_false(given, "verify")) {
        // Presence counts here, not the value: even a years equal to the default is refused
        // without verify.
        for (const std::string_view keyword : {"years", "step"}) {
            if (given.has(keyword)) {
                throw ParameterConflict(given.name(keyword) + " goes with " +
                                        given.name("verify") + ": it sets how the bodies are "
                                        "integrated");
            }
        }
        return std::nullopt;
    }
    check_integrated_planets(given, planets, "verify");
    BodyIntegration run;
    if (given.has("years")) {
        run.years = given.real("years", rule::years);
        // These limits are not scaled by a time scale as in run_of, since the bodies move among
        // the Sun's planets and no other system is let through above.
        if (!(run.years >= least_years)) {
            refuse_given(given, "years", rule::years);
        }
    }
    if (given.has("step")) {
        run.step = given.real("step", rule::body_step);
        if (!(run.step > 0.0 && run.step <= solar_system_max_step_years)) {
            refuse_given(given, "step", rule::body_step);
        }
    }
    // Each value can be within its own limit while their quotient is not. The refusal names step
    // when it was given, otherwise years; BodyIntegration's defaults fill in what is absent.
    if (!(run.years / run.step <= static_cast<double>(max_run_steps))) {
        refuse_given(given, given.has("step") ? "step" : "years", rule::body_steps);
    }
    return run;
}

// The kind columns of the rows of one resonance: a two-body one has them,
// and so does a three-body one with kind two-body or all; a two-body one
// with kind three-body is refused.
bool one_resonance_kinds(const GivenValues& given, const OneResonance& resonance) {
    const ResonanceKind kind = kind_of(given);
    const bool two_body = resonance.k2 == 0;
    // Refuses an explicit three-body only. kind_of returns the same value when kind is absent, and
    // a two-body k must work without it, so has() makes the difference.
    if (two_body && kind == ResonanceKind::three_body && given.has("kind")) {
        throw ParameterConflict(given.name("k") + " " + given.quoted("k") +
                                " is a two-body resonance: not with " + given.name("kind") +
                                " three-body");
    }
    if (!two_body && kind == ResonanceKind::two_body) {
        throw ParameterConflict(given.name("k") + " " + given.quoted("k") +
                                " is a three-body resonance: not with " + given.name("kind") +
                                " two-body");
    }
    return two_body || kind != ResonanceKind::three_body;
}

}  // namespace

std::vector<Resonance> searched(const SearchChoice& search, const PlanetTable& planets,
                                const std::function<void()>& poll) {
    std::vector<Resonance> found;
    // The three-body resonances come first and the two-body ones are appended, so with kind all
    // the search order has the two groups one after the other. poll goes to the three-body search
    // alone.
    if (search.kind != ResonanceKind::two_body) {
        found = search_resonances(search.bounds, planets, std::nullopt, poll).resonances;
    }
    if (search.kind != ResonanceKind::three_body) {
        const std::vector<Resonance> two_body =
            search_two_body(two_body_bounds(search.bounds), planets).resonances;
        found.insert(found.end(), two_body.begin(), two_body.end());
    }
    return found;
}

SurveySettings survey_settings(const GivenValues& given, const PlanetTable& planets) {
    SurveySettings settings;
    // Comes first because survey_verification needs its pairs and interval, and the kind columns
    // its kind.
    settings.search = searched_resonances(given, planets, true);
    settings.orbit = orbit_of(given);
    settings.computation = computation_of(given);
    settings.rows.top = top_of(given);
    // sort depends on whether top was given, so top is read before it.
    settings.rows.sort = sort_of(given, settings.rows.top.has_value());
    settings.rows.rho = flag_or_false(given, "rho");
    settings.rows.forecast = forecast_of(given);
    settings.rows.kinds = settings.search.kind != ResonanceKind::three_body;
    settings.verify = survey_verification(given, planets, settings.search);
    return settings;
}

StrengthSettings strength_settings(const GivenValues& given, const PlanetTable& planets) {
    StrengthSettings settings{};
    // There is one resonance and so nothing to rank: sort and top are not read here and keep their
    // defaults.
    settings.resonance = one_resonance(given, planets);
    settings.orbit = orbit_of(given);
    settings.computation = computation_of(given);
    settings.rows.rho = flag_or_false(given, "rho");
    settings.rows.forecast = forecast_of(given);
    settings.rows.kinds = one_resonance_kinds(given, settings.resonance);
    return settings;
}

BodiesSettings bodies_settings(const GivenValues& given, const PlanetTable& planets) {
    BodiesSettings settings;
    require(given, "catalogue");
    settings.catalogue = given.text("catalogue");
    require(given, "window");
    settings.window = given.real("window", rule::window);
    // A half-open test is enough: the window needs to be above 0 and has no upper limit here.
    if (!(settings.window > 0.0)) {
        refuse_given(given, "window", rule::window);
    }
    // false leaves the interval of a out, since the bodies' window takes its place.
    settings.search = searched_resonances(given, planets, false);
    settings.computation = computation_of(given);
    settings.rows.top = top_of(given);
    settings.rows.rho = flag_or_false(given, "rho");
    settings.rows.kinds = settings.search.kind != ResonanceKind::three_body;
    // Neighbours need both kinds of row side by side, so only kind all turns them on; two-body
    // alone has the kind columns but no neighbours.
    settings.rows.neighbours = settings.search.kind == ResonanceKind::all;
    settings.verify = body_integration_of(given, planets);
    settings.window_on = window_on_of(given, settings.verify.has_value());
    // With verify the planets were already checked in body_integration_of; this catches a window
    // on the mean a without it, which integrates the bodies too.
    if (settings.window_on == WindowOn::mean && !settings.verify) {
        check_integrated_planets(given, planets, "window_on");
    }
    // Presence alone sets it. The angles come out of the integrations, so without verify there
    // would be nothing to write.
    settings.angles = given.has("angles");
    if (settings.angles && !settings.verify) {
        throw ParameterConflict(given.name("angles") + " goes with " + given.name("verify") +
                                ": the angles are those of the bodies' integrations");
    }
    return settings;
}

MapSettings map_settings(const GivenValues& given, const PlanetTable& planets) {
    MapSettings settings;
    // The axes come before the resonances, so a bad grid is reported first. They take the place of
    // orbit_of, which the other runs on one orbit use.
    map_axes(given, settings);
    map_resonances(given, planets, settings);
    settings.computation = computation_of(given);
    settings.rows.rho = flag_or_false(given, "rho");
    // For one resonance the kind option is also checked against k here; a survey's kind was read
    // with its search.
    settings.rows.kinds = settings.resonance
                              ? one_resonance_kinds(given, *settings.resonance)
                              : settings.survey->kind != ResonanceKind::three_body;
    return settings;
}

VerifySettings verify_settings(const GivenValues& given, const PlanetTable& planets) {
    VerifySettings settings{};
    settings.resonance = one_resonance(given, planets);
    settings.orbit = orbit_of(given);
    // A local copy, because the span below points at it and views a single pair. The location is
    // passed twice: as the smallest a, for the shortest period, and as the bound on a_span.
    const PlanetPair pair = settings.resonance.pair;
    settings.nbody = nbody_options_of(given, planets, std::span<const PlanetPair>(&pair, 1),
                                      settings.resonance.location, settings.resonance.location);
    settings.computation = computation_of(given);
    return settings;
}

SearchChoice search_settings(const GivenValues& given, const PlanetTable& planets) {
    // The same limits, pairs and interval as a survey, without an orbit or a grid, for a search
    // that computes no strengths.
    return searched_resonances(given, planets, true);
}

std::size_t rows_given(std::size_t found, const RowChoice& rows) {
    // With top 10, 30 resonances found give 10 rows and 4 give 4. The cast is sound because top_of
    // accepts no value below 1.
    return rows.top ? std::min(found, static_cast<std::size_t>(*rows.top)) : found;
}

}  // namespace tbres::frontend
