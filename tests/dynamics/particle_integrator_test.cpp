#include "dynamics/particle_integrator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/processors.hpp"
#include "dynamics/planet_track.hpp"
#include "solar_system_fixture.hpp"

namespace tbres {
namespace {

const CriticalAngle trojan{1, 0, 0, {{5, -1}}};          // lambda - lambda_J
const CriticalAngle hilda{-2, -1, 0, {{5, 3}}};          // 3 lambda_J - 2 lambda - varpi
const Resonance three_body{5, 6, 2, -5, 2, 3.174373};    // 2 n - 5 n_J + 2 n_S = 0

PlanetSystem jupiter_saturn(PlanetMotion motion) {
    return PlanetSystem::circular(PlanetTable{}, std::vector<std::int32_t>{5, 6}, motion);
}

IntegrationSettings years(double length) {
    IntegrationSettings s;
    s.years = length;
    return s;
}

void expect_libration(const AngleVerdict& v, double centre, double tolerance) {
    ASSERT_TRUE(v.librating);
    EXPECT_EQ(v.fraction, 1.0);
    EXPECT_LT(std::fabs(std::remainder(*v.centre - centre, 360.0)), tolerance) << *v.centre;
}

// Trojans about L4 (+60) and L5 (-60), a Hilda in the 3:2 with Jupiter about
// 0, and a particle at 2.6 au (between the 3:1 and 5:2) whose Hilda and
// Trojan angles circulate: with both circular models over 5000 years, and
// with the solar-system model, where the particles start from Jupiter's
// J2000 longitude.
TEST(ParticleIntegrator, KnownLibrationsAndACirculation) {
    ParticleIntegrator integrator(4);
    for (const PlanetSystem& system : {jupiter_saturn(PlanetMotion::fixed_circles),
                                       jupiter_saturn(PlanetMotion::interacting), fitted_j2000()}) {
        const double lj = system.planets()[*system.place_of(5)].longitude;
        const std::vector<ParticleStart> starts = {
            {{5.2, 0.05, 5.0 * degree, 0.0, 0.0, lj + 50.0 * degree}, {trojan}},
            {{5.2, 0.05, 5.0 * degree, 0.0, 0.0, lj - 70.0 * degree}, {trojan}},
            {{3.97, 0.2, 5.0 * degree, 0.0, lj, 0.0}, {hilda}},
            {{2.6, 0.1, 5.0 * degree, 0.0, 0.0, 0.0}, {hilda, trojan}},
        };
        const std::vector<ParticleOutcome> out = integrator.integrate(system, starts, years(5000));
        SCOPED_TRACE(::testing::Message() << system.planets().size() << " planets");
        for (const ParticleOutcome& o : out) {
            EXPECT_EQ(o.fate, ParticleFate::completed);
            EXPECT_EQ(o.years, 5000.0);
        }
        expect_libration(out[0].verdicts[0], 60.0, 8.0);
        expect_libration(out[1].verdicts[0], 300.0, 8.0);
        expect_libration(out[2].verdicts[0], 0.0, 10.0);
        EXPECT_NEAR(out[2].a_mean, 3.96, 0.01);
        for (const AngleVerdict& v : out[3].verdicts) {
            EXPECT_FALSE(v.librating);
            EXPECT_EQ(v.fraction, 0.0);
        }
    }
}

// Round values near Europa's and Ganymede's about Jupiter.
SystemDescription two_satellites() {
    SystemDescription s;
    s.name = "two satellites";
    s.central = {"Jupiter", 9.5459e-4};
    s.companions = {{"Europa", 0.004486, 2.5e-5}, {"Ganymede", 0.007155, 7.8e-5}};
    return s;
}

// About another central body the drift, the elements and the Hill radii
// follow its mass: Trojans of Ganymede on fixed circles about Jupiter
// (0.00095 solar masses) librate about L4 and L5 over 20 years (1000 of
// Ganymede's periods) at Ganymede's a; with the Sun's GM the same starts
// would leave on hyperbolae at once.
TEST(ParticleIntegrator, TrojansOfASatelliteAboutItsPlanet) {
    const PlanetTable jupiter(two_satellites());
    const PlanetSystem system = PlanetSystem::circular(jupiter, std::vector<std::int32_t>{1, 2},
                                                       PlanetMotion::fixed_circles);
    EXPECT_EQ(system.central_gm(), jupiter.central_mass());
    const CriticalAngle ganymede_trojan{1, 0, 0, {{2, -1}}};
    const std::vector<ParticleStart> starts = {
        {{0.007155, 0.0, 1.0 * degree, 0.0, 0.0, 55.0 * degree}, {ganymede_trojan}},
        {{0.007155, 0.0, 1.0 * degree, 0.0, 0.0, -65.0 * degree}, {ganymede_trojan}},
    };
    IntegrationSettings run;
    run.years = 20.0;
    run.step_years = 0.0005;
    run.sample_years = 0.005;
    run.filter_years = 0.2;
    ParticleIntegrator integrator(2);
    const std::vector<ParticleOutcome> out = integrator.integrate(system, starts, run);
    for (const ParticleOutcome& o : out) {
        EXPECT_EQ(o.fate, ParticleFate::completed);
        EXPECT_NEAR(o.a_mean / 0.007155, 1.0, 1e-3);
    }
    expect_libration(out[0].verdicts[0], 60.0, 8.0);
    expect_libration(out[1].verdicts[0], 300.0, 8.0);
}

// A particle in the three-body resonance 2 n - 5 n_J + 2 n_S = 0 at its
// location (mean a 3.17437 au: the osculating start 3.1727 at sigma 180 on
// the fixed circles, found as the verification grid finds it), librating
// about 180 degrees for 10^5 years; one 0.01 au outside circulates.
TEST(ParticleIntegrator, ThreeBodyResonanceLibrates) {
    ParticleIntegrator integrator(2);
    const CriticalAngle angle = resonance_angle(three_body);
    // sigma = 2 lambda - 5 lambda_J + 2 lambda_S - varpi = 180 with the planets
    // at longitude 0 and varpi = 0: lambda = 90 degrees.
    const std::vector<ParticleStart> starts = {
        {{3.1727, 0.1, 5.0 * degree, 0.0, 0.0, 90.0 * degree}, {angle}},
        {{3.1827, 0.1, 5.0 * degree, 0.0, 0.0, 90.0 * degree}, {angle}},
    };
    const std::vector<ParticleOutcome> out =
        integrator.integrate(jupiter_saturn(PlanetMotion::fixed_circles), starts, years(1e5));
    expect_libration(out[0].verdicts[0], 180.0, 10.0);
    EXPECT_NEAR(out[0].a_mean, three_body.location, 3e-4);
    EXPECT_FALSE(out[1].verdicts[0].librating);
}

std::vector<ParticleStart> small_grid() {
    std::vector<ParticleStart> starts;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            starts.push_back({{3.172 + 0.001 * i, 0.1, 5.0 * degree, 0.0, 0.0, 1.6 * j},
                              {resonance_angle(three_body), hilda}});
        }
    }
    return starts;
}

