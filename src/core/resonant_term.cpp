#include "core/resonant_term.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/floating_point_environment.hpp"
#include "core/kepler.hpp"

namespace tbres {

namespace {

using Complex = std::complex<double>;

struct Vec {
    double x, y, z;
};

struct CVec {
    Complex x, y, z;
};

// The plain (not conjugating) product: the average of a product of two
// harmonics is the product of their coefficients.
Complex dot(const Vec& u, const CVec& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
Complex dot(const CVec& u, const CVec& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// A planet of the pair: its circle and its mass as a fraction of the Sun's.
struct Circle {
    double radius;
    double rate;  // mean motion, the table's
    double mass;
};

Circle circle_of(const Planet& planet) {
    return {planet.a, planet.mean_motion, planet.mass * jupiter_gm / sun_gm};
}

Vec on_circle(const Circle& c, double longitude) {
    return {c.radius * std::cos(longitude), c.radius * std::sin(longitude), 0.0};
}

// grad_r Rj: the acceleration of a body at r towards a planet at p on a circle
// of radius c, direct and indirect, per unit mass of the planet.
Vec attraction(const Vec& r, const Vec& p, double c) {
    const Vec d{p.x - r.x, p.y - r.y, p.z - r.z};
    const double distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const double d3 = distance * distance * distance;
    const double c3 = c * c * c;
    return {d.x / d3 - p.x / c3, d.y / d3 - p.y / c3, d.z / d3 - p.z / c3};
}

// grad_p Rj: how the planet's disturbing function at the body changes with
// the planet's position p (|p| = c).
Vec planet_gradient(const Vec& r, const Vec& p, double c) {
    const Vec d{r.x - p.x, r.y - p.y, r.z - p.z};
    const double distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const double d3 = distance * distance * distance;
    const double c3 = c * c * c;
    const double c5 = c3 * c * c;
    const double rp = r.x * p.x + r.y * p.y + r.z * p.z;
    return {d.x / d3 - r.x / c3 + 3.0 * p.x * rp / c5, d.y / d3 - r.y / c3 + 3.0 * p.y * rp / c5,
            d.z / d3 - r.z / c3 + 3.0 * p.z * rp / c5};
}

// A forced orbit: positions at the half steps of one period (2 * steps + 1 of
// them, from mean anomaly 0), its gravitational parameter and period.
struct ForcedOrbit {
    std::vector<Vec> positions;
    double gm;
    double period;
    std::int32_t steps;
};

ForcedOrbit body_orbit(const StrengthArgs& args, std::int32_t steps, std::int64_t& failures) {
    ForcedOrbit orbit{{}, 1.0, two_pi * std::pow(args.a, 1.5), steps};
    const double b = args.a * std::sqrt(1.0 - args.e * args.e);
    for (std::int32_t k = 0; k <= 2 * steps; ++k) {
        const KeplerSolution kepler = solve_kepler(args.e, two_pi * 0.5 * k / steps);
        failures += kepler.failed ? 1 : 0;
        const double x = args.a * (std::cos(kepler.E) - args.e);
        const double y = b * std::sin(kepler.E);
        const double along = x * std::cos(args.argper) - y * std::sin(args.argper);
        const double across = x * std::sin(args.argper) + y * std::cos(args.argper);
        orbit.positions.push_back({along, across * std::cos(args.inc), across * std::sin(args.inc)});
    }
    return orbit;
}

ForcedOrbit planet_orbit(const Circle& c, std::int32_t steps) {
    ForcedOrbit orbit{{}, 1.0 + c.mass, two_pi / c.rate, steps};
    for (std::int32_t k = 0; k <= 2 * steps; ++k) {
        orbit.positions.push_back(on_circle(c, two_pi * 0.5 * k / steps));
    }
    return orbit;
}

// The harmonics m of the forcing planet's acceleration on the orbit at each
// of its points: (1/L) sum over L longitudes l of attraction * e^{-i m l}.
std::vector<std::vector<CVec>> forcing_harmonics(const ForcedOrbit& orbit, const Circle& forcing,
                                                 const std::vector<std::int32_t>& ms,
                                                 std::int32_t samples) {
    std::vector<Vec> places;
    std::vector<std::vector<Complex>> phases(ms.size());
    for (std::int32_t l = 0; l < samples; ++l) {
        const double longitude = two_pi * l / samples;
        places.push_back(on_circle(forcing, longitude));
        for (std::size_t h = 0; h < ms.size(); ++h) {
            phases[h].push_back(std::polar(1.0 / samples, -ms[h] * longitude));
        }
    }
    std::vector<std::vector<CVec>> out(ms.size(), std::vector<CVec>(orbit.positions.size()));
    for (std::size_t k = 0; k < orbit.positions.size(); ++k) {
        for (std::int32_t l = 0; l < samples; ++l) {
            const Vec f = attraction(orbit.positions[k], places[l], forcing.radius);
            for (std::size_t h = 0; h < ms.size(); ++h) {
                const Complex w = phases[h][l];
                CVec& sum = out[h][k];
                sum.x += f.x * w;
                sum.y += f.y * w;
                sum.z += f.z * w;
            }
        }
    }
    return out;
}

// Position and velocity of a displacement harmonic.
using State = std::array<Complex, 6>;

// The right-hand side of eta'' + 2 i w eta' - w^2 eta = T eta + h at the
// orbit's half-step point k (w = m n_f).
State derivative(const ForcedOrbit& orbit, std::size_t k, double w, const State& y,
                 const CVec* forcing) {
    const Vec& r = orbit.positions[k];
    const double r2 = r.x * r.x + r.y * r.y + r.z * r.z;
    const double r3 = r2 * std::sqrt(r2);
    const double r5 = r3 * r2;
    const Complex along = (r.x * y[0] + r.y * y[1] + r.z * y[2]) * (3.0 * orbit.gm / r5);
    const Complex spin(0.0, 2.0 * w);
    const double w2 = w * w;
    State d{y[3], y[4], y[5],
            -spin * y[3] + w2 * y[0] - orbit.gm / r3 * y[0] + r.x * along,
            -spin * y[4] + w2 * y[1] - orbit.gm / r3 * y[1] + r.y * along,
            -spin * y[5] + w2 * y[2] - orbit.gm / r3 * y[2] + r.z * along};
    if (forcing != nullptr) {
        d[3] += forcing[k].x;
        d[4] += forcing[k].y;
        d[5] += forcing[k].z;
    }
    return d;
}

// One period of the classical Runge-Kutta method from y; with `track`, the
// displacement at the start of every step.
State one_period(const ForcedOrbit& orbit, double w, State y, const CVec* forcing,
                 std::vector<CVec>* track) {
    const double h = orbit.period / orbit.steps;
    const auto advance = [](const State& base, const State& slope, double by) {
        State out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = base[i] + by * slope[i];
        }
        return out;
    };
    for (std::int32_t step = 0; step < orbit.steps; ++step) {
        if (track != nullptr) {
            track->push_back({y[0], y[1], y[2]});
        }
        const auto k = static_cast<std::size_t>(2 * step);
        const State d1 = derivative(orbit, k, w, y, forcing);
        const State d2 = derivative(orbit, k + 1, w, advance(y, d1, 0.5 * h), forcing);
        const State d3 = derivative(orbit, k + 1, w, advance(y, d2, 0.5 * h), forcing);
        const State d4 = derivative(orbit, k + 2, w, advance(y, d3, h), forcing);
        for (std::size_t i = 0; i < y.size(); ++i) {
            y[i] += h / 6.0 * (d1[i] + 2.0 * d2[i] + 2.0 * d3[i] + d4[i]);
        }
    }
    return y;
}

// Solves A x = b (6 x 6) by Gaussian elimination with partial pivoting.
State solve(std::array<State, 6> a, State b) {
    for (std::size_t c = 0; c < 6; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < 6; ++r) {
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) {
                pivot = r;
            }
        }
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < 6; ++r) {
            const Complex f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < 6; ++k) {
                a[r][k] -= f * a[c][k];
            }
            b[r] -= f * b[c];
        }
    }
    State x{};
    for (std::size_t c = 6; c-- > 0;) {
        Complex sum = b[c];
        for (std::size_t k = c + 1; k < 6; ++k) {
            sum -= a[c][k] * x[k];
        }
        x[c] = sum / a[c][c];
    }
    return x;
}

