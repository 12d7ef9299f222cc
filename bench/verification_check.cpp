// The verdicts of tbres verify's defaults against longer, finer runs: a
// region's strongest resonances (as bench/verification_table finds them),
// each verified with the defaults that `tbres verify` chooses (the plan of
// frontend/verification_plan.hpp, widened once where librators reach the
// edge) on each planet model; every zone whose trust is `measured` or
// `eroding` is run again at twice the length and half the step (the same
// grid) and compared:
// its centre within the spread of the librating particles' centres (their
// circular standard deviation, at least 1 degree), its width within 30 %.
// With --planet and --ratios the resonances are those two-body ones (the
// literature's A:B, the body's mean motion to the planet's), whose centres
// are their islands': each of the first run's two largest islands must have
// an island of the check within the spread of its own particles' centres.
//
//   verification_check --output FILE.csv [--pair 5,6] [--a-range 2.1,3.3]
//       [--top 16] [--max-p 16] [--max-q 3] [--e 0.1] [--inc 5] [--argper 0]
//       [--planet 5 --ratios 3:1,5:2,2:1,3:2,1:1]
//       [--models circular,circular-interacting,solar-system]
//       [--a-points 81] [--sigma-points 8] [--threads 0]
//
// One csv line per resonance and model, with the wall time of each run and,
// last, the particles whose run's first half librates.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/constants.hpp"
#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "core/two_body_search.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/verification_plan.hpp"
#include "frontend/verification_run.hpp"

namespace tbres {
namespace {

// Turns the command line into a list of resonances, runs each on each planet model, and judges
// some of those runs by a second, finer one. options_of() fills the one Options that the later
// steps read, strongest() makes the list from it, and main() plans with defaults_for(), runs, and
// writes one csv line per pair of resonance and model. The agreement test takes one of two paths:
// centre_spread() over all the librating particles for a three-body resonance, islands_agree()
// island by island for a two-body one. A refused argument ends the process in usage(), so nothing
// after it handles a bad value.
struct Options {
    std::string output;
    PlanetPair pair{5, 6};
    double a_min = 2.1;
    double a_max = 3.3;
    // Applies only to the ranked search; a list given by --ratios is run whole and in the order
    // given, whatever this, the a range and the max values say.
    std::size_t top = 16;
    // 0 stands for no planet given; options_of() tests for it to pair this option with --ratios.
    std::int32_t planet = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> ratios;  // A:B
    double max_p = 16;
    double max_q = 3;
    Orbit orbit{0.1, 5.0, 0.0};
    std::vector<PlanetModel> models{PlanetModel::circular, PlanetModel::circular_interacting,
                                    PlanetModel::solar_system};
    std::int32_t a_points = 81;
    std::int32_t sigma_points = 8;
    unsigned threads = 0;
};

// Being noreturn, it lets callers dereference an optional straight after the check that calls it.
// The exit status is 2.
[[noreturn]] void usage(const std::string& why) {
    std::cerr << "verification_check: " << why << "\n";
    std::exit(2);
}

// The whole text has to be consumed, so "3x" is refused as well as "x" or an empty text.
// std::from_chars also takes no leading blank or plus sign and ignores the locale.
double number(const std::string& name, const std::string& text) {
    double value = 0.0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) {
        usage(name + ": '" + text + "' is not a number");
    }
    return value;
}

// Splits at the first comma only; in "1,2,3" the second part is "2,3", which number() then
// refuses.
std::pair<double, double> two(const std::string& name, const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        usage(name + ": two numbers separated by a comma");
    }
    return {number(name, text.substr(0, comma)), number(name, text.substr(comma + 1))};
}

