#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tbres::frontend {

// What every front end allows for the parameters of a run, beyond the
// core's own bounds (core/parameter_bounds.hpp), and the words it uses to
// say so. A value outside them is refused with
//   "NAME: 'VALUE' is not allowed: RULE"
// where NAME is the option or keyword that carried it ("--e", "e").

// The largest max p: the enumeration visits pairs x N x (2N + 1)^2
// combinations, about 1.1e8 for all 28 planet pairs at N = 100 (seconds), and
// 1000 times that at 1000 (hours).
inline constexpr std::int64_t max_p_limit = 100;
inline constexpr std::int64_t max_q_limit = 3 * max_p_limit;
inline constexpr std::int64_t thread_limit = 4096;

// The most points a strength map may have: each costs a strength of every
// resonance mapped (tens of milliseconds), so a million points of one
// resonance are hours on one machine.
inline constexpr std::int64_t grid_point_limit = 1000000;

namespace rule {
inline constexpr std::string_view max_p = "a whole number from 1 to 100";
inline constexpr std::string_view max_q = "a whole number from 0 to 300";
inline constexpr std::string_view a_range = "MIN,MAX in au with 0 < MIN < MAX";
inline constexpr std::string_view eccentricity = "an eccentricity in [0, 1)";
inline constexpr std::string_view inclination = "an inclination in degrees from 0 to 180";
inline constexpr std::string_view angle = "a finite number of degrees";
inline constexpr std::string_view semi_major_axis =
    "a semi-major axis above 0 au and at most 1e100 au";
inline constexpr std::string_view coefficients =
    "three whole numbers K0,K1,K2 with k0 at least 1 and k1, k2 not 0, none beyond 1000 in size, "
    "such as 1,-2,-1 (with one planet as the pair, K0,K1 or the ratio A:B of the mean motions, "
    "such as 2,-3 or 3:2)";
inline constexpr std::string_view two_body_located =
    "a resonance some body can be in: k1 must be negative";
inline constexpr std::string_view kind = "three-body, two-body or all";
inline constexpr std::string_view located =
    "a resonance some body can be in: k1 n1 + k2 n2 must be negative";
inline constexpr std::string_view threads = "a whole number from 1 to 4096";
inline constexpr std::string_view top = "a whole number from 1 up";
inline constexpr std::string_view sort = "location or strength";
inline constexpr std::string_view sigma_step =
    "a step in degrees that divides 360 into 3 to 36000 samples, such as 10, 5 or 2.5";
inline constexpr std::string_view samples = "a whole number from 36 to 2000";
inline constexpr std::string_view convergence_samples =
    "at most 1000 with --convergence, which computes with twice as many";
inline constexpr std::string_view window = "a finite number of au above 0";
inline constexpr std::string_view grid =
    "START:STOP:STEP (finite, STOP not below START, STEP above 0) or one finite value";
inline constexpr std::string_view eccentricity_grid =
    "eccentricities in [0, 1): START:STOP:STEP (STOP not below START, STEP above 0) or one "
    "value";
inline constexpr std::string_view inclination_grid =
    "inclinations in degrees from 0 to 180: START:STOP:STEP (STOP not below START, STEP above "
    "0) or one value";
inline constexpr std::string_view grid_size = "a grid of at most 1000000 points";
inline constexpr std::string_view flag = "True or False";
inline constexpr std::string_view added_companion =
    "NAME,A,MASS: a name, a in au and a mass in solar masses, such as 'Planet Nine,500,1.5e-5'";
inline constexpr std::string_view a_span =
    "a number of au above 0 and below the resonance's location";
inline constexpr std::string_view a_points =
    "an odd whole number from 1 to 10001 (the location is the middle point)";
inline constexpr std::string_view sigma_points = "a whole number from 1 to 3600";
inline constexpr std::string_view years =
    "a finite number of years, at least 200 (10 windows of 20 years judged apart)";
inline constexpr std::string_view step =
    "a step in years above 0 that divides the run into at most 1e9 steps, at most 0.1 with "
    "the solar-system model (Mercury's orbit takes 0.24 years)";
inline constexpr std::string_view planet_model = "circular, circular-interacting or solar-system";
inline constexpr std::string_view window_on = "mean or osculating";
// The rules of a run whose times are scaled (run_time_scale): the least
// years, and the step within the shortest orbital period.
std::string scaled_years(double least);
std::string step_within(double shortest_period);
// The rule of a run's years with the default step of `step` years.
std::string years_of_step(double step);
inline constexpr std::string_view body_step =
    "a step in years above 0 and at most 0.1 (Mercury's orbit takes 0.24 years)";
inline constexpr std::string_view body_steps =
    "a run of at most 1e9 steps (--years divided by --step, 0.05 by default)";
inline constexpr std::string_view planet_model_of_system =
    "circular with this planetary system (circular-interacting integrates its companions about "
    "one solar mass, solar-system the Sun's eight planets from their ephemeris)";
}  // namespace rule

// Throws InvalidInput with the message above.
[[noreturn]] void refuse(std::string_view name, std::string_view value, std::string_view rule);

}  // namespace tbres::frontend
