// The verification table: for the strongest resonances of a region, the
// strength beside what the N-body integration measures of each one's
// librating zone (centre, mean a, width) and what the resonant term
// forecasts of it, for each planet model. One csv row per resonance and
// model:
//   build/release/bench/verification_table --output docs/studies/verification-main-belt.csv
//       [--pair 5,6] [--a-range 2.1,3.3] [--max-p 16] [--max-q 3] [--top 20]
//       [--e 0.1] [--inc 5] [--argper 0] [--models circular,solar-system]
//       [--years 1e5] [--step 0.05] [--calibration-years 500]
//       [--a-points 81] [--sigma-points 8]
//       [--span forecast|default|AU] [--halve-step yes] [--particles FILE.csv]
//       [--curves FILE.csv]
// --span forecast (the default) takes the larger of default_a_span() and the
// forecast width, so that a zone as wide as forecast and shifted by up to
// half its width stays on the grid. --halve-step yes integrates each grid
// again at half the step and counts the particles whose verdict changed.
// --particles writes every particle's row too (starting a and sigma, verdict,
// centre, amplitude, mean a), for maps of a zone; --curves each resonance's
// rho(sigma) samples beside the resonant term at the same sigma for both
// couplings.
// Every number of the csv is deterministic; the seconds each grid took go to
// standard error.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/constants.hpp"
#include "core/curve_extremes.hpp"
#include "core/errors.hpp"
#include "core/resonance_search.hpp"
#include "core/resonant_term.hpp"
#include "core/strength.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/verdict_trust.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres {
namespace {

struct Options {
    PlanetPair pair{5, 6};
    double a_min = 2.1;
    double a_max = 3.3;
    double max_p = 16.0;
    double max_q = 3.0;
    std::size_t top = 20;
    Orbit orbit{0.1, 5.0, 0.0};
    std::vector<PlanetModel> models{PlanetModel::circular, PlanetModel::solar_system};
    double years = 1e5;
    double step = 0.05;
    double calibration_years = default_calibration_years;
    std::int32_t a_points = 81;
    std::int32_t sigma_points = 8;
    std::string span = "forecast";
    bool halve_step = false;
    std::string output;
    std::string particles;
    std::string curves;
    std::string command;
};

[[noreturn]] void usage(const std::string& what) {
    std::fprintf(stderr, "verification_table: %s\n", what.c_str());
    std::exit(2);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        parts.push_back(part);
    }
    return parts;
}

double number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        usage(option + ": '" + text + "' is not a number");
    }
    return value;
}

std::pair<double, double> two_numbers(const std::string& option, const std::string& text) {
    const std::vector<std::string> parts = split(text);
    if (parts.size() != 2) {
        usage(option + ": '" + text + "' is not two numbers A,B");
    }
    return {number(option, parts[0]), number(option, parts[1])};
}

Options parse(int argc, char** argv) {
    Options o;
    o.command = "verification_table";
    for (int i = 1; i < argc; ++i) {
        o.command.append(" ").append(argv[i]);
    }
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            usage(name + " needs a value");
        }
        const std::string value = argv[i + 1];
        if (name == "--pair") {
            const auto [p1, p2] = two_numbers(name, value);
            o.pair = {static_cast<std::int32_t>(p1), static_cast<std::int32_t>(p2)};
        } else if (name == "--a-range") {
            std::tie(o.a_min, o.a_max) = two_numbers(name, value);
        } else if (name == "--max-p") {
            o.max_p = number(name, value);
        } else if (name == "--max-q") {
            o.max_q = number(name, value);
        } else if (name == "--top") {
            o.top = static_cast<std::size_t>(number(name, value));
        } else if (name == "--e") {
            o.orbit.e = number(name, value);
        } else if (name == "--inc") {
            o.orbit.inc = number(name, value);
        } else if (name == "--argper") {
            o.orbit.argper = number(name, value);
        } else if (name == "--models") {
            o.models.clear();
            for (const std::string& m : split(value)) {
                const auto model = planet_model_named(m);
                if (!model) {
                    usage(name + ": '" + m + "' is not circular, circular-interacting or solar-system");
                }
                o.models.push_back(*model);
            }
        } else if (name == "--years") {
            o.years = number(name, value);
        } else if (name == "--step") {
            o.step = number(name, value);
        } else if (name == "--calibration-years") {
            o.calibration_years = number(name, value);
        } else if (name == "--a-points") {
            o.a_points = static_cast<std::int32_t>(number(name, value));
        } else if (name == "--sigma-points") {
            o.sigma_points = static_cast<std::int32_t>(number(name, value));
        } else if (name == "--span") {
            o.span = value;
        } else if (name == "--halve-step") {
            o.halve_step = value == "yes";
        } else if (name == "--curves") {
            o.curves = value;
        } else if (name == "--particles") {
            o.particles = value;
        } else if (name == "--output") {
            o.output = value;
        } else {
            usage("unknown option " + name);
        }
    }
    if (o.output.empty()) {
        usage("--output FILE.csv is required");
    }
    return o;
}