Options options_of(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--output") {
            o.output = value;
        } else if (name == "--pair") {
            const auto [p1, p2] = two(name, value);
            o.pair = {static_cast<std::int32_t>(p1), static_cast<std::int32_t>(p2)};
        } else if (name == "--a-range") {
            std::tie(o.a_min, o.a_max) = two(name, value);
        } else if (name == "--top") {
            o.top = static_cast<std::size_t>(number(name, value));
        } else if (name == "--max-p") {
            o.max_p = number(name, value);
        } else if (name == "--max-q") {
            o.max_q = number(name, value);
        } else if (name == "--e") {
            o.orbit.e = number(name, value);
        } else if (name == "--inc") {
            o.orbit.inc = number(name, value);
        } else if (name == "--argper") {
            o.orbit.argper = number(name, value);
        } else if (name == "--planet") {
            o.planet = static_cast<std::int32_t>(number(name, value));
        } else if (name == "--ratios") {
            for (std::size_t at = 0; at <= value.size();) {
                // With no comma left, find() gives npos and the minimum turns it into the text's
                // length. For "3:1,5:2" the pieces are [0,3) and [4,7), then `at` becomes 8, past
                // the size of 7, and the loop ends. The loop runs at `at` == size too, so a
                // trailing comma yields an empty piece, which is refused as not A:B.
                const std::size_t end = std::min(value.find(',', at), value.size());
                const std::string ratio = value.substr(at, end - at);
                const std::size_t colon = ratio.find(':');
                if (colon == std::string::npos) {
                    usage("--ratios: '" + ratio + "' is not A:B");
                }
                o.ratios.emplace_back(
                    static_cast<std::int32_t>(number(name, ratio.substr(0, colon))),
                    static_cast<std::int32_t>(number(name, ratio.substr(colon + 1))));
                at = end + 1;
            }
        } else if (name == "--models") {
            // The list replaces the default three models instead of adding to them; --ratios,
            // whose default is empty, just appends.
            o.models.clear();
            for (std::size_t at = 0; at <= value.size();) {
                const std::size_t end = std::min(value.find(',', at), value.size());
                const auto model = planet_model_named(value.substr(at, end - at));
                if (!model) {
                    usage("--models: '" + value + "' is not a list of planet models");
                }
                o.models.push_back(*model);
                at = end + 1;
            }
        } else if (name == "--a-points") {
            o.a_points = static_cast<std::int32_t>(number(name, value));
        } else if (name == "--sigma-points") {
            o.sigma_points = static_cast<std::int32_t>(number(name, value));
        } else if (name == "--threads") {
            o.threads = static_cast<unsigned>(number(name, value));
        } else {
            usage("unknown option " + name);
        }
    }
    if (o.output.empty()) {
        usage("--output FILE.csv is required");
    }
    // Both sides are true when neither option is given and both false when both are; they differ,
    // and the run is refused, when only one of them is there.
    if (o.ratios.empty() != (o.planet == 0)) {
        usage("--planet and --ratios go together");
    }
    return o;
}

// The two-body resonances A:B with the planet: k0 = B, k1 = -A.
std::vector<Resonance> two_body_list(const PlanetTable& planets, const Options& o) {
    std::vector<Resonance> list;
    for (const auto& [a, b] : o.ratios) {
        // A ratio 3:1 with planet 5 asks for k0 = 1, k1 = -3. The location is optional, and the
        // test below must stay ahead of the dereference in push_back().
        const auto location = two_body_location(planets, o.planet, b, -a);
        if (!location) {
            usage("--ratios: no body has the mean motion of " + std::to_string(a) + ":" +
                  std::to_string(b));
        }
        // The second planet and k2 are both 0, the form in which a two-body resonance is held.
        list.push_back(Resonance{o.planet, 0, b, -a, 0, *location});
    }
    return list;
}

std::vector<Resonance> strongest(const PlanetTable& planets, const Options& o) {
    // Named resonances skip the search and the ranking altogether, so no strength is computed for
    // them.
    if (!o.ratios.empty()) {
        return two_body_list(planets, o);
    }
    const SearchResult found =
        search_resonances({o.max_p, o.max_q, {o.pair}, o.a_min, o.a_max}, planets);
    std::vector<std::pair<double, Resonance>> list;
    for (const Resonance& r : found.resonances) {
        // The strength is taken at the resonance's nominal location with the same orbit that the
        // verification will use, so the ranking belongs to the orbit being tested.
        list.emplace_back(compute_strength(planets, StrengthInput{r, r.location, o.orbit}).drho, r);
    }
    // Strongest first; the stable sort keeps equal strengths in the order of the search, so that
    // the cut at --top picks the same ones each time.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Resonance> top;
    for (std::size_t i = 0; i < std::min(o.top, list.size()); ++i) {
        top.push_back(list[i].second);
    }
    return top;
}

