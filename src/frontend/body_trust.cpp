/*
 * Sorts the verdict on a critical angle into one of three kinds, and decides whether a run was
 * long enough for that verdict to count as measured. The periods of the orbit and of the libration
 * are worked out here, the latter stretched for the measured amplitude, and judge_trust compares
 * them with the run.
 */
#include "frontend/body_trust.hpp"

#include <cmath>
#include <numbers>

namespace tbres::frontend {

std::string_view angle_kind_name(AngleKind kind) {
    switch (kind) {
        case AngleKind::libration: return "libration";
        case AngleKind::transient: return "transient";
        case AngleKind::circulation: break;
    }
    return "circulation";
}

AngleKind angle_kind(const AngleVerdict& verdict) {
    if (verdict.librating) {
        return AngleKind::libration;
    }
    return verdict.fraction > 0.0 ? AngleKind::transient : AngleKind::circulation;
}

double libration_period_at(double small_period, double amplitude) {
    // Dividing by 360 halves the angle and converts it to radians at once: 90 degrees gives sin(45
    // degrees) = 0.7071.
    const double k = std::sin(amplitude * std::numbers::pi / 360.0);
    // Written as a negation so that a NaN amplitude also ends here.
    if (!(std::fabs(k) < 1.0)) {
        return INFINITY;
    }
    return small_period * 2.0 / std::numbers::pi * std::comp_ellint_1(k);
}

Trust body_trust(const AngleVerdict& verdict, const std::optional<LibrationForecast>& forecast,
                 double a, double run_years) {
    TrustFacts facts{};
    facts.run_years = run_years;
    facts.orbit_period_years = a * std::sqrt(a);
    if (forecast && std::isfinite(forecast->period) && forecast->period > 0.0) {
        facts.libration_period_years =
            verdict.librating && verdict.amplitude
                ? libration_period_at(forecast->period, *verdict.amplitude)
                : forecast->period;
    }
    return judge_trust(facts) == Trust::short_run ? Trust::short_run : Trust::measured;
}

}  // namespace tbres::frontend
