// The lanes' paths (plain doubles, NEON, AVX2, AVX-512): each gives every particle
// the bits of the scalar drift and of every other path, whoever shares its
// group; a path this processor lacks is skipped, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/constants.hpp"
#include "dynamics/critical_angle.hpp"
#include "dynamics/kepler_drift.hpp"
#include "dynamics/lane_path.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/test_particles.hpp"
#include "solar_system_fixture.hpp"
#include "support/same_bits.hpp"

namespace tbres {
namespace {

using testing::same_bits;

class LanePaths : public ::testing::TestWithParam<LanePath> {
protected:
    void SetUp() override {
        if (!lane_path_available(GetParam())) {
            GTEST_SKIP() << "this processor has no " << lane_path_name(GetParam()) << " path";
        }
    }
};

void put(LaneGroup& g, int lane, const StateVector& s) {
    put_state(g, lane, s);
    g.live[lane] = 1.0;
}

StateVector at(const LaneGroup& g, int lane) {
    return {{g.x[lane], g.y[lane], g.z[lane]}, {g.vx[lane], g.vy[lane], g.vz[lane]}};
}

void expect_same_state(const StateVector& want, const StateVector& got) {
    EXPECT_TRUE(same_bits(want.position.x, got.position.x));
    EXPECT_TRUE(same_bits(want.position.y, got.position.y));
    EXPECT_TRUE(same_bits(want.position.z, got.position.z));
    EXPECT_TRUE(same_bits(want.velocity.x, got.velocity.x));
    EXPECT_TRUE(same_bits(want.velocity.y, got.velocity.y));
    EXPECT_TRUE(same_bits(want.velocity.z, got.velocity.z));
}

// The drift of every lane is kepler_drift's to the bit, and so the orbit
// propagated by its mean anomaly (gm = 1, a = 1.3 as in kepler_drift's own
// test): short arcs (the series guess and one Halley step), arcs of a
// radian or more (where kepler_drift takes sines and cosines), whole
// periods (reduced first), backwards, the perihelion of an orbit of
// e = 1 - 5e-7 (where kepler_drift bisects), and orbits that are not
// ellipses (left as they were). Each case sits in a different lane among
// main-belt orbits.
TEST_P(LanePaths, DriftIsKeplerDriftToTheBitAndFollowsTheKeplerOrbit) {
    struct Case {
        double a, e, mean_anomaly, dt;
    };
    const Case cases[] = {{1.3, 0.0, 2.5, 0.7},
                          {1.3, 0.0, 2.5, 5.0},
                          {1.3, 0.0, 2.5, -1000.3},
                          {1.3, 0.1, 2.5, 0.3},
                          {1.3, 0.3, 2.5, 1e-9},
                          {1.3, 0.5, 2.5, 0.7},
                          {1.3, 0.5, 2.5, -3.0},
                          {1.3, 0.5, 2.5, 123.456},
                          {1.3, 0.9, 2.5, 0.7},
                          {1.3, 0.9, 2.5, 5.0},
                          {1.3, 0.99, 2.5, 0.05},
                          {1.3, 0.999, 2.5, -3.0},
                          {1.3, 0.999, 2.5, 0.7},
                          {1.3, 0.999, 2.5, 123.456},
                          {1.0, 0.99999953003882724, 1.6018798853842626, -2.3286905495280656}};
    const LaneKernels kernels = lane_kernels(GetParam());
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        const int lane = static_cast<int>(c % lane_group_size);
        const OrbitalElements start{k.a, k.e, 0.2, 0.3, 0.4, k.mean_anomaly};
        LaneGroup group{};
        for (int other = 0; other < lane_group_size; ++other) {
            put(group, other,
                state_from_elements(
                    1.0, {2.2 + 0.1 * other, 0.05 * (other % 5), 0.1, 0.0, 1.0, 0.4 * other}));
        }
        put(group, lane, state_from_elements(1.0, start));
        LaneGroup before = group;
        double bound[lane_group_size];
        kernels.drift(group, 1.0, k.dt, bound);
        SCOPED_TRACE(::testing::Message() << "e = " << k.e << ", dt = " << k.dt);
        for (int l = 0; l < lane_group_size; ++l) {
            StateVector want = at(before, l);
            EXPECT_TRUE(kepler_drift(1.0, want, k.dt).bound);
            EXPECT_EQ(bound[l], 1.0);
            expect_same_state(want, at(group, l));
        }
        OrbitalElements end = start;
        const double n_dt = std::sqrt(1.0 / (k.a * k.a * k.a)) * k.dt;
        end.mean_anomaly += n_dt;
        const StateVector exact = state_from_elements(1.0, end);
        const double tolerance = 2e-15 * (10.0 + std::fabs(n_dt));
        EXPECT_LT(norm(at(group, lane).position - exact.position), 1.3 * tolerance);
        EXPECT_LT(norm(at(group, lane).velocity - exact.velocity),
                  tolerance / std::sqrt(k.a * (1.0 - k.e)));
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    LaneGroup group{};
    for (int l = 0; l < lane_group_size; ++l) {
        put(group, l, state_from_elements(1.0, {2.5, 0.1, 0.1, 0.0, 1.0, 0.3 * l}));
    }
    put(group, 3, {{1.0, 0.0, 0.0}, {0.0, std::sqrt(2.0), 0.0}});  // a parabola
    put(group, 7, {{1.0, 0.0, 0.0}, {0.0, 1.5, 0.1}});             // a hyperbola
    put(group, 11, {{1.0, 0.0, 0.0}, {0.0, nan, 0.0}});
    group.live[13] = 0.0;  // a stopped lane keeps its state
    const LaneGroup before = group;
    double bound[lane_group_size];
    kernels.drift(group, 1.0, 0.1, bound);
    for (const int l : {3, 7, 11, 13}) {
        EXPECT_EQ(bound[l], 0.0) << "lane " << l;
        EXPECT_EQ(at(group, l).position, at(before, l).position) << "lane " << l;
    }
    EXPECT_EQ(bound[4], 1.0);
}

// Particles of every kind, stepped on the path, against the plain path:
// the same outcome to the bit (fates, steps, mean a, verdicts and filtered
// series) with the planets on fixed circles and the eight planets
// interacting. Among them a start inside Jupiter's Hill sphere (on the
// circles, where Jupiter starts at longitude 0), a
// perihelion inside the Sun, orbits in the reference plane, circular,
// retrograde (sampled from the full elements), one at 0.3 au whose steps
// are a third of its period (the drift's slow path every step), and a
// Trojan; 21 particles fill one group and part of the next.
std::vector<ParticleStart> every_kind() {
    const Resonance resonance{5, 6, 2, -5, 2, 3.174373};
    const CriticalAngle sigma = resonance_angle(resonance);
    const CriticalAngle trojan{1, 0, 0, {{5, -1}}};
    const CriticalAngle argument{0, 1, -1, {}};
    std::vector<ParticleStart> starts = {
        {{5.30281, 0.0, 0.0, 0.0, 0.0, 0.0}, {trojan}},
        {{3.0, 0.999, 0.0, 0.0, 0.0, 3.0}, {sigma}},
        {{2.7, 0.0, 0.0, 0.0, 0.0, 1.0}, {sigma, argument}},
        {{2.7, 0.2, 150.0 * degree, 0.4, 1.0, 2.0}, {sigma, argument}},
        {{0.3, 0.1, 0.1, 0.0, 0.0, 0.5}, {argument}},
        {{5.2, 0.05, 5.0 * degree, 0.0, 0.0, 60.0 * degree}, {trojan}},
    };
    for (int i = 0; i < 15; ++i) {
        starts.push_back({{3.17 + 0.001 * i, 0.1, 5.0 * degree, 0.0, 0.0, 0.4 * i}, {sigma}});
    }
    return starts;
}

TEST_P(LanePaths, EveryParticleHasThePlainPathsBits) {
    IntegrationSettings run;
    run.years = 400.0;
    run.filter_years = 4.0;
    run.keep_filtered = true;
    const std::vector<ParticleStart> starts = every_kind();
    const std::int32_t pair[] = {5, 6};
    for (const PlanetSystem& system :
         {PlanetSystem::circular(PlanetTable{}, pair, PlanetMotion::fixed_circles),
          fitted_j2000()}) {
        const std::vector<ParticleOutcome> want =
            ParticleIntegrator(2, LanePath::scalar).integrate(system, starts, run);
        const std::vector<ParticleOutcome> got =
            ParticleIntegrator(3, GetParam()).integrate(system, starts, run);
        EXPECT_EQ(got, want) << system.planets().size() << " planets";
        if (system.motion() == PlanetMotion::interacting) {
            continue;
        }
        EXPECT_EQ(want[0].fate, ParticleFate::planet_encounter);
        EXPECT_EQ(want[1].fate, ParticleFate::sun_encounter);
        for (std::size_t i = 2; i < want.size(); ++i) {
            EXPECT_EQ(want[i].fate, ParticleFate::completed) << "particle " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, LanePaths,
                         ::testing::Values(LanePath::scalar, LanePath::neon, LanePath::avx2,
                                           LanePath::avx512),
                         [](const auto& info) { return std::string(lane_path_name(info.param)); });

// The angles the lanes sample, made from directions, against the angles of
// orbit_angles(): e from 0 to 0.99, inclinations from the reference plane
// to retrograde, each orbit's mean longitude, argument of perihelion and
// node (as lambda - lambda_J, varpi - Omega and Omega - lambda_J; no
// perihelion for e = 0, where it is the direction of rounding errors) in
// the first sample. The largest difference, 5.7e-14 degrees, is a few
// rounding units of a turn.
TEST(LaneSamples, AnglesAreTheFullElementsToRounding) {
    const std::int32_t jupiter[] = {5};
    const PlanetSystem system = PlanetSystem::circular(
        PlanetTable{}, jupiter, PlanetMotion::fixed_circles, std::vector{0.7});
    PlanetTrack track(system, years_to_time(0.05), 1);
    const StepContext context = step_context(track);
    const std::vector<CriticalAngle> angles = {
        {1, 0, 0, {{5, -1}}}, {0, 1, -1, {}}, {0, 0, 1, {{5, -1}}}};
    std::vector<LaneStart> starts;
    std::vector<StateVector> states;
    for (const double e : {0.0, 1e-9, 0.05, 0.3, 0.7, 0.99}) {
        for (const double inc : {0.0, 1e-7, 5.0, 60.0, 89.9, 120.0, 179.0}) {
            for (int turn = 0; turn < 4; ++turn) {
                const OrbitalElements el{
                    2.6, e, inc * degree, 0.3 + 1.7 * turn, 2.1 + 0.9 * turn, 0.2 + 1.4 * turn};
                states.push_back(state_from_elements(1.0, el));
                std::vector<BoundAngle> bound;
                for (const CriticalAngle& a : angles) {
                    bound.push_back(bind_angle(e == 0.0 ? angles[0] : a, system.numbers()));
                }
                starts.push_back({states.back(), bound});
            }
        }
    }
    TestParticles particles(track, context, std::move(starts), LibrationCriterion{1, 1}, 2, true);
    const std::vector<double> longitudes{0.7};
    double largest = 0.0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const OrbitAngles want = orbit_angles(1.0, states[i]);
        const bool circular = i < 28;  // the first 7 x 4 orbits have e = 0
        for (std::size_t a = 0; a < angles.size(); ++a) {
            const BoundAngle bound = bind_angle(circular ? angles[0] : angles[a], system.numbers());
            const double expected = angle_value(bound, want, longitudes) / degree;
            const double got = particles.classifiers(i)[a].filtered()[0];
            largest = std::max(largest, std::fabs(std::remainder(got - expected, 360.0)));
        }
    }
    EXPECT_LT(largest, 1e-12) << largest;  // degrees
}

}  // namespace
}  // namespace tbres
