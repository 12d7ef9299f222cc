#include "reference/plain_fuerza3.hpp"

#include <cmath>

#include "reference/plain_solkep.hpp"

namespace tbres {

Strength plain_fuerza3(const PlanetTable& planets, const StrengthArgs& args,
                       std::int32_t samples, std::int32_t sigmas) {
    const double a = args.a;
    const double k0 = args.k0;
    const double k1 = args.k1;
    const double k2 = args.k2;
    const double w = args.argper;
    const double inc = args.inc;
    const double e = args.e;

    const double twopi = 8.0 * std::atan(1.0);
    const double pi = twopi * 0.5;
    const double degree = pi / 180.0;
    const double kgauss = 0.01720209895;
    const double ksum = k0 + k1 + k2;
    const double a1 = planets.planet(args.p1).a;
    const double a2 = planets.planet(args.p2).a;
    const double m1 = planets.planet(args.p1).mass;
    const double m2 = planets.planet(args.p2).mass;
    const double h = twopi / static_cast<double>(samples);

    Strength result{};
    result.rho.resize(static_cast<std::size_t>(sigmas));
    result.kepler_failures = 0;
    for (std::int32_t j = 1; j <= sigmas; ++j) {
        const double sigma =
            static_cast<double>(j - 1) / static_cast<double>(sigmas) * 360.0 * degree;
        double sum = 0.0;
        double M = -h;
        for (std::int32_t im = 1; im <= samples; ++im) {
            M = M + h;
            double lambda = w + M;
            while (lambda > twopi) {
                lambda = lambda - twopi;
            }
            const KeplerSolution kep = plain_solkep(e, M);
            M = kep.reduced_M;
            const double E = kep.E;
            if (kep.failed) {
                result.kepler_failures = result.kepler_failures + 1;
            }
            double f = std::acos((std::cos(E) - e) / (1.0 - e * std::cos(E)));
            if (M > pi) {
                f = twopi - f;
            }
            const double r = a * (1.0 - e * std::cos(E));
            const double u = w + f;
            const double X = r * std::cos(u);
            const double Y = r * std::sin(u) * std::cos(inc);
            const double Z = r * std::sin(u) * std::sin(inc);
            double lambda1 = -h;
            for (std::int32_t il = 1; il <= samples; ++il) {
                lambda1 = lambda1 + h;
                const double X1 = a1 * std::cos(lambda1);
                const double Y1 = a1 * std::sin(lambda1);
                const double D1 = std::sqrt((X1 - X) * (X1 - X) + (Y1 - Y) * (Y1 - Y) +
                                            (0.0 - Z) * (0.0 - Z));
                const double c1 = X1 * X + Y1 * Y;
                const double G1x = (X - X1) / (D1 * D1 * D1) - X / (a1 * a1 * a1) +
                                   3.0 * X1 * c1 / (a1 * a1 * (a1 * a1) * a1);
                const double G1y = (Y - Y1) / (D1 * D1 * D1) - Y / (a1 * a1 * a1) +
                                   3.0 * Y1 * c1 / (a1 * a1 * (a1 * a1) * a1);
                const double H1x = (X1 - X) / (D1 * D1 * D1) - X1 / (a1 * a1 * a1);
                const double H1y = (Y1 - Y) / (D1 * D1 * D1) - Y1 / (a1 * a1 * a1);
                const double H1z = (0.0 - Z) / (D1 * D1 * D1);
                double lambda20 = (ksum * w + sigma - k0 * lambda - k1 * lambda1) / k2;
                while (lambda20 > twopi) {
                    lambda20 = lambda20 - twopi;
                }
                while (lambda20 < 0.0) {
                    lambda20 = lambda20 + twopi;
                }
                const std::int32_t count2 = static_cast<std::int32_t>(std::abs(k2));
                for (std::int32_t n = 1; n <= count2; ++n) {
                    double lambda2 = lambda20 + static_cast<double>(n - 1) * twopi / std::abs(k2);
                    while (lambda2 > twopi) {
                        lambda2 = lambda2 - twopi;
                    }
                    while (lambda2 < 0.0) {
                        lambda2 = lambda2 + twopi;
                    }
                    const double X2 = a2 * std::cos(lambda2);
                    const double Y2 = a2 * std::sin(lambda2);
                    const double D2 = std::sqrt((X2 - X) * (X2 - X) + (Y2 - Y) * (Y2 - Y) +
                                                (0.0 - Z) * (0.0 - Z));
                    const double c2 = X2 * X + Y2 * Y;
                    const double G2x = (X - X2) / (D2 * D2 * D2) - X / (a2 * a2 * a2) +
                                       3.0 * X2 * c2 / (a2 * a2 * (a2 * a2) * a2);
                    const double G2y = (Y - Y2) / (D2 * D2 * D2) - Y / (a2 * a2 * a2) +
                                       3.0 * Y2 * c2 / (a2 * a2 * (a2 * a2) * a2);
                    const double H2x = (X2 - X) / (D2 * D2 * D2) - X2 / (a2 * a2 * a2);
                    const double H2y = (Y2 - Y) / (D2 * D2 * D2) - Y2 / (a2 * a2 * a2);
                    const double H2z = (0.0 - Z) / (D2 * D2 * D2);
                    const double D12 = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
                    const double F12x = (X2 - X1) / (D12 * D12 * D12) - X2 / (a2 * a2 * a2);
                    const double F12y = (Y2 - Y1) / (D12 * D12 * D12) - Y2 / (a2 * a2 * a2);
                    const double F21x = (X1 - X2) / (D12 * D12 * D12) - X1 / (a1 * a1 * a1);
                    const double F21y = (Y1 - Y2) / (D12 * D12 * D12) - Y1 / (a1 * a1 * a1);
                    sum = sum + (G2y * F21y + G2x * F21x + G1x * F12x + G1y * F12y);
                    sum = sum + 2.0 * (H2z * H1z + H2y * H1y + H2x * H1x);
                }
            }
        }
        sum = m1 * m2 / planets.central_mass() * sum;
        sum = sum / std::abs(k2) /
              (static_cast<double>(samples) * static_cast<double>(samples));
        result.rho[j - 1] =
            0.5 * a * a1 * a2 * (((pi + pi) / kgauss) * ((pi + pi) / kgauss)) / (180.0 * 180.0) *
            sum;
    }

    double total = 0.0;
    for (std::int32_t j = 1; j <= sigmas; ++j) {
        total = total + result.rho[j - 1];
    }
    result.mean = total / static_cast<double>(sigmas);

    double rmax = -999999.0;
    double rmin = 999999.0;
    for (std::int32_t j = 1; j <= sigmas; ++j) {
        if (result.rho[j - 1] < rmin) {
            rmin = result.rho[j - 1];
        }
        if (result.rho[j - 1] > rmax) {
            rmax = result.rho[j - 1];
        }
    }
    result.drho = (rmax - rmin) * 0.5;
    return result;
}

}  // namespace tbres