// Every outcome, the filtered series included, is the same to the last bit
// on 1, 2 and 7 threads, run again, and with the particles given in the
// reverse order, for the fixed circles and for the interacting solar system.
TEST(ParticleIntegrator, SameBitsForAnyThreadsRunOrOrder) {
    IntegrationSettings run = years(2000);
    run.keep_filtered = true;
    const std::vector<ParticleStart> starts = small_grid();
    std::vector<ParticleStart> reversed(starts.rbegin(), starts.rend());
    for (const PlanetSystem& system : {jupiter_saturn(PlanetMotion::fixed_circles),
                                       fitted_j2000()}) {
        ParticleIntegrator one(1);
        const std::vector<ParticleOutcome> want = one.integrate(system, starts, run);
        ASSERT_EQ(want.size(), starts.size());
        EXPECT_EQ(want[0].filtered[0].size(), 100U);
        EXPECT_EQ(one.integrate(system, starts, run), want);
        for (const unsigned threads : {2U, 7U}) {
            ParticleIntegrator many(threads);
            EXPECT_EQ(many.integrate(system, starts, run), want) << threads << " threads";
        }
        std::vector<ParticleOutcome> back = ParticleIntegrator(3).integrate(system, reversed, run);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, want);
    }
}

// A poll that throws stops the run with its exception; the integrator then
// runs the next call as a new one would. Progress rises to the run's steps.
// (The stopped run is far longer than the poll interval on any machine.)
TEST(ParticleIntegrator, PollStopsTheRunAndProgressReachesTheEnd) {
    struct Stop {};
    const PlanetSystem system = jupiter_saturn(PlanetMotion::fixed_circles);
    const std::vector<ParticleStart> starts = small_grid();
    const IntegrationSettings run = years(1e6);
    ParticleIntegrator integrator(3);
    int polls = 0;
    EXPECT_THROW(integrator.integrate(system, starts, run,
                                      [&] {
                                          if (++polls == 2) {
                                              throw Stop();
                                          }
                                      }),
                 Stop);
    std::vector<std::int64_t> seen;
    const IntegrationSettings short_run = years(2000);
    const std::vector<ParticleOutcome> out = integrator.integrate(
        system, starts, short_run, {}, [&](std::int64_t done, std::int64_t steps) {
            EXPECT_EQ(steps, 40000);
            seen.push_back(done);
        });
    EXPECT_EQ(out, ParticleIntegrator(1).integrate(system, starts, short_run));
    ASSERT_GE(seen.size(), 2U);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 40000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// Particles that the map cannot follow are stopped and say why: one
// starting 0.1 au from Jupiter, one whose perihelion (0.003 au) is inside
// the Sun, and one on an orbit that the first drift finds unbound.
TEST(ParticleIntegrator, StopsParticlesItCannotFollow) {
    const PlanetSystem system = jupiter_saturn(PlanetMotion::fixed_circles);
    ParticleIntegrator integrator(2);
    const std::vector<ParticleStart> starts = {
        {{5.30281, 0.0, 0.0, 0.0, 0.0, 0.0}, {trojan}},
        {{3.0, 0.999, 0.0, 0.0, 0.0, 3.0}, {trojan}},
    };
    IntegrationSettings run = years(100);
    run.windows = 1;
    const std::vector<ParticleOutcome> out = integrator.integrate(system, starts, run);
    EXPECT_EQ(out[0].fate, ParticleFate::planet_encounter);
    EXPECT_EQ(out[0].encounter_planet, 5);
    EXPECT_EQ(out[0].years, 0.0);
    EXPECT_EQ(out[1].fate, ParticleFate::sun_encounter);
    EXPECT_GT(out[1].years, 0.0);
    EXPECT_LT(out[1].years, 5.3);
    for (const ParticleOutcome& o : out) {
        EXPECT_FALSE(o.verdicts[0].librating);
    }

    PlanetTrack track(system, 0.3, 10);
    const StepContext context = step_context(track);
    TestParticles unbound(track, context, {{{{3.0, 0.0, 0.0}, {0.0, 1.0, 0.0}}, {}}},
                          LibrationCriterion{1, 1}, 2, false);
    TrackBlock block;
    track.fill(block, 10);
    unbound.advance(block);
    EXPECT_EQ(unbound.fate(0), ParticleFate::escaped);
    EXPECT_EQ(unbound.steps_taken(0), 0);
}

TEST(RunPlan, StepsSamplesAndBins) {
    const RunPlan plan = plan_run(IntegrationSettings{});
    EXPECT_EQ(plan.steps, 2000000);
    EXPECT_EQ(plan.sample_every, 20);
    EXPECT_EQ(plan.samples, 100001);
    EXPECT_EQ(plan.criterion.samples_per_bin, 20);
    EXPECT_EQ(plan.criterion.windows, 10);
    EXPECT_EQ(plan.step, 0.05 * 365.25 * gaussian_constant);
}

TEST(RunPlan, RefusesRunsItCannotMake) {
    const auto with = [](auto change) {
        IntegrationSettings s;
        change(s);
        return s;
    };
    const IntegrationSettings bad[] = {
        with([](IntegrationSettings& s) { s.years = 0.0; }),
        with([](IntegrationSettings& s) { s.years = NAN; }),
        with([](IntegrationSettings& s) { s.step_years = -0.05; }),
        with([](IntegrationSettings& s) { s.step_years = INFINITY; }),
        with([](IntegrationSettings& s) { s.step_years = 1e-5; }),   // 1e10 steps
        with([](IntegrationSettings& s) { s.years = 1e300; }),
        with([](IntegrationSettings& s) { s.sample_years = 0.0; }),
        with([](IntegrationSettings& s) { s.filter_years = -1.0; }),
        with([](IntegrationSettings& s) { s.windows = 0; }),
        with([](IntegrationSettings& s) { s.years = 150.0; }),       // 7 bins, 10 windows
    };
    for (const IntegrationSettings& s : bad) {
        EXPECT_THROW(plan_run(s), InvalidInput) << s.years << " " << s.step_years;
    }
    EXPECT_EQ(ParticleIntegrator(5000).thread_count(), capped_thread_count(5000));
}

}  // namespace
}  // namespace tbres
