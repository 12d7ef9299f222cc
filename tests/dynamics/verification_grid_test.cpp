#include "dynamics/verification_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "core/resonance_search.hpp"
#include "dynamics/default_a_span.hpp"
#include "solar_system_fixture.hpp"

namespace tbres {
namespace {

const Resonance three_body{5, 6, 2, -5, 2, 3.174373};

VerificationSettings small_settings() {
    VerificationSettings s;
    s.resonance = three_body;
    s.orbit = {0.1, 5.0, 0.0};
    s.a_span = 0.002;
    s.a_points = 5;
    s.sigma_points = 4;
    s.run.years = 2000.0;
    s.calibration_years = 200.0;
    return s;
}

TEST(VerificationGrid, PointsInParticleOrder) {
    const std::vector<GridPoint> points = grid_points(small_settings(), three_body.location);
    ASSERT_EQ(points.size(), 20U);
    const double a[] = {3.172373, 3.173373, 3.174373, 3.175373, 3.176373};
    for (std::size_t i = 0; i < 5; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_NEAR(points[4 * i + j].a0, a[i], 1e-15);
            EXPECT_EQ(points[4 * i + j].sigma0, 90.0 * static_cast<double>(j));
        }
    }
    EXPECT_EQ(points[8].a0, three_body.location);
    VerificationSettings one = small_settings();
    one.a_points = 1;
    one.sigma_points = 1;
    ASSERT_EQ(grid_points(one, 3.1).size(), 1U);
    EXPECT_EQ(grid_points(one, 3.1)[0].a0, 3.1);
}

TEST(VerificationGrid, RefusesSettingsItCannotUse) {
    const auto with = [](auto change) {
        VerificationSettings s = small_settings();
        change(s);
        return s;
    };
    const VerificationSettings bad[] = {
        with([](VerificationSettings& s) { s.a_points = 4; }),
        with([](VerificationSettings& s) { s.a_points = 0; }),
        with([](VerificationSettings& s) { s.a_points = max_a_points + 2; }),
        with([](VerificationSettings& s) { s.sigma_points = 0; }),
        with([](VerificationSettings& s) { s.a_span = 0.0; }),
        with([](VerificationSettings& s) { s.a_span = 3.2; }),
        with([](VerificationSettings& s) { s.a_span = NAN; }),
        with([](VerificationSettings& s) { s.node = INFINITY; }),
        with([](VerificationSettings& s) { s.resonance.k0 = 0; }),
        with([](VerificationSettings& s) { s.resonance.location = -1.0; }),
        with([](VerificationSettings& s) { s.orbit.e = 1.0; }),
        with([](VerificationSettings& s) { s.other_planets = {7, 7}; }),
        with([](VerificationSettings& s) { s.other_planets = {5}; }),
        with([](VerificationSettings& s) {
            s.model = PlanetModel::solar_system;
            s.other_planets = {7};
        }),
        with([](VerificationSettings& s) { s.run.step_years = 0.0; }),
        with([](VerificationSettings& s) { s.calibration_years = 3000.0; }),
    };
    for (const VerificationSettings& s : bad) {
        EXPECT_THROW(check_verification(s), InvalidInput);
    }
    VerificationSettings osculating = with([](VerificationSettings& s) {
        s.starting_a = StartingA::osculating;
        s.calibration_years = 3000.0;  // not used
    });
    EXPECT_NO_THROW(check_verification(osculating));
}

// Each particle starts with the critical angle the grid gives it, with the
// planets where each model puts them at the start.
TEST(VerificationGrid, ParticlesStartAtTheirSigma) {
    for (const PlanetModel model : {PlanetModel::circular, PlanetModel::solar_system}) {
        VerificationSettings s = small_settings();
        s.model = model;
        s.node = 30.0;
        s.orbit.argper = 100.0;
        const PlanetSystem system = model == PlanetModel::solar_system
                                        ? fitted_j2000()
                                        : verification_system(PlanetTable{}, s);
        std::vector<double> longitudes;
        for (const SystemPlanet& p : system.planets()) {
            longitudes.push_back(p.longitude);
        }
        for (const GridPoint& point : grid_points(s, three_body.location)) {
            const ParticleStart start = grid_particle(system, s, point, point.a0);
            const OrbitAngles angles = orbit_angles(1.0, state_from_elements(1.0, start.elements));
            const double sigma =
                angle_value(bind_angle(start.angles[0], system.numbers()), angles, longitudes);
            EXPECT_LT(std::fabs(std::remainder(sigma / degree - point.sigma0, 360.0)), 1e-9);
            EXPECT_NEAR(angles.a, point.a0, 1e-12);
        }
    }
}

// The mean starting a: a run of calibration_years from each particle's
// starting osculating a has the grid's a0 as its mean, to a small part of
// the grid's spacing, whereas the osculating start is off by up to 0.01 au.
TEST(VerificationGrid, MeanStartingA) {
    const VerificationSettings s = small_settings();
    ParticleIntegrator integrator(2);
    const PlanetTable planets;
    const VerificationGrid grid = verification_grid(planets, s);
    const std::vector<VerificationRow> rows = verify_particles(integrator, grid, s, 0, 20);
    const PlanetSystem& system = grid.system;
    IntegrationSettings trial = s.run;
    trial.years = s.calibration_years;
    trial.filter_years = 1.0;
    trial.windows = 1;
    std::vector<ParticleStart> starts;
    double largest_offset = 0.0;
    for (const VerificationRow& row : rows) {
        starts.push_back(grid_particle(system, s, {row.a0, row.sigma0}, row.a0_osculating));
        largest_offset = std::max(largest_offset, std::fabs(row.a0_osculating - row.a0));
    }
    const std::vector<ParticleOutcome> check = integrator.integrate(system, starts, trial);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(check[i].a_mean, rows[i].a0, 2e-5) << i;
    }
    EXPECT_GT(largest_offset, 0.002);

