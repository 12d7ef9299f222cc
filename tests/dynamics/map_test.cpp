// The map's physics: exact Kepler motion when the planets have no mass,
// time reversal, and the integrals it must keep bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/constants.hpp"
#include "dynamics/critical_angle.hpp"
#include "dynamics/nbody_units.hpp"
#include "dynamics/planet_track.hpp"
#include "dynamics/test_particles.hpp"
#include "solar_system_fixture.hpp"

namespace tbres {
namespace {

constexpr std::int64_t block = 1024;

TestParticles particles_at(const PlanetTrack& track, const StepContext& context,
                           const std::vector<StateVector>& starts) {
    std::vector<LaneStart> lanes;
    for (const StateVector& s : starts) {
        lanes.push_back({s, {}});
    }
    return TestParticles(track, context, std::move(lanes), LibrationCriterion{1, 1}, 2, false);
}

// Advances the track and the particles by `steps`, calling after(track)
// after each block.
template <typename After>
void advance(PlanetTrack& track, TestParticles& particles, std::int64_t steps, After after) {
    TrackBlock b;
    for (std::int64_t done = 0; done < steps; done += block) {
        track.fill(b, std::min(block, steps - done));
        particles.advance(b);
        after(track);
    }
}

PlanetSystem planets(std::vector<std::int32_t> numbers, PlanetMotion motion) {
    return PlanetSystem::circular(PlanetTable{}, numbers, motion);
}

// With a planet of zero mass every kick is zero and the map is a chain of
// drifts: after 10^4 steps the particle is where Kepler's equation puts it,
// to the rounding that 10^4 drifts accumulate.
TEST(Map, MasslessPlanetLeavesKeplerMotion) {
    for (const PlanetMotion motion : {PlanetMotion::fixed_circles, PlanetMotion::interacting}) {
        std::vector<SystemPlanet> jupiter(1, planets({5}, motion).planets()[0]);
        jupiter[0].gm = 0.0;
        const PlanetSystem system(motion, jupiter);
        for (const double e : {0.0, 0.3, 0.8}) {
            const OrbitalElements start{2.5, e, 0.3, 1.0, 2.0, 0.5};
            const double h = years_to_time(0.05);
            PlanetTrack track(system, h, 100);
            const StepContext context = step_context(track);
            TestParticles p = particles_at(track, context, {state_from_elements(1.0, start)});
            advance(track, p, 10000, [](const PlanetTrack&) {});
            OrbitalElements end = start;
            end.mean_anomaly += std::sqrt(1.0 / (2.5 * 2.5 * 2.5)) * (10000 * h);
            EXPECT_LT(norm(p.state(0).position - state_from_elements(1.0, end).position), 5e-10)
                << "e " << e;
        }
    }
}

// 40000 steps forward, then as many back from where the planets and the
// particle arrived: the map is time-reversible, so all return to the start
// but for rounding.
TEST(Map, RunsBackToItsStart) {
    for (const PlanetMotion motion : {PlanetMotion::fixed_circles, PlanetMotion::interacting}) {
        const PlanetSystem system = planets({5, 6}, motion);
        const double h = years_to_time(0.05);
        const std::int64_t steps = 40000;
        const StateVector start = state_from_elements(1.0, {2.6, 0.1, 0.1, 0.3, 0.2, 1.0});
        PlanetTrack forward(system, h, steps);
        const StepContext context = step_context(forward);
        TestParticles p = particles_at(forward, context, {start});
        advance(forward, p, steps, [](const PlanetTrack&) {});

        std::vector<SystemPlanet> arrived(system.planets().begin(), system.planets().end());
        const std::vector<StateVector> states = forward.heliocentric_states();
        for (std::size_t j = 0; j < arrived.size(); ++j) {
            arrived[j].start = states[j];
            arrived[j].longitude += arrived[j].mean_motion * (static_cast<double>(steps) * h);
        }
        PlanetTrack back(PlanetSystem(motion, arrived), -h, steps);
        const StepContext back_context = step_context(back);
        StateVector turned = p.state(0);
        turned.velocity += forward.sun_offset();
        TestParticles q = particles_at(back, back_context, {turned});
        advance(back, q, steps, [](const PlanetTrack&) {});
        StateVector returned = q.state(0);
        returned.velocity += back.sun_offset();

        EXPECT_GT(norm(turned.position - start.position), 1.0);
        EXPECT_LT(norm(returned.position - start.position), 3e-9);
        EXPECT_LT(norm(returned.velocity - start.velocity), 1e-9);
        for (std::size_t j = 0; j < arrived.size(); ++j) {
            EXPECT_LT(norm(back.heliocentric_states()[j].position - system.planets()[j].start.position),
                      3e-9);
        }
    }
}

// What a particle's classifier samples is its angle from its heliocentric
// osculating elements and the planets' osculating mean longitudes (about
// the Sun, gm = 1 + m), computed here from the states after a block: with
// interacting planets the particle's velocity is barycentric, and its
// heliocentric one needs the Sun's share added.
TEST(Map, SamplesTheHeliocentricAngles) {
    const Resonance resonance{5, 6, 2, -5, 2, 3.174373};
    for (const PlanetSystem& system :
         {planets({5, 6}, PlanetMotion::fixed_circles), planets({5, 6}, PlanetMotion::interacting),
          fitted_j2000()}) {
        PlanetTrack track(system, years_to_time(0.05), block);
        const StepContext context = step_context(track);
        const BoundAngle angle = bind_angle(resonance_angle(resonance), system.numbers());
        std::vector<LaneStart> start{
            {state_from_elements(1.0, {3.17, 0.1, 0.1, 0.3, 0.2, 1.0}), {angle}}};
        TestParticles p(track, context, std::move(start), LibrationCriterion{1, 1}, 2, true);
        advance(track, p, block, [](const PlanetTrack&) {});
        StateVector heliocentric = p.state(0);
        heliocentric.velocity += track.sun_offset();
        std::vector<double> longitudes;
        const std::vector<StateVector> states = track.heliocentric_states();
        for (std::size_t j = 0; j < states.size(); ++j) {
            longitudes.push_back(
                orbit_angles(1.0 + system.planets()[j].gm, states[j]).mean_longitude);
        }
        const double want = angle_value(angle, orbit_angles(1.0, heliocentric), longitudes);
        ASSERT_EQ(p.classifiers(0)[0].filtered().size(), 2U);
        EXPECT_NEAR(std::remainder(p.classifiers(0)[0].filtered()[1] - want / degree, 360.0), 0.0,
                    1e-9)
            << system.planets().size() << " planets";
    }
}

// The circular restricted three-body problem (Jupiter alone on its fixed
// circle) keeps the Jacobi constant
//   C = v^2/2 - 1/r - m (1/|r - r_J| - r.r_J/|r_J|^3) - n_J (x v_y - y v_x).
// The map keeps it to O(h^2): halving the step divides the largest error by
// about 4, and the error does not grow over the run.
double largest_jacobi_error(double step_years, std::int64_t steps) {
    const PlanetSystem system = planets({5}, PlanetMotion::fixed_circles);
    const SystemPlanet& jupiter = system.planets()[0];
    PlanetTrack track(system, years_to_time(step_years), steps);
    const StepContext context = step_context(track);
    const std::vector<StateVector> starts = {
        state_from_elements(1.0, {2.9, 0.1, 5.0 * degree, 0.0, 0.0, 1.0}),
        state_from_elements(1.0, {3.97, 0.2, 5.0 * degree, 0.0, 0.0, 0.0})};
    TestParticles p = particles_at(track, context, starts);
    const auto jacobi = [&](const StateVector& s, const StateVector& planet) {
        const Vector3& r = s.position;
        const Vector3& v = s.velocity;
        const double a3 = jupiter.radius * jupiter.radius * jupiter.radius;
        return 0.5 * dot(v, v) - 1.0 / norm(r) -
               jupiter.gm * (1.0 / norm(r - planet.position) - dot(r, planet.position) / a3) -
               jupiter.mean_motion * (r.x * v.y - r.y * v.x);
    };
    std::vector<double> start;
    for (std::size_t i = 0; i < p.size(); ++i) {
        start.push_back(jacobi(p.state(i), track.heliocentric_states()[0]));
    }
    double largest = 0.0;
    advance(track, p, steps, [&](const PlanetTrack& t) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            const double c = jacobi(p.state(i), t.heliocentric_states()[0]);
            largest = std::max(largest, std::fabs((c - start[i]) / start[i]));
        }
    });
    return largest;
}

TEST(Map, KeepsTheJacobiConstantToSecondOrder) {
    const double coarse = largest_jacobi_error(0.05, 40000);
    const double fine = largest_jacobi_error(0.025, 80000);
    EXPECT_LT(coarse, 1e-6);
    EXPECT_GT(coarse / fine, 3.5);
    EXPECT_LT(coarse / fine, 4.5);
}

// The eight planets' energy over 2000 years at the default step: bounded at
// the 1e-6 level (over 10^5 years it stays below 1e-6: bench/integrator_accuracy).
TEST(Map, SolarSystemKeepsItsEnergy) {
    PlanetTrack track(fitted_j2000(), years_to_time(0.05), 1000);
    const double start = track.energy();
    TestParticles none = particles_at(track, step_context(track), {});
    double largest = 0.0;
    advance(track, none, 40000, [&](const PlanetTrack& t) {
        largest = std::max(largest, std::fabs((t.energy() - start) / start));
    });
    EXPECT_LT(largest, 2e-6);
    EXPECT_GT(largest, 0.0);
}

}  // namespace
}  // namespace tbres
