#include "dynamics/libration.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "core/errors.hpp"

namespace tbres {
namespace {

constexpr double pi = std::numbers::pi;

// One sample a year for 10^4 years, judged with bins of 20 samples in 10
// windows (1000 samples each).
const LibrationCriterion criterion{20, 10};
constexpr int samples = 10000;

std::vector<double> series(const std::function<double(double)>& degrees_at) {
    std::vector<double> s;
    for (int t = 0; t < samples; ++t) {
        s.push_back(degrees_at(t));
    }
    return s;
}

// A reproducible noise in [-1, 1).
double noise(int t) {
    const unsigned x = static_cast<unsigned>(t) * 2654435761U;
    return static_cast<double>(x >> 8) / static_cast<double>(1U << 23) - 1.0;
}

// A pendulum sigma'' = -w^2 sin(sigma) from sigma = 0 with speed v (degrees
// a year), sampled yearly: it librates with an amplitude that approaches 180
// degrees as v approaches the separatrix speed 2 w, and circulates beyond.
std::vector<double> pendulum(double omega, double speed) {
    std::vector<double> s;
    double sigma = 0.0;
    double rate = speed * pi / 180.0;
    const int substeps = 100;
    const double h = 1.0 / substeps;
    for (int t = 0; t < samples; ++t) {
        s.push_back(sigma * 180.0 / pi);
        for (int k = 0; k < substeps; ++k) {
            rate -= 0.5 * h * omega * omega * std::sin(sigma);
            sigma += h * rate;
            rate -= 0.5 * h * omega * omega * std::sin(sigma);
        }
    }
    return s;
}

struct Expected {
    bool librating;
    double fraction;
    double centre;     // when librating
    double amplitude;  // when librating
    double tolerance;  // degrees, for both
};

void expect(const AngleVerdict& v, const Expected& want) {
    EXPECT_EQ(v.librating, want.librating);
    EXPECT_EQ(v.fraction, want.fraction);
    if (!want.librating && want.fraction == 0.0) {
        EXPECT_FALSE(v.centre);
        EXPECT_FALSE(v.amplitude);
        return;
    }
    ASSERT_TRUE(v.centre && v.amplitude);
    EXPECT_LT(std::fabs(std::remainder(*v.centre - want.centre, 360.0)), want.tolerance);
    EXPECT_NEAR(*v.amplitude, want.amplitude, want.tolerance);
    EXPECT_GE(*v.centre, 0.0);
    EXPECT_LT(*v.centre, 360.0);
}

// Librations of 150 to 400 years with short-period terms of 5 to 12 years
// (which the 20-year bins remove) and noise, about 0, 180 and 60 degrees,
// wrapping through 0 and 360 as raw angles in [0, 360).
TEST(Libration, LibrationsAboutTheirCentres) {
    const auto wrapped = [](double d) { return d - 360.0 * std::floor(d / 360.0); };
    expect(classify_angle(series([&](double t) {
               return wrapped(40.0 * std::sin(2 * pi * t / 300) + 25.0 * std::sin(2 * pi * t / 7) +
                              10.0 * noise(static_cast<int>(t)));
           }),
                          criterion),
           {true, 1.0, 0.0, 40.0, 5.0});
    expect(classify_angle(series([&](double t) {
               return wrapped(180.0 + 120.0 * std::cos(2 * pi * t / 400) +
                              20.0 * std::sin(2 * pi * t / 12));
           }),
                          criterion),
           {true, 1.0, 180.0, 120.0, 6.0});
    expect(classify_angle(series([&](double t) {
               return wrapped(60.0 + 15.0 * std::sin(2 * pi * t / 150) + 5.0 * noise(static_cast<int>(t)));
           }),
                          criterion),
           {true, 1.0, 60.0, 15.0, 2.0});
}

// Both sides of the separatrix of a pendulum with a 300-year small-amplitude
// period: just inside it the angle swings to within a few degrees of 180
// and still librates; just outside it circulates.
TEST(Libration, EitherSideOfTheSeparatrix) {
    const double omega = 2 * pi / 300;
    const double separatrix = 2.0 * omega * 180.0 / pi;  // degrees a year
    const AngleVerdict inside = classify_angle(pendulum(omega, 0.9999 * separatrix), criterion);
    EXPECT_TRUE(inside.librating);
    EXPECT_EQ(inside.fraction, 1.0);
    EXPECT_GT(*inside.amplitude, 160.0);
    EXPECT_LT(std::fabs(std::remainder(*inside.centre, 360.0)), 10.0);
    const AngleVerdict outside = classify_angle(pendulum(omega, 1.0001 * separatrix), criterion);
    EXPECT_FALSE(outside.librating);
    EXPECT_EQ(outside.fraction, 0.0);
}

// Circulation of a turn in 30 years (faster than a bin: its means step back
// by a third of a turn) and of a turn in 300, both ways round.
TEST(Libration, Circulation) {
    const Expected circulating{false, 0.0, 0.0, 0.0, 0.0};
    expect(classify_angle(series([](double t) { return std::fmod(t * 12.0, 360.0); }), criterion),
           circulating);
    expect(classify_angle(series([](double t) { return std::fmod(-t * 1.2 + 36000.0, 360.0); }),
                          criterion),
           circulating);
}

// A turn in 3000 years circulates over the run, but each 1000-year window
// sees only a third of a turn and so librates: a window cannot tell a
// circulation slower than itself from a libration.
TEST(Libration, CirculationSlowerThanTheWindows) {
    const AngleVerdict slow =
        classify_angle(series([](double t) { return std::fmod(-t * 0.12 + 3600.0, 360.0); }),
                       criterion);
    EXPECT_FALSE(slow.librating);
    EXPECT_EQ(slow.fraction, 1.0);
}

// A temporary capture: libration about 180 for the first half of the run,
// then circulation. Half the windows librate, and the centre and amplitude
// are those of the librating half.
TEST(Libration, TemporaryCapture) {
    expect(classify_angle(series([](double t) {
               return t < samples / 2 ? 180.0 + 50.0 * std::sin(2 * pi * t / 250)
                                      : std::fmod(180.0 + (t - samples / 2) * 1.2, 360.0);
           }),
                          criterion),
           {false, 0.5, 180.0, 50.0, 3.0});
}

// The run's first half is judged as a run of half the length: a libration
// that ends after the middle still librates in it, one that starts there
// does not, and neither does a turn in 4000 years, which the first 5000
// years complete.
TEST(Libration, TheFirstHalfAsARunOfHalfTheLength) {
    const double middle = samples / 2;
    const struct {
        const char* what;
        std::function<double(double)> degrees_at;
        bool first_half;
    } cases[] = {
        {"librating throughout", [](double t) { return 60.0 + 15.0 * std::sin(2 * pi * t / 150); },
         true},
        {"librating until the middle, then circulating",
         [=](double t) {
             return t < middle ? 180.0 + 50.0 * std::sin(2 * pi * t / 250)
                               : std::fmod(180.0 + (t - middle) * 1.2, 360.0);
         },
         true},
        {"circulating until the middle, then librating",
         [=](double t) {
             return t < middle ? std::fmod(t * 1.2, 360.0)
                               : 180.0 + 50.0 * std::sin(2 * pi * t / 250);
         },
         false},
        {"a turn in 4000 years", [](double t) { return std::fmod(t * 0.09, 360.0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(classify_angle(series(c.degrees_at), criterion).librating_first_half,
                  c.first_half);
    }
}

// A run stopped early (a particle that met a planet) librates in the
// windows it completed but not over the run.
TEST(Libration, StoppedRunDoesNotLibrate) {
    AngleClassifier classifier(criterion, samples);
    for (int t = 0; t < 3500; ++t) {
        classifier.add((90.0 + 10.0 * std::sin(2 * pi * t / 200)) * pi / 180.0);
    }
    const AngleVerdict v = classifier.verdict();
    EXPECT_FALSE(v.librating);
    EXPECT_FALSE(v.librating_first_half);  // stopped before the middle
    EXPECT_EQ(v.fraction, 0.3);
    EXPECT_NEAR(*v.centre, 90.0, 1.0);
}

TEST(Libration, KeepsTheFilteredSeries) {
    AngleClassifier classifier({4, 2}, 10, true);
    for (int t = 0; t < 10; ++t) {
        classifier.add(t < 4 ? -0.1 : 0.2);  // radians; the last 2 fill no bin
    }
    ASSERT_EQ(classifier.filtered().size(), 2U);
    EXPECT_NEAR(classifier.filtered()[0], 360.0 - 0.1 * 180.0 / pi, 1e-12);
    EXPECT_NEAR(classifier.filtered()[1], 0.2 * 180.0 / pi, 1e-12);
}

TEST(Libration, RefusesTooFewSamples) {
    EXPECT_THROW(AngleClassifier({20, 10}, 199), InvalidInput);
    EXPECT_NO_THROW(AngleClassifier({20, 10}, 200));
    EXPECT_THROW(AngleClassifier({0, 10}, 1000), InvalidInput);
    EXPECT_THROW(AngleClassifier({20, 0}, 1000), InvalidInput);
}

}  // namespace
}  // namespace tbres
