#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "core/planets.hpp"
#include "core/strength.hpp"

namespace tbres {

// Which motions of the planets the resonant term is taken for.
enum class PlanetCoupling {
    // The planets held on their circles (the strength's model, and the
    // verification's circular model): only the small body's own response
    // to the two planets carries the resonance.
    fixed_circles,
    // The planets also perturb each other, each displaced from its circle by
    // the other's attraction: two more parts, through each displaced
    // planet's attraction on the body.
    interacting,
};

// How the term is computed (see compute_resonant_term).
struct ResonantTermSettings {
    std::int32_t harmonics = 4;            // of sigma: s = 1 .. harmonics
    std::int32_t orbit_steps = 256;        // least steps of a revolution (the body's, each planet's)
    std::int32_t longitude_samples = 256;  // longitudes of a forcing planet per harmonic

    friend bool operator==(const ResonantTermSettings&, const ResonantTermSettings&) = default;
};

// One part of the term as a series in sigma: the part at sigma (radians) is
// sum over s = 1 .. size of 2 Re(c_s e^{i s sigma}), c_s at index s - 1.
using SigmaSeries = std::vector<std::complex<double>>;

// The part of the small body's averaged Hamiltonian that depends on the
// critical angle sigma, at second order in the planets' masses (the m1 m2
// term that makes a three-body resonance), in the units of a body moving
// about a Sun of gravitational parameter 1: au, and time in units of 1/k
// days (k the Gaussian constant), so energy per unit mass in (k au/day)^2.
struct ResonantTerm {
    SigmaSeries body;           // the body's second-order response to p1 and p2
    SigmaSeries first_planet;   // p1 displaced by p2, through p1's attraction on the body
    SigmaSeries second_planet;  // p2 displaced by p1, through p2's attraction on the body
    double a;                   // au, where the term was computed
    std::int32_t k0;
    // How near a forcing harmonic comes to a two-body commensurability: the
    // smallest distance of |m| n_f / n to a whole number over the harmonics m
    // of the forcing planets' longitudes that the parts use, n_f the forcing
    // planet's mean motion and n that of the body forced. The body's own
    // response (body_gap) and the planets' responses to each other
    // (planet_gap). A gap near 0 puts the orbit in a two-body resonance, where
    // a first-order response has no meaning.
    double body_gap;
    double planet_gap;
    std::int64_t kepler_failures;  // of the body's positions (solve_kepler)
};

// The resonant term of input's resonance at input's a and orbit.
//
// The method. The planets move on circles (the planet table's radii and
// mean motions), the body on the Kepler ellipse of the orbit (node on the x
// axis, as the strength places it). At second order in the masses m1, m2
// (as fractions of the Sun's) the sigma-dependent part of the averaged
// Hamiltonian H = K + V is
//   - the body's part:  -(1/2) m1 m2 < H1 . xi2 + H2 . xi1 >
//   - p1's part:        -m1 m2 < G1 . zeta1 >,  p2's part: -m1 m2 < G2 . zeta2 >
// where Hj = grad_r Rj and Gj = grad_rj Rj are the gradients of planet j's
// disturbing function Rj = 1/|r - rj| - r.rj/|rj|^3 (direct and indirect,
// the functions the strength's S is built from) with respect to the body's
// and the planet's positions, xi_j is the body's periodic (forced)
// displacement under planet j's acceleration Hj, zeta1 is p1's forced
// displacement under p2's heliocentric acceleration on it, and zeta2 p2's
// under p1's, each per unit mass of the forcing planet; <> averages over the
// body's mean anomaly and the planets' longitudes at fixed sigma. The body's
// part is the second-order term of the Lie-series averaging (one half of
// the gradient of the potential along the first-order displacement, the
// ponderomotive term of a forced oscillator); the planets' parts are first
// order in the body's potential evaluated on the displaced planets.
// The strength's S = G1.F12 + G2.F21 + 2 H1.H2 takes each displacement as
// the acceleration itself times one common time squared; here each is the
// linear response of the Kepler motion, whose divisors change sign and size
// from one side of a two-body commensurability to the other.
//
// The computation. Each forcing acceleration is split into harmonics of the
// forcing planet's longitude (longitude_samples equally spaced longitudes
// at each point of the forced orbit); only the harmonics s k1 (of p1) and
// s k2 (of p2), s = 1 .. harmonics, reach e^{i s sigma}. For harmonic m of a
// planet of mean motion n_f the displacement is e^{i m lambda_f} eta(t),
// with eta periodic over the forced orbit's period:
//   eta'' + 2 i m n_f eta' - m^2 n_f^2 eta = T(t) eta + h_m(t),
// T the Sun's tidal tensor on the orbit (gravitational parameter 1 for the
// body, 1 + m_j for planet j, as the table's mean motions have it) and h_m
// the harmonic of the acceleration. It is integrated by the classical
// fourth-order Runge-Kutta method over one period in orbit_steps equal steps
// of time, from zero (the forced part) and from the six unit states (the
// monodromy matrix Phi); the periodic start solves (I - Phi) y0 = y_forced
// (Gaussian elimination with partial pivoting), singular only at an exact
// commensurability, and a last integration from y0 gives eta at the steps.
// The averages are sums over the orbit_steps mean anomalies of the body and
// the orbit_steps longitudes of the displaced planet.
// Throws InvalidInput for an input compute_strength refuses, a location a
// that is not above 0, or settings outside: harmonics 1..16, orbit_steps
// 64..65536, longitude_samples at least 2 |m| + 1 for every harmonic m used
// and at most 65536.
// Example: Jupiter-Saturn (1, -3, 2) at 3.0798 au, e = 0.1, i = 5 deg, w = 0:
// on fixed circles the term is largest at sigma = 0 (half range 1.18e-9),
// with interacting planets at 180 deg (3.09e-8): p1's part dominates.
ResonantTerm compute_resonant_term(const PlanetTable& planets, const StrengthInput& input,
                                   const ResonantTermSettings& settings = {});

// The term's value at sigma (degrees) for the coupling: the body's part on
// fixed circles, the sum of the three parts with interacting planets.
double resonant_term_value(const ResonantTerm& term, PlanetCoupling coupling, double sigma_deg);

// What the term predicts for a libration in sigma, from the pendulum that the
// averaged motion near the resonance is: with J = Lambda / k0 the momentum of
// sigma (Lambda = sqrt(a)), H = K(J) + V(sigma) and K'' = -3 k0^2 / a^2 < 0,
// so the stable equilibrium is the maximum of V (the minimum of the
// disturbing function -V) and its separatrix passes through V's minimum.
struct LibrationForecast {
    double centre;      // degrees in [0, 360): sigma of V's largest value
    double half_range;  // (max V - min V) / 2, (k au/day)^2
    // au: the separatrix's full extent in a at the centre,
    // 8 sqrt(a^3 half_range / 3) (exact for V = A cos sigma: 4 sqrt(A / |K''|)
    // in J is 8 a^{3/2} sqrt(A/3) in a, whatever k0).
    double width;
    // Julian years: the small-amplitude libration period
    // 2 pi / sqrt(|K''| |V''(centre)|).
    double period;
};

// V is searched at 3600 equally spaced sigma (every 0.1 degree) and the
// largest and smallest refined by the vertex of the parabola through the
// sample and its neighbours.
LibrationForecast forecast_libration(const ResonantTerm& term, PlanetCoupling coupling);

}  // namespace tbres
