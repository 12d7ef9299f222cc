// The cases of other planetary systems, written as csv files into the
// folder given (default: the current one) with a summary on standard
// output:
//   laplace.csv          (1, -3, 2) with Europa and Ganymede against Io's a,
//                        and its strength at Io's orbit
//   galilean_atlas.csv   every resonance between Io and Callisto
//   trappist_chain.csv   the three-body relations of consecutive planets of
//                        TRAPPIST-1 against the planets' published periods
//   distant_planet.csv   the strongest resonances of detached trans-Neptunian
//                        orbits with Neptune and a distant planet
// Usage: systems_study [FOLDER]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "core/strength_assessment.hpp"
#include "core/strength_engine.hpp"
#include "systems/added_companion.hpp"
#include "systems/builtin_systems.hpp"
#include "systems/mass_units.hpp"

namespace tbres {
namespace {

std::string number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// A csv file of the study; a folder that cannot take it ends the run.
std::ofstream open_csv(const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        throw std::runtime_error("cannot write '" + path + "'");
    }
    return out;
}

struct Row {
    Resonance resonance;
    Orbit orbit;
    Strength strength;
    bool reliable;
};

// The strengths of every resonance, each at its own orbit, in order.
std::vector<Row> strengths(const PlanetTable& planets, const std::vector<Resonance>& found,
                           Orbit (*orbit_at)(double a)) {
    std::vector<Row> rows;
    StrengthEngine engine;
    const auto input = [&](std::size_t j) {
        return StrengthInput{found[j], found[j].location, orbit_at(found[j].location)};
    };
    engine.compute(planets, found.size(), input, [&](std::size_t, const StrengthInput& in, const Strength& s) {
        rows.push_back(Row{in.resonance, in.orbit, s,
                           assess_strength(planets, in, s, StrengthGrid{}).reliable});
    });
    return rows;
}

void write_rows(const std::string& path, const std::vector<Row>& rows) {
    std::ofstream out = open_csv(path);
    out << "a,k0,k1,p1,k2,p2,p,q,e,inc,argper,drho,reliable\n";
    for (const Row& row : rows) {
        const Resonance& r = row.resonance;
        out << number(r.location) << ',' << r.k0 << ',' << r.k1 << ',' << r.p1 << ',' << r.k2 << ','
            << r.p2 << ',' << coefficient_sum(r) << ',' << order(r) << ',' << number(row.orbit.e)
            << ',' << number(row.orbit.inc) << ',' << number(row.orbit.argper) << ','
            << number(row.strength.drho) << ',' << (row.reliable ? "true" : "false") << '\n';
    }
}

// Io's mean elements referred to its Laplace plane (JPL Solar System
// Dynamics, Planetary Satellite Mean Elements, epoch 1997 Jan 16.00 TT):
// e 0.0041, i 0.036 deg, argument of pericentre 84.129 deg.
constexpr Orbit io_orbit{0.0041, 0.036, 84.129};

Orbit io_like(double) { return io_orbit; }

void laplace(const std::string& folder) {
    const PlanetTable jupiter(*builtin_system("jupiter"));
    const Resonance r{2, 3, 1, -3, 2, *nominal_location(jupiter, {2, 3}, 1, -3, 2)};
    const double io_a = jupiter.planet(1).a;
    const Strength at_location = compute_strength(jupiter, StrengthInput{r, r.location, io_orbit});
    const Strength at_io = compute_strength(jupiter, StrengthInput{r, io_a, io_orbit});
    std::ofstream out = open_csv(folder + "/laplace.csv");
    out << "location,io_a,relative_offset,drho_at_location,drho_at_io_a\n"
        << number(r.location) << ',' << number(io_a) << ',' << number(r.location / io_a - 1.0)
        << ',' << number(at_location.drho) << ',' << number(at_io.drho) << '\n';
    std::printf(
        "Laplace (1, -3, 2) with Europa and Ganymede: location %.7f au, Io's a %.7f au "
        "(%+.2e); drho at Io's orbit %.4g at the location, %.4g at Io's a\n",
        r.location, io_a, r.location / io_a - 1.0, at_location.drho, at_io.drho);
}

void galilean_atlas(const std::string& folder) {
    const PlanetTable jupiter(*builtin_system("jupiter"));
    const SearchResult found =
        search_resonances({10.0, 3.0, pairs_in_range(1, 4, jupiter), 0.0025, 0.013}, jupiter);
    const std::vector<Row> rows = strengths(jupiter, found.resonances, io_like);
    write_rows(folder + "/galilean_atlas.csv", rows);
    std::printf("Galilean atlas: %zu resonances, max p 10, max q 3, 0.0025-0.013 au\n",
                rows.size());
}

// The published periods of TRAPPIST-1's planets and their uncertainties
// (days): b to g from M. Gillon et al., Nature 542 (2017) 456, Table 1; h's
// period 18.767 from R. Luger et al., Nature Astronomy 1 (2017) 0129, taken
// here to half its last digit, 0.0005, a bound tighter than its error.
constexpr double trappist_sigma[] = {0.00000060, 0.0000017, 0.000063, 0.000011,
                                     0.000015,   0.00012,   0.0005};

// The relations p/P1 - (p + q)/P2 + q/P3 = 0 of consecutive planets
// (Luger et al. 2017): (p, q) = (2, 3), (1, 2), (2, 3), (1, 2), (1, 1).
constexpr int chain[5][2] = {{2, 3}, {1, 2}, {2, 3}, {1, 2}, {1, 1}};

void trappist_chain(const std::string& folder) {
    const PlanetTable trappist(*builtin_system("trappist-1"));
    const double root_mass = std::sqrt(trappist.central_mass());
    std::ofstream out = open_csv(folder + "/trappist_chain.csv");
    out << "planets,k0,k1,k2,location,planet_a_massless,location_offset,n_offset,n_precision,"
           "offset_over_precision\n";
    std::printf(
        "TRAPPIST-1 chain (the inner planet of each three at the relation of the outer "
        "two):\n");
    for (std::int32_t j = 1; j <= 5; ++j) {
        const int p = chain[j - 1][0];
        const int q = chain[j - 1][1];
        const Planet& inner = trappist.planet(j);
        const double location = *nominal_location(trappist, {j + 1, j + 2}, p, -(p + q), q);
        // The inner planet's mean motion, and where a massless body has it.
        const double n = inner.mean_motion;
        const double massless_a = std::pow(n / root_mass, -2.0 / 3.0);
        const double relation_n = ((p + q) * trappist.planet(j + 1).mean_motion -
                                   q * trappist.planet(j + 2).mean_motion) /
                                  p;
        // The precision of the relation from the periods' uncertainties,
        // dn_i / n_i = dP_i / P_i, as a share of n.
        const double periods[3] = {
            two_pi / (gaussian_constant * n),
            two_pi / (gaussian_constant * trappist.planet(j + 1).mean_motion),
            two_pi / (gaussian_constant * trappist.planet(j + 2).mean_motion)};
        const double weights[3] = {static_cast<double>(p), static_cast<double>(p + q),
                                   static_cast<double>(q)};
        double variance = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double term = weights[k] * trappist_sigma[j - 1 + k] / (periods[k] * periods[k]);
            variance += term * term;
        }
        const double precision = std::sqrt(variance) / (p / periods[0]);
        const double offset = relation_n / n - 1.0;
        const std::string names = std::string(inner.name) +
                                  std::string(trappist.planet(j + 1).name) +
                                  std::string(trappist.planet(j + 2).name);
        out << names << ',' << p << ',' << -(p + q) << ',' << q << ',' << number(location) << ','
            << number(massless_a) << ',' << number(location / massless_a - 1.0) << ','
            << number(offset) << ',' << number(precision) << ',' << number(offset / precision)
            << '\n';
        std::printf(
            "  %s (%d, %d, %d): location %.8f au, %s's a %.8f au (%+.2e); n off by "
            "%+.2e, precision %.2e (%.2f of it)\n",
            names.c_str(), p, -(p + q), q, location, std::string(inner.name).c_str(), massless_a,
            location / massless_a - 1.0, offset, precision, offset / precision);
    }
}

