/*
 * Judges how far a grid's verdict can be taken and words the advice that goes with it. judge_trust
 * applies its tests in a fixed order and returns the first that holds; trust_advice then expects
 * that value with the same facts, since it works out the same limits again to fill in its numbers.
 * Both take the shortest acceptable run from least_run.
 */
#include "dynamics/verdict_trust.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tbres {

namespace {

// A number as the advice prints it: three significant digits.
std::string short_number(double value) {
    // Three digits with an exponent fit easily in 32 characters; 432000 prints as 4.32e+05.
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// The least run (years) that spans three libration periods and 20 orbits.
double least_run(const TrustFacts& f) {
    // An unknown libration period counts as 0, leaving the orbits to decide. With an orbit of 5
    // years and a period of 1000, the larger of 100 and 3000 is taken.
    return std::max(least_orbits * f.orbit_period_years,
                    least_libration_periods * f.libration_period_years.value_or(0.0));
}

}  // namespace

std::string librators_at_edge(std::int64_t count) {
    return std::to_string(count) +
           (count == 1 ? " librating particle starts" : " librating particles start");
}

double run_floor(double a, std::int32_t k, double orbit_period_years, double run_years) {
    // The sign of k does not matter, but k must not be 0. Doubling run_years halves the floor.
    return (4.0 / 3.0) * (a / std::abs(static_cast<double>(k))) * (orbit_period_years / run_years);
}

std::string_view trust_name(Trust trust) {
    switch (trust) {
        case Trust::edge: return "edge";
        case Trust::below_floor: return "below_floor";
        case Trust::short_run: return "short";
        case Trust::eroding: return "eroding";
        case Trust::measured: break;
    }
    return "measured";
}

Trust judge_trust(const TrustFacts& f) {
    if (f.run_years < least_run(f)) {
        return Trust::short_run;
    }
    if (f.edge > 0) {
        return Trust::edge;
    }
    // Written as a negated comparison so that a width equal to the floor, or one that is not a
    // number, also counts as below it.
    if (f.librating > 0 && !(f.zone_width.value_or(0.0) > f.run_floor)) {
        return Trust::below_floor;
    }
    // With 10 particles librating over the first half, 5 over the whole run is below 0.6 x 10 and
    // counts as eroding. When both counts are 0 the test is false, and a grid without librators
    // ends as measured.
    if (static_cast<double>(f.librating) <
        least_kept_share * static_cast<double>(f.first_half_librating)) {
        return Trust::eroding;
    }
    return Trust::measured;
}

std::string trust_advice(Trust trust, const TrustFacts& f) {
    switch (trust) {
        case Trust::short_run: {
            // Picks the limit that set least_run's maximum, so that the reason given matches the
            // years advised; a tie is put down to the libration periods.
            const bool periods = f.libration_period_years &&
                                 least_libration_periods * *f.libration_period_years >=
                                     least_orbits * f.orbit_period_years;
            return "the run of " + short_number(f.run_years) + " years is shorter than " +
                   (periods ? "three libration periods (3 x " +
                                  short_number(*f.libration_period_years) + " years)"
                            : "20 orbits of the particle (20 x " +
                                  short_number(f.orbit_period_years) + " years)") +
                   ": give --years " + short_number(least_run(f)) + " or more";
        }
        case Trust::edge:
            return librators_at_edge(f.edge) +
                   " at the grid's first or last a: the zone may go on beyond it; give an "
                   "--a-span wider than " + short_number(f.a_span) + " au";
        // The floor goes as 1/years, so the advised run brings it to a quarter of the larger of
        // width and floor. For 1e5 years, a floor of 2e-4 and a width of 1e-4, that is 4e5 years.
        // Taking the larger also keeps a zero width out of the divisor.
        case Trust::below_floor:
            return "the zone of " + short_number(f.zone_width.value_or(0.0)) +
                   " au is no wider than the run's floor of " + short_number(f.run_floor) +
                   " au, which shrinks as 1/years: give --years " +
                   short_number(4.0 * f.run_years * f.run_floor /
                                std::max(f.zone_width.value_or(0.0), f.run_floor)) +
                   " or more to measure it";
        case Trust::eroding:
            return std::to_string(f.librating) + " of the " +
                   std::to_string(f.first_half_librating) +
                   " particles that librate over the run's first half librate over the whole "
                   "run: the zone is losing particles, and a longer run may find it narrower; "
                   "give --years " + short_number(2.0 * f.run_years) + " to see whether it holds";
        case Trust::measured: break;
    }
    return "";
}

}  // namespace tbres
