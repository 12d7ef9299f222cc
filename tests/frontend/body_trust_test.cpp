// A body's verdict: its kind from the fraction of the run that librates,
// and its trust from the run against 20 orbits and three libration periods
// at the measured amplitude (the pendulum's period grows with it).
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/body_trust.hpp"

namespace tbres::frontend {
namespace {

TEST(BodyTrust, KindAndTrustOfARowsVerdict) {
    // K(sin 45 deg) = 1.8540746773: a 90-degree libration takes 1.18 times
    // the small-amplitude period.
    EXPECT_NEAR(libration_period_at(1000.0, 90.0), 1180.3406, 1e-4);
    EXPECT_TRUE(std::isinf(libration_period_at(1000.0, 180.0)));

    const AngleVerdict libration{true, 1.0, 0.0, 90.0};
    const AngleVerdict transient{false, 0.3, 10.0, 40.0};
    const AngleVerdict circulation{false, 0.0, std::nullopt, std::nullopt};
    EXPECT_EQ(angle_kind_name(angle_kind(libration)), "libration");
    EXPECT_EQ(angle_kind_name(angle_kind(transient)), "transient");
    EXPECT_EQ(angle_kind_name(angle_kind(circulation)), "circulation");

    const LibrationForecast forecast{0.0, 1e-9, 1e-3, 1000.0};
    const struct {
        const char* what;
        AngleVerdict verdict;
        std::optional<LibrationForecast> forecast;
        double years;
        Trust trust;
    } cases[] = {
        {"three periods at its amplitude", libration, forecast, 3600.0, Trust::measured},
        {"three small-amplitude periods only", libration, forecast, 3100.0, Trust::short_run},
        {"circulating: the forecast's period", circulation, forecast, 3100.0, Trust::measured},
        {"no forecast: 20 orbits", libration, std::nullopt, 110.0, Trust::measured},
        {"fewer than 20 orbits", circulation, std::nullopt, 100.0, Trust::short_run},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trust_name(body_trust(c.verdict, c.forecast, 3.0, c.years)),
                  trust_name(c.trust))
            << c.what;
    }
}

}  // namespace
}  // namespace tbres::frontend