    VerificationSettings osculating = s;
    osculating.starting_a = StartingA::osculating;
    for (const VerificationRow& row :
         verify_particles(integrator, verification_grid(planets, osculating), osculating, 3, 2)) {
        EXPECT_EQ(row.a0_osculating, row.a0);
    }
}

// At 3.2814 au (3, -8, 5) lies in Jupiter's 2:1 resonance, which holds the
// mean a of the solar system's particles whatever their start: the trials
// cannot move it to every a0, and the starts stay near the grid.
TEST(VerificationGrid, MeanStartingAInsideAResonanceThatHoldsIt) {
    VerificationSettings s = small_settings();
    s.resonance = {5, 6, 3, -8, 5, 3.281426};
    s.model = PlanetModel::solar_system;
    s.a_span = 0.0015;
    s.a_points = 3;
    s.sigma_points = 8;
    s.run.years = 400.0;
    s.run.windows = 1;
    ParticleIntegrator integrator(4);
    const VerificationGrid grid{fitted_j2000(), s.resonance.location,
                                grid_points(s, s.resonance.location)};
    for (const VerificationRow& row : verify_particles(integrator, grid, s, 0, 24)) {
        EXPECT_LT(std::fabs(row.a0_osculating - row.a0), 0.05) << row.a0 << " " << row.sigma0;
    }
}

// Any split of a grid into parts gives the rows of the whole, so that a run
// can be shared between processes or resumed.
TEST(VerificationGrid, PartsGiveTheRowsOfTheWhole) {
    const VerificationSettings s = small_settings();
    ParticleIntegrator integrator(3);
    const PlanetTable planets;
    const VerificationGrid grid = verification_grid(planets, s);
    const std::vector<VerificationRow> whole = verify_particles(integrator, grid, s, 0, 20);
    std::vector<VerificationRow> parts = verify_particles(integrator, grid, s, 0, 7);
    for (const VerificationRow& row : verify_particles(integrator, grid, s, 7, 13)) {
        parts.push_back(row);
    }
    EXPECT_EQ(parts, whole);
    EXPECT_THROW(verify_particles(integrator, grid, s, 15, 6), InvalidInput);
}

