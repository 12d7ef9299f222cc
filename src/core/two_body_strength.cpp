/*
 * Averages a planet's disturbing function over a resonant motion by direct summation. The body's
 * positions are laid out once, since they do not depend on sigma, and every critical angle then
 * reuses them while the planet's longitudes alone change. Each mean, scaled by the planet's mass,
 * becomes one sample of rho, and reduce_samples() turns the samples into the Strength.
 */
#include "core/two_body_strength.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/constants.hpp"
#include "core/ellipse_points.hpp"
#include "core/reduce_samples.hpp"
#include "core/sample_sigma.hpp"

namespace tbres {

namespace {

// The body's N positions (visit_ellipse_points()) and k0 lambda at each.
struct BodyPositions {
    std::vector<double> x, y, z, k0_lambda;
    std::int64_t failures = 0;
};

BodyPositions body_positions(const StrengthArgs& args, std::int32_t samples) {
    const auto n = static_cast<std::size_t>(samples);
    BodyPositions body;
    // The callback below writes by index, so the arrays need their full length before the visit.
    body.x.resize(n);
    body.y.resize(n);
    body.z.resize(n);
    body.k0_lambda.resize(n);
    body.failures = visit_ellipse_points(args, samples, [&](std::int32_t i, const EllipsePoint& p) {
        const auto j = static_cast<std::size_t>(i);
        body.x[j] = p.x;
        body.y[j] = p.y;
        body.z[j] = p.z;
        body.k0_lambda[j] = args.k0 * p.lambda;
    });
    return body;
}

// The mean of 1/|r - r1| - r.r1/a1^3 over the body's positions and the
// planet's |k1| longitudes at each, at critical angle sigma (radians).
double mean_disturbing_function(const BodyPositions& body, const StrengthArgs& args, double a1,
                                double sigma) {
    const double abs_k1 = std::fabs(args.k1);
    const auto branches = static_cast<std::int32_t>(abs_k1);
    const double a1_cube = a1 * a1 * a1;
    const double ksum_w = (args.k0 + args.k1) * args.argper;
    double sum = 0.0;
    for (std::size_t i = 0; i < body.x.size(); ++i) {
        // Solves the critical angle for lambda1, so k1 must not be 0. The division keeps the sign
        // of k1, while the branch spacing uses its size. Example: k0 = -2, k1 = 3, argper 0, sigma
        // 60 and lambda 30 degrees give (60 + 60) / 3 = 40, then 160 and 280; three times any of
        // them minus 60 is 60 again, modulo 360.
        const double base = (ksum_w + sigma - body.k0_lambda[i]) / args.k1;
        for (std::int32_t b = 0; b < branches; ++b) {
            const double lambda1 = base + static_cast<double>(b) * two_pi / abs_k1;
            const double x1 = a1 * std::cos(lambda1);
            const double y1 = a1 * std::sin(lambda1);
            const double dx = x1 - body.x[i];
            const double dy = y1 - body.y[i];
            // The planet stays in the reference plane, so the height difference is the body's z
            // alone.
            const double distance = std::sqrt(dx * dx + dy * dy + body.z[i] * body.z[i]);
            sum = sum + (1.0 / distance - (body.x[i] * x1 + body.y[i] * y1) / a1_cube);
        }
    }
    return sum / (static_cast<double>(body.x.size()) * abs_k1);
}

}  // namespace

double two_body_rho_scale() { return 1.0 / (2.0 * 180.0 * 180.0 * jupiter_gm); }

Strength compute_two_body_strength(const PlanetTable& planets, const StrengthArgs& args,
                                   const StrengthGrid& grid, const std::atomic<bool>* cancelled) {
    const Planet& planet = planets.planet(args.p1);
    const BodyPositions body = body_positions(args, grid.samples);
    const auto count = static_cast<std::size_t>(grid.sigma_samples);
    const double scale = two_body_rho_scale() * planet.mass;
    std::vector<double> rho(count);
    for (std::size_t j = 0; j < count; ++j) {
        if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed)) {
            // The samples not reached stay 0 and still go through the reduction, so a cancelled
            // call returns a Strength with no meaning.
            break;
        }
        const double sigma = sample_sigma(j, count) * degree;
        rho[j] = scale * mean_disturbing_function(body, args, planet.a, sigma);
    }
    // One failed position enters every sample: 2 failures with 36 samples count as 72.
    return reduce_samples(std::move(rho), body.failures * grid.sigma_samples);
}

}  // namespace tbres