// The periodic displacement under one forcing harmonic (frequency w = m n_f
// of the forcing planet's longitude), at the start of each step.
std::vector<CVec> periodic_response(const ForcedOrbit& orbit, double w,
                                    const std::vector<CVec>& forcing) {
    std::array<State, 6> system{};  // I - Phi, row by row
    for (std::size_t c = 0; c < 6; ++c) {
        State unit{};
        unit[c] = 1.0;
        const State end = one_period(orbit, w, unit, nullptr, nullptr);
        for (std::size_t r = 0; r < 6; ++r) {
            system[r][c] = (r == c ? 1.0 : 0.0) - end[r];
        }
    }
    const State start = solve(system, one_period(orbit, w, State{}, forcing.data(), nullptr));
    std::vector<CVec> track;
    one_period(orbit, w, start, forcing.data(), &track);
    return track;
}

// Distance of |m| n_f / n to the nearest whole number.
double gap(std::int32_t m, double forcing_rate, double forced_rate) {
    const double ratio = std::abs(m) * forcing_rate / forced_rate;
    return std::abs(ratio - std::round(ratio));
}

// Steps of a revolution: at least `least`, and at least 32 for every turn
// that the fastest forcing harmonic (|m| n_f) makes in the frame of the forced
// body in one of its revolutions, so that the Runge-Kutta steps resolve it.
std::int32_t revolution_steps(std::int32_t least, std::int32_t largest_m, double forcing_rate,
                              double forced_rate) {
    const double turns = std::abs(largest_m) * forcing_rate / forced_rate + 1.0;
    return std::max(least, static_cast<std::int32_t>(std::ceil(32.0 * turns)));
}