struct Candidate {
    Resonance resonance;
    Strength strength;
};

std::vector<Candidate> strongest(const PlanetTable& planets, const Options& o) {
    const SearchResult found =
        search_resonances({o.max_p, o.max_q, {o.pair}, o.a_min, o.a_max}, planets);
    std::vector<Candidate> list;
    for (const Resonance& r : found.resonances) {
        list.push_back({r, compute_strength(planets, StrengthInput{r, r.location, o.orbit})});
    }
    std::stable_sort(list.begin(), list.end(), [](const Candidate& x, const Candidate& y) {
        return x.strength.drho > y.strength.drho;
    });
    list.resize(std::min(o.top, list.size()));
    return list;
}

PlanetCoupling coupling_of(PlanetModel model) {
    return model == PlanetModel::circular ? PlanetCoupling::fixed_circles
                                          : PlanetCoupling::interacting;
}

double grid_span(const Options& o, const PlanetTable& planets, const Resonance& r,
                 PlanetModel model, const LibrationForecast& forecast) {
    if (o.span == "default") {
        return default_a_span(planets, r, o.orbit, model);
    }
    if (o.span == "forecast") {
        return std::max(default_a_span(planets, r, o.orbit, model), forecast.width);
    }
    return number("--span", o.span);
}

// A number as the csv holds it: the shortest text that reads back the same,
// empty for a missing one.
std::string field(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string field(const std::optional<double>& value) {
    return value ? field(*value) : std::string();
}

// Opens an output file of the run, or leaves `file` closed when no path is given.
void open_output(std::ofstream& file, const std::string& path, const char* header) {
    if (path.empty()) {
        return;
    }
    file.open(path);
    if (!file) {
        usage("cannot write '" + path + "'");
    }
    file << header;
}

// The width that a run of `years` can tell from a slow circulation: a
// particle whose sigma turns more slowly than once in the run looks
// librating, and sigma' = k0 (3/2) n (a0 - a)/a turns once in the run for
// |a0 - a| = (2/3) (a / k0) (P / T), P the orbital period: twice that.
double run_floor(const Resonance& r, double years) {
    const double period_years = std::pow(r.location, 1.5) * two_pi / gaussian_constant / 365.25;
    return tbres::run_floor(r.location, r.k0, period_years, years);
}

void write_curves(std::ofstream& curves, const Candidate& c, const ResonantTerm& term) {
    const Resonance& r = c.resonance;
    for (std::size_t j = 0; curves.is_open() && j < c.strength.rho.size(); ++j) {
        const double sigma =
            360.0 * static_cast<double>(j) / static_cast<double>(c.strength.rho.size());
        curves << r.k0 << ',' << r.k1 << ',' << r.k2 << ',' << field(sigma) << ','
               << field(c.strength.rho[j]) << ','
               << field(resonant_term_value(term, PlanetCoupling::fixed_circles, sigma)) << ','
               << field(resonant_term_value(term, PlanetCoupling::interacting, sigma)) << '\n';
    }
}

void write_particles(std::ofstream& particles, const Resonance& r, PlanetModel model,
                     const std::vector<VerificationRow>& rows) {
    for (const VerificationRow& p : rows) {
        if (particles.is_open()) {
            particles << r.k0 << ',' << r.k1 << ',' << r.k2 << ',' << planet_model_name(model)
                      << ',' << field(p.a0) << ',' << field(p.sigma0) << ','
                      << (p.librating ? 1 : 0) << ',' << field(p.centre) << ','
                      << field(p.amplitude) << ',' << field(p.a_mean) << ','
                      << field(p.fraction) << '\n';
        }
    }
}

VerificationSettings settings_for(const Options& o, const PlanetTable& planets,
                                  const Resonance& r, PlanetModel model,
                                  const LibrationForecast& forecast) {
    VerificationSettings s;
    s.resonance = r;
    s.orbit = o.orbit;
    s.a_span = grid_span(o, planets, r, model, forecast);
    s.a_points = o.a_points;
    s.sigma_points = o.sigma_points;
    s.model = model;
    s.run.years = o.years;
    s.run.step_years = o.step;
    s.calibration_years = o.calibration_years;
    return s;
}

// The particles whose verdict changes when the grid is integrated again at
// half the step.
std::int64_t changed_at_half_step(ParticleIntegrator& integrator, const PlanetTable& planets,
                                  const VerificationSettings& s,
                                  const std::vector<VerificationRow>& rows) {
    VerificationSettings half = s;
    half.run.step_years = 0.5 * s.run.step_years;
    const std::vector<VerificationRow> fine =
        verify_particles(integrator, verification_grid(planets, half), half, 0, rows.size());
    std::int64_t changed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        changed += fine[i].librating != rows[i].librating ? 1 : 0;
    }
    return changed;
}

