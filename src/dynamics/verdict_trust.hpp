#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tbres {

// How far a verdict on a grid of particles can be taken, from the run and
// what it found. It holds for any critical angle whose coefficient of the
// particle's mean longitude is k (k0 of a three-body resonance, the body's
// coefficient of a two-body one).

// The run's floor (au): the full width of the band about exact resonance in
// which a circulating angle cannot complete a circuit in the run. A
// circulating angle moves at sigma' ~ -(3/2) k n da / a at a distance da
// from exact resonance, so it turns by less than a circuit over T within
// +-(2/3)(a/k)(P/T) of it (P the particle's orbital period): the band is
// (4/3)(a/|k|)(P/T) wide. A zone no wider than it may be that band.
// Example: a = 3.07983 au, k = 1, P = 5.405 years, T = 1e5 years -> 2.22e-4 au.
double run_floor(double a, std::int32_t k, double orbit_period_years, double run_years);

// What a verdict can be taken for.
enum class Trust {
    measured,     // the run is long enough and the zone lies inside the grid, wider than the floor
    edge,         // librating particles at the grid's first or last a: the zone may go on beyond
    below_floor,  // a zone no wider than the run's floor: its width is only an upper bound
    short_run,    // shorter than three libration periods or than 20 orbits of the particle
    eroding,      // fewer than 0.6 of the particles that librate over the run's first half
                  // librate over the whole run: the zone is losing them
};

// "measured", "edge", "below_floor", "short", "eroding".
std::string_view trust_name(Trust trust);

// The least libration periods, and orbits of the particle, that a run must
// span for its verdict to be measured.
inline constexpr double least_libration_periods = 3.0;
inline constexpr double least_orbits = 20.0;

// The least share of the particles librating over a run's first half that
// must librate over the whole run for its zone to be measured. Of 21 zones
// of the main belt and beyond Neptune checked at twice the run and half the
// step, the three that shrank kept 0.21, 0.47 and 0.56 of their first
// half's particles; of the 18 that held, 15 kept more than 0.6 and three
// 0.40 to 0.57, which the rule flags too: a warning too many rather than a
// zone too wide (docs/studies/verification-defaults.md).
inline constexpr double least_kept_share = 0.6;

// What a grid's verdict rests on.
struct TrustFacts {
    double run_years;
    double orbit_period_years;                     // the particle's, at the grid's centre
    std::optional<double> libration_period_years;  // forecast (or measured), when known
    double run_floor;                              // au
    std::int64_t librating = 0;                    // particles that librate
    std::optional<double> zone_width;              // au, when any librates
    std::int64_t edge = 0;                         // librating particles at the first or last a
    double a_span = 0.0;                           // au, the grid's half-width
    std::int64_t first_half_librating = 0;         // particles whose run's first half librates
};

// The trust of the facts, the first that applies of: short_run, edge,
// below_floor (a zone of any librating particle no wider than the floor),
// eroding (least_kept_share), measured. A grid where nothing librates is measured when the run is long
// enough: nothing librates in it.
Trust judge_trust(const TrustFacts& facts);

// "1 librating particle starts", "3 librating particles start".
std::string librators_at_edge(std::int64_t count);

// One line saying what to change for a verdict that is not measured ("" for
// measured), naming the options of the command that ran it:
//   short_run: "the run of 1e+05 years is shorter than three libration periods
//               (3 x 4.2e+05 years): give --years 1.3e+06 or more"
std::string trust_advice(Trust trust, const TrustFacts& facts);

}  // namespace tbres