// Every other half-step point: the forcing at the steps' starts.
std::vector<CVec> at_steps(const std::vector<CVec>& half_steps) {
    std::vector<CVec> out;
    for (std::size_t k = 0; k < half_steps.size(); k += 2) {
        out.push_back(half_steps[k]);
    }
    return out;
}

struct Pair {
    Circle first;
    Circle second;
};

// The body's part: -(1/2) m1 m2 <H1 . xi2 + H2 . xi1> at each harmonic s.
SigmaSeries body_part(const StrengthArgs& args, const Pair& pair, const ForcedOrbit& orbit,
                      const ResonantTermSettings& settings, double& worst_gap) {
    std::vector<std::int32_t> m1, m2;
    for (std::int32_t s = 1; s <= settings.harmonics; ++s) {
        m1.push_back(s * static_cast<std::int32_t>(args.k1));
        m2.push_back(s * static_cast<std::int32_t>(args.k2));
    }
    const auto h1 = forcing_harmonics(orbit, pair.first, m1, settings.longitude_samples);
    const auto h2 = forcing_harmonics(orbit, pair.second, m2, settings.longitude_samples);
    const double n = two_pi / orbit.period;
    const double ks = args.k0 + args.k1 + args.k2;
    SigmaSeries series;
    for (std::size_t h = 0; h < m1.size(); ++h) {
        worst_gap = std::min({worst_gap, gap(m1[h], pair.first.rate, n), gap(m2[h], pair.second.rate, n)});
        const auto xi1 = periodic_response(orbit, m1[h] * pair.first.rate, h1[h]);
        const auto xi2 = periodic_response(orbit, m2[h] * pair.second.rate, h2[h]);
        const auto f1 = at_steps(h1[h]);
        const auto f2 = at_steps(h2[h]);
        const double s = static_cast<double>(h + 1);
        Complex sum = 0.0;
        for (std::int32_t k = 0; k < orbit.steps; ++k) {
            const double mean_anomaly = two_pi * k / orbit.steps;
            const Complex phase =
                std::polar(1.0, -s * (args.k0 * mean_anomaly + (args.k0 - ks) * args.argper));
            sum += (dot(f1[k], xi2[k]) + dot(f2[k], xi1[k])) * phase;
        }
        series.push_back(-0.5 * pair.first.mass * pair.second.mass * sum /
                         static_cast<double>(orbit.steps));
    }
    return series;
}