// The options verify takes when only the grid and model are given.
frontend::NbodyOptions defaults_for(const PlanetTable& planets, const Resonance& r,
                                    const Options& o, PlanetModel model) {
    frontend::NbodyOptions options;
    options.a_points = o.a_points;
    options.sigma_points = o.sigma_points;
    options.model = model;
    // A named local because the span below only points at it; it has to outlive the call to
    // shortest_period_years().
    const PlanetPair pair{r.p1, r.p2};
    options.time_scale = frontend::run_time_scale(
        frontend::shortest_period_years(planets, std::span<const PlanetPair>(&pair, 1),
                                        r.location),
        model);
    // The step follows the time scale, so it shrinks with it: a scale of 0.5 gives a step of
    // 0.025. The span and the run length are left as NbodyOptions has them.
    options.step = 0.05 * options.time_scale;
    return options;
}

// The circular standard deviation (degrees) of the librating particles'
// centres, at least 1 degree.
double centre_spread(const std::vector<VerificationRow>& rows) {
    // Sums unit vectors instead of angles, so that centres on both sides of 0 degrees do not
    // average to the opposite side. A librating row must have a centre, since it is read without a
    // test.
    double c = 0.0;
    double s = 0.0;
    double n = 0.0;
    for (const VerificationRow& row : rows) {
        if (row.librating) {
            c += std::cos(*row.centre * degree);
            s += std::sin(*row.centre * degree);
            n += 1.0;
        }
    }
    // The mean vector's length is 1 when all centres coincide and falls as they scatter. Rounding
    // could lift it just above 1, where the logarithm turns positive and the square root below
    // would be NaN; the minimum prevents that. With no librating row, 0/0 is NaN in IEEE
    // arithmetic, std::min keeps its first argument, and the result is the 1 degree floor.
    const double length = std::min(1.0, std::hypot(c, s) / n);
    // The deviation is sqrt(-2 ln length) in radians. Centres at 170 and 190 degrees have length
    // cos 10 deg = 0.985, which gives about 10.03 degrees. The floor keeps tightly packed centres
    // from demanding an almost exact match.
    return std::max(1.0, std::sqrt(-2.0 * std::log(length)) / degree);
}

// The shorter way round between two angles in degrees, from 0 to 180: 350 and 10 differ by 340, so
// the answer is 20. The fmod() lets it take angles from different ranges, such as -170 and 190,
// which come out as 0 apart.
double turn_between(double x, double y) {
    const double d = std::fmod(std::fabs(x - y), 360.0);
    return std::min(d, 360.0 - d);
}

// The librating particles whose centres lie nearer `island` than any other
// of the summary's island centres.
std::vector<VerificationRow> island_members(const std::vector<VerificationRow>& rows,
                                            const VerificationSummary& summary, double island) {
    std::vector<VerificationRow> members;
    for (const VerificationRow& row : rows) {
        if (!row.librating) {
            continue;
        }
        // Starting from `island` itself and replacing it only on a strictly smaller distance gives
        // ties to `island`; a particle exactly midway between two islands is therefore a member of
        // both.
        double nearest = island;
        for (const double other : summary.island_centres) {
            if (turn_between(*row.centre, other) < turn_between(*row.centre, nearest)) {
                nearest = other;
            }
        }
        // Exact comparison of doubles works here because `nearest` is a copy of one of the
        // centres, never a computed value.
        if (nearest == island) {
            members.push_back(row);
        }
    }
    return members;
}

