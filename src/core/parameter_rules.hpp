#pragma once

#include <cstdint>
#include <string_view>

namespace tbres {

// What every front end allows for the parameters of a computation, and the
// words it uses to say so. A value outside them is refused with
//   "NAME: 'VALUE' is not allowed: RULE"
// where NAME is the option or keyword that carried it ("--e", "e").

// The largest max p: the enumeration visits pairs x N x (2N + 1)^2
// combinations, about 1.1e8 for all 28 planet pairs at N = 100 (seconds), and
// 1000 times that at 1000 (hours).
inline constexpr std::int64_t max_p_limit = 100;
inline constexpr std::int64_t max_q_limit = 3 * max_p_limit;
inline constexpr std::int64_t thread_limit = 4096;

// The largest |k0|, |k1| and |k2| of a strength: its cost grows as |k2|
// (|k2| = 1000 takes 10 to 20 s on one thread), and the passes that
// bring its longitudes into one turn grow with every |k|.
inline constexpr std::int64_t coefficient_limit = 1000;

// The largest semi-major axis (au) of a strength: the method divides by the
// cubes of the distances between the bodies, which overflow beyond about
// 2.8e102 au.
inline constexpr double semi_major_axis_limit = 1e100;

// The most points a strength map may have: each costs a strength of every
// resonance mapped (tens of milliseconds), so a million points of one
// resonance are hours on one machine.
inline constexpr std::int64_t grid_point_limit = 1000000;

namespace rule {
inline constexpr std::string_view max_p = "a whole number from 1 to 100";
inline constexpr std::string_view max_q = "a whole number from 0 to 300";
inline constexpr std::string_view planet =
    "a planet is a number 1 (Mercury) to 8 (Neptune) or a name such as jupiter";
inline constexpr std::string_view planet_range = "FIRST-LAST with the first planet below the last, "
                                                 "such as 5-6, 2-7 or jupiter-saturn";
inline constexpr std::string_view planet_pair =
    "P1,P2 with the first planet below the second, such as 5,6 or jupiter,saturn";
inline constexpr std::string_view a_range = "MIN,MAX in au with 0 < MIN < MAX";
inline constexpr std::string_view eccentricity = "an eccentricity in [0, 1)";
inline constexpr std::string_view angle = "a finite number of degrees";
inline constexpr std::string_view semi_major_axis =
    "a semi-major axis above 0 au and at most 1e100 au";
inline constexpr std::string_view coefficients =
    "three whole numbers K0,K1,K2 with k0 at least 1 and k1, k2 not 0, none beyond 1000 in size, "
    "such as 1,-2,-1";
inline constexpr std::string_view located =
    "a resonance some body can be in: k1 n1 + k2 n2 must be negative";
inline constexpr std::string_view threads = "a whole number from 1 to 4096";
inline constexpr std::string_view top = "a whole number from 1 up";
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
inline constexpr std::string_view grid_size = "a grid of at most 1000000 points";
}  // namespace rule

// Throws InvalidInput with the message above.
[[noreturn]] void refuse(std::string_view name, std::string_view value, std::string_view rule);

}  // namespace tbres