// A two-body angle is judged as a three-body one: Jupiter's co-orbitals on a
// near-circle librate in two islands, the tadpoles about L4 (+60 degrees)
// and L5 (-60), with the horseshoes about 180 between them, and a particle
// started at sigma0 = 0, on the planet, does not librate.
TEST(VerificationGrid, CoorbitalsLibrateAboutBothLagrangePoints) {
    const PlanetTable planets;
    VerificationSettings s = small_settings();
    s.resonance = Resonance{5, 0, 1, -1, 0, 5.2011551862092364};
    s.orbit = {0.05, 5.0, 0.0};
    s.a_points = 1;
    s.sigma_points = 12;
    s.a_span = 0.02;
    ParticleIntegrator integrator(4);
    const VerificationGrid grid = verification_grid(planets, s);
    ASSERT_EQ(grid.system.numbers().size(), 1U);
    EXPECT_EQ(grid.system.numbers()[0], 5);
    const std::vector<VerificationRow> rows = verify_particles(integrator, grid, s, 0, 12);
    EXPECT_FALSE(rows[0].librating);
    const VerificationSummary summary = summarise(rows);
    ASSERT_GE(summary.island_centres.size(), 2U);
    EXPECT_NEAR(summary.island_centres.front(), 60.0, 2.0);
    EXPECT_NEAR(summary.island_centres.back(), 300.0, 2.0);
}

VerificationRow row(double a0, double sigma0, bool librating, double centre = 0.0,
                    double a_mean = 0.0) {
    VerificationRow r{a0,      sigma0,  a0,   librating, std::nullopt, std::nullopt,
                      a_mean,  0.0,     ParticleFate::completed, 0, 1e5, librating};
    if (librating) {
        r.centre = centre;
        r.amplitude = 10.0;
        r.fraction = 1.0;
    }
    return r;
}

// The zone's width is taken at the starting sigma where the librating
// particles span the most a (the first such sigma of the grid on a tie: 90
// before 180, both 0.5 au); the centre is the circular mean of the centres
// (350 and 10 average to 0, not 180).
TEST(VerificationSummary, WidthCentreAndRange) {
    const std::vector<VerificationRow> rows = {
        row(3.0, 0.0, false),             row(3.25, 0.0, true, 350.0, 3.25),
        row(3.5, 0.0, true, 10.0, 3.5),   row(3.0, 180.0, true, 350.0, 3.0),
        row(3.5, 180.0, true, 10.0, 3.5), row(3.25, 180.0, false),
        row(3.0, 90.0, false),            row(3.25, 90.0, true, 0.0, 3.25),
        row(3.75, 90.0, true, 0.0, 3.75),
    };
    const VerificationSummary s = summarise(rows);
    EXPECT_EQ(s.librating_particles, 6);
    EXPECT_LT(std::fabs(std::remainder(*s.centre_sigma, 360.0)), 1e-12);
    EXPECT_GE(*s.centre_sigma, 0.0);
    EXPECT_LT(*s.centre_sigma, 360.0);
    EXPECT_EQ(*s.centre_a, (3.25 + 3.5 + 3.0 + 3.5 + 3.25 + 3.75) / 6.0);
    EXPECT_EQ(*s.width, 0.5);
    EXPECT_EQ(*s.a_min, 3.25);
    EXPECT_EQ(*s.a_max, 3.75);
    EXPECT_EQ(*s.width_sigma, 90.0);
}