// The csv row of one resonance and model.
std::string table_row(const Candidate& c, PlanetModel model, const ResonantTerm& term,
                      const LibrationForecast& forecast, const VerificationSettings& s,
                      const VerificationGrid& grid, const std::vector<VerificationRow>& rows,
                      double years) {
    const Resonance& r = c.resonance;
    const CurveExtremes extremes = find_extremes(c.strength.rho);
    const VerificationSummary sum = summarise(rows);
    const bool at_edge = sum.a_min && (*sum.a_min <= grid.centre - 0.999999 * s.a_span ||
                                       *sum.a_max >= grid.centre + 0.999999 * s.a_span);
    std::ostringstream row;
    row << r.p1 << '-' << r.p2 << ',' << r.k0 << ',' << r.k1 << ',' << r.k2 << ','
        << coefficient_sum(r) << ',' << order(r) << ',' << field(r.location) << ','
        << field(c.strength.drho) << ',' << field(extremes.global_min->sigma) << ','
        << field(extremes.global_max->sigma) << ',' << planet_model_name(model) << ','
        << field(forecast.centre) << ',' << field(forecast.width) << ','
        << field(forecast.period) << ',' << field(term.body_gap) << ','
        << field(term.planet_gap) << ',' << field(s.a_span) << ',' << field(grid.centre) << ','
        << field(run_floor(r, years)) << ',' << sum.librating_particles << ','
        << field(sum.centre_sigma) << ',' << field(sum.centre_a) << ','
        << (sum.centre_a ? field(*sum.centre_a - r.location) : std::string()) << ','
        << field(sum.width) << ',' << field(sum.a_min) << ',' << field(sum.a_max) << ','
        << (at_edge ? "yes" : "no");
    return row.str();
}

int run(const Options& o) {
    const PlanetTable planets;
    ParticleIntegrator integrator;
    std::ofstream out(o.output);
    if (!out) {
        usage("cannot write '" + o.output + "'");
    }
    out << "# " << o.command << "\n";
    out << "# e " << field(o.orbit.e) << ", inc " << field(o.orbit.inc) << " deg, argper "
        << field(o.orbit.argper) << " deg; " << field(o.years) << " years in steps of "
        << field(o.step) << "; " << o.a_points << " starting a x " << o.sigma_points
        << " starting sigma; mean starting a over " << field(o.calibration_years)
        << " years\n";
    out << "pair,k0,k1,k2,p,q,location,drho,sigma_min,sigma_max,model,forecast_centre,"
           "forecast_width,forecast_period,body_gap,planet_gap,span,grid_centre,run_floor,"
           "librating,centre_sigma,centre_a,centre_shift,width,a_min,a_max,at_edge";
    out << (o.halve_step ? ",changed_at_half_step\n" : "\n");
    std::ofstream particles;
    open_output(particles, o.particles,
                "k0,k1,k2,model,a0,sigma0,librating,centre,amplitude,a_mean,fraction\n");
    std::ofstream curves;
    open_output(curves, o.curves, "k0,k1,k2,sigma,rho,term_fixed_circles,term_interacting\n");
    for (const Candidate& c : strongest(planets, o)) {
        const Resonance& r = c.resonance;
        const ResonantTerm term =
            compute_resonant_term(planets, StrengthInput{r, r.location, o.orbit});
        write_curves(curves, c, term);
        for (const PlanetModel model : o.models) {
            const auto start = std::chrono::steady_clock::now();
            const LibrationForecast forecast = forecast_libration(term, coupling_of(model));
            const VerificationSettings s = settings_for(o, planets, r, model, forecast);
            const VerificationGrid grid = verification_grid(planets, s);
            const std::size_t count =
                static_cast<std::size_t>(s.a_points) * static_cast<std::size_t>(s.sigma_points);
            const std::vector<VerificationRow> rows =
                verify_particles(integrator, grid, s, 0, count);
            write_particles(particles, r, model, rows);
            std::string row = table_row(c, model, term, forecast, s, grid, rows, o.years);
            if (o.halve_step) {
                row += ',' + std::to_string(changed_at_half_step(integrator, planets, s, rows));
            }
            out << row << '\n' << std::flush;
            std::fprintf(stderr, "%s: %.1f s\n", row.c_str(),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                             .count());
        }
    }
    return out ? 0 : 1;
}

}  // namespace
}  // namespace tbres

int main(int argc, char** argv) {
    const tbres::Options options = tbres::parse(argc, argv);
    try {
        return tbres::run(options);
    } catch (const tbres::InvalidInput& e) {
        tbres::usage(e.what());
    }
}
