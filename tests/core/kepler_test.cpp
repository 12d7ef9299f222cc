#include "core/kepler.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "reference/plain_kepler.hpp"
#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;

const double two_pi = 8.0 * std::atan(1.0);

// The root of x - e sin x = M by bisection, independent of the solver.
double kepler_root(double e, double M) {
    double lo = M - std::fabs(e) - 1.0;
    double hi = M + std::fabs(e) + 1.0;
    for (int step = 0; step < 200; ++step) {
        const double mid = 0.5 * (lo + hi);
        if (mid - e * std::sin(mid) - M < 0.0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

// How many passes the averaged Newton iteration from E = M needs until a pass
// moves E by at most 1e-11, ignoring the pass limit.
int unlimited_passes(double e, double M) {
    double E = M;
    for (int pass = 1; pass <= 100; ++pass) {
        const double old = E;
        const double d = (old - e * std::sin(old) - M) / (1.0 - e * std::cos(old));
        E = ((old - d) + (old - d / (1.0 - e * std::sin(old) * d))) * 0.5;
        if (!(std::fabs(E - old) > 1e-11)) {
            return pass;
        }
    }
    return 0;
}

struct CircularCase {
    double M;
    double reduced;  // the truncating remainder by 2 pi: sign of M kept
};

TEST(KeplerSolver, CircularOrbitReturnsTheReducedMeanAnomalyAfterOnePass) {
    const CircularCase cases[] = {
        {1.0, 1.0},
        {7.0, 7.0 - two_pi},
        {-1.0, -1.0},
        {-7.0, -7.0 + two_pi},
        {20.0, 20.0 - 3.0 * two_pi},
        {-20.0, -20.0 + 3.0 * two_pi},
    };
    for (const CircularCase& c : cases) {
        SCOPED_TRACE(c.M);
        const KeplerSolution s = solve_kepler(0.0, c.M);
        EXPECT_NEAR(s.reduced_M, c.reduced, 1e-14);
        EXPECT_TRUE(same_bits(s.reduced_M, s.E));
        EXPECT_EQ(s.count, 1);
        EXPECT_FALSE(s.failed);
    }
    EXPECT_TRUE(same_bits(7.0 - two_pi, solve_kepler(0.0, 7.0).E));
    EXPECT_TRUE(same_bits(-1.0, solve_kepler(0.0, -1.0).E));
    // Far from zero the remainder carries the rounding of y*q, unlike the
    // exact remainder of fmod.
    EXPECT_TRUE(same_bits(1e6 - two_pi * 159154.0, solve_kepler(0.0, 1e6).reduced_M));
    EXPECT_FALSE(same_bits(std::fmod(1e6, two_pi), solve_kepler(0.0, 1e6).reduced_M));
}

struct ConvergingCase {
    double e, M;
    int count;
};

TEST(KeplerSolver, FirstStageConvergesToTheRootWithinTwentyPasses) {
    const ConvergingCase cases[] = {
        {0.5, 1.0, 4},
        {0.3, 3.0, 3},
        // Converges on its 20th pass: the last one accepted.
        {0.99978371934488197, 0.15084745092362536, 20},
    };
    for (const ConvergingCase& c : cases) {
        SCOPED_TRACE(c.e);
        const KeplerSolution s = solve_kepler(c.e, c.M);
        EXPECT_EQ(s.count, c.count);
        EXPECT_FALSE(s.failed);
        EXPECT_NEAR(s.E, kepler_root(c.e, c.M), 1e-11);
    }
    EXPECT_NEAR(solve_kepler(0.5, 1.0).E, 1.4987, 1e-4);
    EXPECT_NEAR(solve_kepler(0.3, 3.0).E, 3.0326, 1e-4);
}

struct ScanCase {
    double e, M;
    int count;  // steps of the finest scan level
};

TEST(KeplerSolver, ScanReturnsTheFinestGridPointJustPastTheRoot) {
    const ScanCase cases[] = {
        // Stage 1 needs 24 passes.
        {1.0 - 1e-3, 0.01, 2},
        // Stage 1 would converge on its 21st pass, which is never accepted.
        {0.99034490850090884, 0.10044912133434188, 3},
    };
    ASSERT_EQ(unlimited_passes(cases[0].e, cases[0].M), 24);
    ASSERT_EQ(unlimited_passes(cases[1].e, cases[1].M), 21);
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.e);
        const KeplerSolution s = solve_kepler(c.e, c.M);
        const double above = s.E - kepler_root(c.e, c.M);
        EXPECT_EQ(s.count, c.count);
        EXPECT_FALSE(s.failed);
        EXPECT_GT(above, 0.0);
        EXPECT_LE(above, two_pi / 1000.0);
    }
    const KeplerSolution s = solve_kepler(1.0 - 1e-3, 0.01);
    EXPECT_NEAR(s.E - kepler_root(1.0 - 1e-3, 0.01), 2e-3, 5e-4);
}

TEST(KeplerSolver, ParabolicStartDividesZeroByZeroAndReturnsNaN) {
    const KeplerSolution s = solve_kepler(1.0, 0.0);
    EXPECT_TRUE(std::isnan(s.E));
    EXPECT_EQ(s.count, 1);
    EXPECT_FALSE(s.failed);
}

TEST(KeplerSolver, MatchesThePlainTranscriptionBitForBit) {
    const double eccentricities[] = {0.0, 0.3, 0.9, 0.99, 0.995, 0.999, 1.0 - 1e-3, 1.0, 1.5, -0.5};
    std::vector<double> anomalies;
    for (double M = -20.0; M <= 20.0; M += 0.37) {
        anomalies.push_back(M);
    }
    const double h = two_pi / 180.0;
    double M = -h;
    for (int i = 0; i < 180; ++i) {
        M = M + h;
        anomalies.push_back(M);
    }
    for (const double e : eccentricities) {
        for (const double m : anomalies) {
            SCOPED_TRACE(::testing::Message() << "e " << e << " M " << m);
            const KeplerSolution want = plain_kepler(e, m);
            const KeplerSolution got = solve_kepler(e, m);
            EXPECT_TRUE(same_bits(want.E, got.E));
            EXPECT_TRUE(same_bits(want.reduced_M, got.reduced_M));
            EXPECT_EQ(want.count, got.count);
            EXPECT_EQ(want.failed, got.failed);
        }
    }
}

}  // namespace
}  // namespace tbres