// Islands: the centres cut at gaps wider than 30 degrees round the circle,
// an island across 0 kept whole, each with its smallest libration's centre
// (row() gives amplitude 10 to all but the first; the first has 5) and its
// count; no gap that wide (centres all round) leaves one island.
TEST(VerificationSummary, IslandsOfLibration) {
    struct Case {
        std::vector<double> centres;
        std::vector<double> islands;
        std::vector<std::int64_t> counts;
    };
    const std::vector<Case> cases = {
        {{5.0, 355.0, 20.0}, {5.0}, {3}},
        {{58.0, 62.0, 298.0, 302.0}, {58.0, 298.0}, {2, 2}},
        {{62.0, 300.0, 181.0, 58.0}, {62.0, 181.0, 300.0}, {2, 1, 1}},
        {{0.0, 25.0, 50.0, 75.0, 100.0, 125.0, 150.0, 175.0, 200.0, 225.0, 250.0, 275.0, 300.0,
          325.0, 350.0},
         {std::nan("")},
         {15}},
    };
    for (const Case& c : cases) {
        std::vector<VerificationRow> rows;
        for (const double centre : c.centres) {
            rows.push_back(row(3.0, 0.0, true, centre, 3.0));
        }
        rows.front().amplitude = 5.0;
        rows.push_back(row(3.1, 0.0, false));
        const VerificationSummary s = summarise(rows);
        ASSERT_EQ(s.island_centres.size(), c.islands.size()) << c.centres.front();
        for (std::size_t j = 0; j < c.islands.size(); ++j) {
            const double expected = c.islands[j];
            if (std::isnan(expected)) {
                continue;  // centres all round: one island, no meaningful mean
            }
            EXPECT_LT(std::fabs(std::remainder(s.island_centres[j] - expected, 360.0)), 0.2)
                << s.island_centres[j];
        }
        EXPECT_EQ(s.island_particles, c.counts);
    }
}

TEST(VerificationSummary, NothingLibrates) {
    const std::vector<VerificationRow> rows = {row(3.0, 0.0, false), row(3.1, 0.0, false)};
    EXPECT_EQ(summarise(rows), VerificationSummary{});
    const std::vector<VerificationRow> one = {row(3.0, 45.0, true, 200.0, 3.01)};
    const VerificationSummary s = summarise(one);
    EXPECT_EQ(*s.width, 0.0);
    EXPECT_NEAR(*s.centre_sigma, 200.0, 1e-12);
}

// The default span: 0.003 sqrt(a^3 drho) of the resonance at the orbit on
// the fixed circles, twice that with interacting planets, kept to
// [1e-4, 0.05] au (a planar circular orbit has drho ~ 1e-17 for q >= 1 and
// so gets the floor).
TEST(DefaultSpan, FromTheStrength) {
    const PlanetTable planets;
    const Orbit orbit{0.1, 5.0, 0.0};
    const double drho = compute_strength(planets, StrengthInput{three_body, three_body.location,
                                                                orbit}).drho;
    const double a = three_body.location;
    EXPECT_EQ(default_a_span(planets, three_body, orbit), 0.003 * std::sqrt(a * a * a * drho));
    EXPECT_NEAR(default_a_span(planets, three_body, orbit), 7.3e-4, 1e-5);
    EXPECT_EQ(default_a_span(planets, three_body, orbit, PlanetModel::solar_system),
              0.006 * std::sqrt(a * a * a * drho));
    EXPECT_EQ(default_a_span(planets, three_body, {0.0, 0.0, 0.0}), a_span_floor);
}

TEST(PlanetModelNames, RoundTrip) {
    for (const PlanetModel m :
         {PlanetModel::circular, PlanetModel::circular_interacting, PlanetModel::solar_system}) {
        EXPECT_EQ(planet_model_named(planet_model_name(m)), m);
    }
    EXPECT_EQ(planet_model_name(PlanetModel::solar_system), "solar-system");
    EXPECT_FALSE(planet_model_named("Circular"));
}

}  // namespace
}  // namespace tbres