// A displaced planet's part: -m1 m2 <Gd . zeta> at each harmonic s, for the
// displaced planet d (coefficient kd) forced by the other (coefficient kf).
SigmaSeries planet_part(const StrengthArgs& args, const Circle& displaced, double kd,
                        const Circle& forcing, double kf, const ForcedOrbit& body,
                        const ResonantTermSettings& settings, double& worst_gap) {
    std::vector<std::int32_t> ms;
    for (std::int32_t s = 1; s <= settings.harmonics; ++s) {
        ms.push_back(s * static_cast<std::int32_t>(kf));
    }
    const ForcedOrbit orbit = planet_orbit(
        displaced, revolution_steps(settings.orbit_steps, ms.back(), forcing.rate, displaced.rate));
    const auto forcing_terms = forcing_harmonics(orbit, forcing, ms, settings.longitude_samples);
    std::vector<std::vector<CVec>> zeta;
    for (std::size_t h = 0; h < ms.size(); ++h) {
        worst_gap = std::min(worst_gap, gap(ms[h], forcing.rate, displaced.rate));
        zeta.push_back(periodic_response(orbit, ms[h] * forcing.rate, forcing_terms[h]));
    }
    // e^{-i s angle} with angle = k0 (w + M) + kd lambda - ks w, split into its
    // factor of the planet's longitude (folded into zeta) and of the body's M.
    const std::int32_t steps = orbit.steps;
    const double ks = args.k0 + args.k1 + args.k2;
    for (std::size_t h = 0; h < ms.size(); ++h) {
        const double s = static_cast<double>(h + 1);
        for (std::int32_t l = 0; l < steps; ++l) {
            const Complex w = std::polar(1.0, -s * kd * two_pi * l / steps);
            CVec& z = zeta[h][static_cast<std::size_t>(l)];
            z = {z.x * w, z.y * w, z.z * w};
        }
    }
    SigmaSeries sums(ms.size(), 0.0);
    SigmaSeries row(ms.size());
    for (std::int32_t k = 0; k < body.steps; ++k) {
        const Vec& r = body.positions[static_cast<std::size_t>(2 * k)];
        std::fill(row.begin(), row.end(), 0.0);
        for (std::int32_t l = 0; l < steps; ++l) {
            const Vec g = planet_gradient(r, orbit.positions[static_cast<std::size_t>(2 * l)],
                                          displaced.radius);
            for (std::size_t h = 0; h < ms.size(); ++h) {
                row[h] += dot(g, zeta[h][static_cast<std::size_t>(l)]);
            }
        }
        const double mean_anomaly = two_pi * k / body.steps;
        for (std::size_t h = 0; h < ms.size(); ++h) {
            const double s = static_cast<double>(h + 1);
            row[h] *= std::polar(1.0, -s * (args.k0 * (args.argper + mean_anomaly) - ks * args.argper));
            sums[h] += row[h];
        }
    }
    for (Complex& c : sums) {
        c *= -displaced.mass * forcing.mass / (static_cast<double>(body.steps) * steps);
    }
    return sums;
}

void check_settings(const StrengthArgs& args, const ResonantTermSettings& settings) {
    if (!(args.a > 0.0)) {
        throw InvalidInput("resonant term: a must be above 0, got " + std::to_string(args.a));
    }
    if (settings.harmonics < 1 || settings.harmonics > 16) {
        throw InvalidInput("resonant term: harmonics must be 1 to 16, got " +
                           std::to_string(settings.harmonics));
    }
    if (settings.orbit_steps < 64 || settings.orbit_steps > 65536) {
        throw InvalidInput("resonant term: orbit_steps must be 64 to 65536, got " +
                           std::to_string(settings.orbit_steps));
    }
    const double largest = settings.harmonics * std::max(std::abs(args.k1), std::abs(args.k2));
    if (settings.longitude_samples < 2.0 * largest + 1.0 || settings.longitude_samples > 65536) {
        throw InvalidInput("resonant term: longitude_samples must be at least " +
                           std::to_string(static_cast<std::int64_t>(2.0 * largest + 1.0)) +
                           " (twice the largest harmonic, plus one) and at most 65536, got " +
                           std::to_string(settings.longitude_samples));
    }
}

double series_value(const SigmaSeries& series, double sigma) {
    double sum = 0.0;
    for (std::size_t h = 0; h < series.size(); ++h) {
        sum += 2.0 * std::real(series[h] * std::polar(1.0, static_cast<double>(h + 1) * sigma));
    }
    return sum;
}

double series_curvature(const SigmaSeries& series, double sigma) {
    double sum = 0.0;
    for (std::size_t h = 0; h < series.size(); ++h) {
        const double s = static_cast<double>(h + 1);
        sum -= 2.0 * s * s * std::real(series[h] * std::polar(1.0, s * sigma));
    }
    return sum;
}