// The circular mean (degrees) of the rows' centres.
double mean_centre(const std::vector<VerificationRow>& rows) {
    // Expects rows that all have centres, as island_members() returns them; it does not look at
    // `librating` itself. The sums need no division by the count, because atan2() depends only on
    // their direction.
    double c = 0.0;
    double s = 0.0;
    for (const VerificationRow& row : rows) {
        c += std::cos(*row.centre * degree);
        s += std::sin(*row.centre * degree);
    }
    // The result lies between -180 and 180 degrees, so compare it through turn_between() and not
    // by subtraction.
    return std::atan2(s, c) / degree;
}

// Whether each of the first run's two largest islands has an island of the
// check whose particles' mean centre lies within the spread of its own
// particles' centres about their mean, and the largest island's spread.
struct IslandCheck {
    bool agrees;
    // In degrees; main() writes it in the centre_spread column for two-body resonances.
    double spread;
};

IslandCheck islands_agree(const frontend::VerifiedResonance& first,
                          const frontend::VerifiedResonance& check) {
    const VerificationSummary& f = first.verdict.summary;
    const VerificationSummary& c = check.verdict.summary;
    // These values stand if the first run has no islands: agreement is then true, and main() still
    // asks for librating particles and a matching width.
    IslandCheck result{true, 1.0};
    for (std::size_t rank = 0; rank < 2; ++rank) {
        const std::optional<double> island = ranked_island_centre(f, rank);
        if (!island) {
            break;
        }
        // Membership is decided against all the islands of the same run, so each run's particles
        // are grouped by that run's own centres.
        const std::vector<VerificationRow> members = island_members(first.rows, f, *island);
        const double spread = centre_spread(members);
        if (rank == 0) {
            result.spread = spread;
        }
        bool found = false;
        // Any island of the check may match, whatever its rank: two islands of similar size can
        // swap places between the runs without counting as a disagreement.
        for (const double centre : c.island_centres) {
            const double mean = mean_centre(island_members(check.rows, c, centre));
            found = found || turn_between(mean, mean_centre(members)) <= spread;
        }
        // One unmatched island is enough to fail the whole check, even if the other one matches.
        result.agrees = result.agrees && found;
    }
    return result;
}