// Detached orbits: perihelion 40 au, beyond Neptune's reach, so
// e = 1 - 40 / a (0.3 at 57 au, 0.6 at 100 au); inclination 15 deg and
// argument of perihelion 0, near which these orbits' arguments cluster
// (C. A. Trujillo and S. S. Sheppard, Nature 507 (2014) 471).
Orbit detached(double a) { return Orbit{1.0 - 40.0 / a, 15.0, 0.0}; }

void distant_planet(const std::string& folder) {
    // 5 Earth masses at 500 au, the planet of K. Batygin et al., Physics
    // Reports 805 (2019) 1 (about 5 Earth masses, a of 400 to 800 au).
    const PlanetTable planets(
        add_companion(solar_system(), "Planet Nine", 500.0, 5.0 / suns_per_earth));
    const SearchResult found = search_resonances({14.0, 8.0, {{8, 9}}, 57.2, 100.0}, planets);
    std::vector<Row> rows = strengths(planets, found.resonances, detached);
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        return x.reliable != y.reliable ? x.reliable : x.strength.drho > y.strength.drho;
    });
    write_rows(folder + "/distant_planet.csv", rows);
    std::printf(
        "Distant planet (500 au, 5 Earth masses) with Neptune, 57.2-100 au, max p 14, "
        "max q 8: %zu resonances; the strongest:\n",
        rows.size());
    for (std::size_t j = 0; j < rows.size() && j < 8; ++j) {
        const Resonance& r = rows[j].resonance;
        std::printf("  (%d, %d, %d) at %.3f au, e %.3f: drho %.3g%s\n", r.k0, r.k1, r.k2,
                    r.location, rows[j].orbit.e, rows[j].strength.drho,
                    rows[j].reliable ? "" : " (not reliable)");
    }
}

}  // namespace
}  // namespace tbres

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    try {
        tbres::laplace(folder);
        tbres::galilean_atlas(folder);
        tbres::trappist_chain(folder);
        tbres::distant_planet(folder);
    } catch (const std::exception& e) {
        std::cerr << "systems_study: " << e.what() << '\n';
        return 1;
    }
}