double term_at(const ResonantTerm& term, PlanetCoupling coupling, double sigma) {
    double v = series_value(term.body, sigma);
    if (coupling == PlanetCoupling::interacting) {
        v += series_value(term.first_planet, sigma) + series_value(term.second_planet, sigma);
    }
    return v;
}

double curvature_at(const ResonantTerm& term, PlanetCoupling coupling, double sigma) {
    double v = series_curvature(term.body, sigma);
    if (coupling == PlanetCoupling::interacting) {
        v += series_curvature(term.first_planet, sigma) +
             series_curvature(term.second_planet, sigma);
    }
    return v;
}

// The vertex of the parabola through (-1, lo), (0, mid), (1, hi), in steps.
double vertex(double lo, double mid, double hi) {
    const double bend = lo - 2.0 * mid + hi;
    return bend == 0.0 ? 0.0 : 0.5 * (lo - hi) / bend;
}

}  // namespace

ResonantTerm compute_resonant_term(const PlanetTable& planets, const StrengthInput& input,
                                   const ResonantTermSettings& settings) {
    const StrengthArgs args = strength_args(input);
    const DefaultFloatingPoint environment;
    check_settings(args, settings);
    const Pair pair{circle_of(planets.planet(args.p1)), circle_of(planets.planet(args.p2))};
    ResonantTerm term{};
    term.a = args.a;
    term.k0 = static_cast<std::int32_t>(args.k0);
    term.body_gap = 1.0;
    term.planet_gap = 1.0;
    const double n = std::pow(args.a, -1.5);
    const std::int32_t largest = settings.harmonics;
    const std::int32_t steps = std::max(
        revolution_steps(settings.orbit_steps, largest * static_cast<std::int32_t>(args.k1),
                         pair.first.rate, n),
        revolution_steps(settings.orbit_steps, largest * static_cast<std::int32_t>(args.k2),
                         pair.second.rate, n));
    const ForcedOrbit body = body_orbit(args, steps, term.kepler_failures);
    term.body = body_part(args, pair, body, settings, term.body_gap);
    term.first_planet = planet_part(args, pair.first, args.k1, pair.second, args.k2, body,
                                    settings, term.planet_gap);
    term.second_planet = planet_part(args, pair.second, args.k2, pair.first, args.k1, body,
                                     settings, term.planet_gap);
    return term;
}

double resonant_term_value(const ResonantTerm& term, PlanetCoupling coupling, double sigma_deg) {
    const DefaultFloatingPoint environment;
    return term_at(term, coupling, sigma_deg * degree);
}

LibrationForecast forecast_libration(const ResonantTerm& term, PlanetCoupling coupling) {
    const DefaultFloatingPoint environment;
    constexpr int points = 3600;
    std::vector<double> v(points);
    for (int j = 0; j < points; ++j) {
        v[static_cast<std::size_t>(j)] = term_at(term, coupling, two_pi * j / points);
    }
    const auto high = std::max_element(v.begin(), v.end());
    const auto low = std::min_element(v.begin(), v.end());
    const auto refined = [&](std::vector<double>::const_iterator at) {
        const auto j = at - v.cbegin();
        const double before = v[static_cast<std::size_t>((j + points - 1) % points)];
        const double after = v[static_cast<std::size_t>((j + 1) % points)];
        return (static_cast<double>(j) + vertex(before, *at, after)) * two_pi / points;
    };
    const double centre = refined(high);
    const double half_range =
        0.5 * (term_at(term, coupling, centre) - term_at(term, coupling, refined(low)));
    const double a = term.a;
    const double stiffness = 3.0 * term.k0 * term.k0 / (a * a);  // |K''|
    const double frequency = std::sqrt(stiffness * std::abs(curvature_at(term, coupling, centre)));
    const double time_units_per_year = 365.25 * gaussian_constant;
    double centre_deg = centre / degree;
    centre_deg = centre_deg >= 360.0 ? centre_deg - 360.0 : centre_deg < 0.0 ? centre_deg + 360.0 : centre_deg;
    return {centre_deg, half_range, 8.0 * std::sqrt(a * a * a * half_range / 3.0),
            two_pi / frequency / time_units_per_year};
}

}  // namespace tbres