// std::to_chars() without a format writes the shortest text that reads back as the same double.
// That takes at most 24 characters, so the buffer suffices and the error code is not looked at.
std::string field(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A missing value becomes an empty text, which leaves its csv column blank but in place.
std::string field(const std::optional<double>& value) {
    return value ? field(*value) : std::string();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace tbres

int main(int argc, char** argv) {
    using namespace tbres;
    const Options o = options_of(argc, argv);
    const PlanetTable planets;
    // Opened before any integration, so that an unwritable path stops the program at once and not
    // after the first long run.
    std::ofstream out(o.output);
    if (!out) {
        usage("cannot write '" + o.output + "'");
    }
    // The columns are filled by three separate writes below, of 20, 6 and 6 fields in this order;
    // a new column has to go into the header and the matching write alike.
    out << "k0,k1,k2,location,model,years,step,a_span,a_points,widened,forecast_width,"
           "forecast_period,run_floor,librating,centre_sigma,centre_shift,width,edge,trust,"
           "seconds,check_centre,check_width,check_librating,centre_spread,agrees,"
           "check_seconds,islands,island_centre,second_island_centre,check_island_centre,"
           "check_second_island_centre,first_half_librating\n";
    // One object serves all the runs, first and check alike.
    frontend::LocalParticles particles;
    for (const Resonance& r : strongest(planets, o)) {
        for (const PlanetModel model : o.models) {
            const frontend::VerificationPlan plan =
                frontend::plan_verification(planets, r, o.orbit, defaults_for(planets, r, o, model));
            const auto start = std::chrono::steady_clock::now();
            const frontend::VerifiedResonance done =
                frontend::verify_resonance(particles, planets, plan, o.threads);
            const double seconds = seconds_since(start);
            const frontend::VerificationVerdict& v = done.verdict;
            // Taken from the plan that came back with the verdict, not from `plan`, because the
            // run may have widened its grid; the csv and the check below must describe the grid
            // actually used.
            const VerificationSettings& s = done.plan.settings;
            out << r.k0 << ',' << r.k1 << ',' << r.k2 << ',' << field(r.location) << ','
                << planet_model_name(model) << ',' << field(s.run.years) << ','
                << field(s.run.step_years) << ',' << field(s.a_span) << ',' << s.a_points << ','
                << (done.plan.widened ? 1 : 0) << ','
                << field(plan.forecast ? std::optional(plan.forecast->width) : std::nullopt)
                << ','
                << field(plan.forecast ? std::optional(plan.forecast->period) : std::nullopt)
                << ',' << field(v.run_floor) << ',' << v.summary.librating_particles << ','
                << field(v.summary.centre_sigma) << ','
                << field(v.summary.centre_a ? std::optional(*v.summary.centre_a - r.location)
                                            : std::nullopt)
                << ',' << field(v.summary.width) << ',' << v.edge << ','
                << trust_name(v.trust) << ',' << field(seconds);
            // Stay empty when no check is run, which leaves the two check-island columns blank.
            std::array<std::optional<double>, 2> check_islands;
            if ((v.trust == Trust::measured || v.trust == Trust::eroding) &&
                v.summary.librating_particles > 0) {
                frontend::NbodyOptions finer = defaults_for(planets, r, o, model);
                // Grid points and span are copied from the run as it was made, including any
                // widening, so that a difference between the runs comes from length and step and
                // not from the grid.
                finer.a_points = s.a_points;
                finer.a_span = s.a_span;
                // A first run of 1e5 years in steps of 0.05 is checked by 2e5 years in steps of
                // 0.025, four times as many steps per particle.
                finer.years = 2.0 * s.run.years;
                finer.step = 0.5 * s.run.step_years;
                finer.step_given = true;
                const frontend::VerificationPlan check =
                    frontend::plan_verification(planets, r, o.orbit, finer);
                const auto again = std::chrono::steady_clock::now();
                const frontend::VerifiedResonance fine =
                    frontend::verify_resonance(particles, planets, check, o.threads);
                const double check_seconds = seconds_since(again);
                const VerificationSummary& f = fine.verdict.summary;
                const bool two_body = is_two_body(r);
                // For a three-body resonance this is only a placeholder; its spread and centre
                // test come from the two expressions below.
                const IslandCheck islands =
                    two_body ? islands_agree(done, fine) : IslandCheck{true, 0.0};
                const double spread = two_body ? islands.spread : centre_spread(done.rows);
                const bool centred =
                    two_body ? islands.agrees
                             : turn_between(*f.centre_sigma, *v.summary.centre_sigma) <= spread;
                // The tolerance is relative to the first run's width: with 0.010 au there, the
                // check passes from about 0.007 to 0.013 au. Both the centre and the width have to
                // agree.
                const bool agrees = f.librating_particles > 0 && centred &&
                                    std::fabs(*f.width - *v.summary.width) <= 0.3 * *v.summary.width;
                out << ',' << field(f.centre_sigma) << ',' << field(f.width) << ','
                    << f.librating_particles << ',' << field(spread) << ',' << (agrees ? 1 : 0)
                    << ',' << field(check_seconds);
                check_islands = {ranked_island_centre(f, 0), ranked_island_centre(f, 1)};
            } else {
                // Six commas for the six columns of a skipped check, so that the fields after them
                // stay under their headings.
                out << ",,,,,,";
            }
            // Flushed at the end of each line, so the rows already finished are in the file if a
            // long run is stopped.
            out << ',' << v.summary.island_centres.size() << ','
                << field(ranked_island_centre(v.summary, 0)) << ','
                << field(ranked_island_centre(v.summary, 1)) << ',' << field(check_islands[0])
                << ',' << field(check_islands[1]) << ','
                << v.summary.first_half_librating_particles << '\n'
                << std::flush;
            std::cerr << r.k0 << ',' << r.k1 << ',' << r.k2 << ' ' << planet_model_name(model)
                      << ": " << trust_name(v.trust) << " in " << seconds << " s\n";
        }
    }
    return 0;
}
