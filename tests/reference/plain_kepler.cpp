#include "reference/plain_kepler.hpp"

#include <cmath>

namespace tbres {

namespace {

double truncating_remainder(double x, double y) {
    double quotient = x / y;
    if (quotient >= 0.0) {
        quotient = std::floor(quotient);
    } else {
        quotient = -std::floor(-quotient);
    }
    return x - y * quotient;
}

}  // namespace

KeplerSolution plain_kepler(double e, double M) {
    const double twopi = 8.0 * std::atan(1.0);
    M = truncating_remainder(M, twopi);
    double E = M;
    std::int32_t count = 0;
    double Eold = 0.0;
    do {
        Eold = E;
        const double s = std::sin(Eold);
        const double c = std::cos(Eold);
        const double delta = (Eold - e * s - M) / (1.0 - e * c);
        E = ((Eold - delta) + (Eold - delta / (1.0 - e * s * delta))) * 0.5;
        count = count + 1;
        if (count > 20) {
            double X0 = -twopi;
            const double H = twopi / 10.0;
            double X1 = 0.0;
            for (std::int32_t k = 0; k <= 2; ++k) {
                double p = 1.0;
                for (std::int32_t t = 1; t <= k; ++t) {
                    p = p * 10.0;
                }
                const double step = H / p;
                double F0 = X0 - e * std::sin(X0) - M;
                count = 0;
                while (true) {
                    X1 = X0 + step;
                    count = count + 1;
                    if (count > 100) {
                        return KeplerSolution{E, count, M, true};
                    }
                    const double F1 = X1 - e * std::sin(X1) - M;
                    if (F0 * F1 > 0.0) {
                        X0 = X1;
                        F0 = F1;
                    } else {
                        break;
                    }
                }
            }
            return KeplerSolution{X1, count, M, false};
        }
    } while (std::fabs(E - Eold) > 1e-11);
    return KeplerSolution{E, count, M, false};
}

}  // namespace tbres
