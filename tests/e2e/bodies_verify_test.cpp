// tbres bodies --verify end to end: a body started where tbres verify finds
// a particle librating gets that particle's verdict on its resonance's row,
// one a little outside the zone circulates; the rows are the same bytes for
// any thread count; catalogues without the elements are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/planets.hpp"
#include "csv_text.hpp"
#include "dynamics/planet_system.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

constexpr double j2000 = 2451545.0;

// Jupiter-Saturn (1, -3, 2) at e 0.1, inc 5, argper 0: a zone that stays
// wide with the real planets.
const std::vector<std::string> zone_verification = {
    "verify",  "--pair",          "5,6",   "--k",          "1,-3,2", "--e",
    "0.1",     "--inc",           "5",     "--argper",     "0",      "--planet-model",
    "solar-system", "--years",    "2000",  "--a-points",   "1",      "--sigma-points",
    "2"};

const std::vector<std::string> bodies_options = {"--window", "0.02", "--max-p",  "6",
                                                 "--max-q",  "3",    "--pair",   "5,6",
                                                 "--verify", "--years", "2000"};

// The mean anomaly (degrees) that gives a body of node 0 and argper 0 the
// critical angle sigma0 of (1, -3, 2) at J2000 among the planets that
// bodies --verify and verify integrate: lambda = sigma0 + 3 lambda_J - 2 lambda_S.
double mean_anomaly_for(double sigma0) {
    const PlanetSystem planets = fitted_solar_system(PlanetTable(), j2000, 0.05);
    const auto longitude = [&](std::int32_t number) {
        return planets.planets()[planets.place_of(number).value()].longitude * 180.0 / std::numbers::pi;
    };
    return std::fmod(sigma0 + 3.0 * longitude(5) - 2.0 * longitude(6) + 720.0, 360.0);
}

std::string body_row(const std::string& name, double a, double mean_anomaly) {
    return name + "," + shortest(a) + ",0.1,5,0," + shortest(j2000) + "," +
           shortest(mean_anomaly) + ",0\n";
}

// The row of the body's (1, -3, 2).
std::size_t resonance_row(const CsvText& out, const std::string& body) {
    for (std::size_t r = 0; r < out.rows.size(); ++r) {
        if (out.text(r, "body") == body && out.text(r, "k0") == "1" && out.text(r, "k1") == "-3" &&
            out.text(r, "k2") == "2") {
            return r;
        }
    }
    ADD_FAILURE() << "no row of (1, -3, 2) for " << body;
    return 0;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// zone.csv: bodies at J2000 started as the particles of the zone's
// verification at its location (sigma0 0 and 180), and one 0.01 au above
// the second; the verification's particles.
CsvText write_zone_catalogue(const WorkDir& dir) {
    const RunResult zone = run_batch(dir, zone_verification);
    EXPECT_EQ(zone.exit_status, 0) << zone.err;
    const CsvText particles = parse_csv(zone.out);
    EXPECT_EQ(particles.rows.size(), 2U);
    std::string catalogue = "name,a,e,inc,argper,epoch,M,node\n";
    for (std::size_t p = 0; p < 2; ++p) {
        catalogue += body_row("sigma0 " + particles.text(p, "sigma0"),
                              particles.real(p, "a0_osculating"),
                              mean_anomaly_for(particles.real(p, "sigma0")));
    }
    catalogue += body_row("outside", particles.real(1, "a0_osculating") + 0.01,
                          mean_anomaly_for(particles.real(1, "sigma0")));
    write_file(dir.path() / "zone.csv", catalogue);
    return particles;
}

TEST(BodiesVerify, ABodyInTheZoneLibratesAsVerifyFindsAndOneOutsideCirculates) {
    const WorkDir dir;
    const CsvText particles = write_zone_catalogue(dir);

    const RunResult run = run_batch(dir, with({"bodies", "zone.csv"}, bodies_options));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText out = parse_csv(run.out);
    for (std::size_t p = 0; p < 2; ++p) {
        const std::string name = "sigma0 " + particles.text(p, "sigma0");
        ASSERT_EQ(particles.text(p, "librating"), "true") << "the zone's particle should librate";
        const std::size_t r = resonance_row(out, name);
        EXPECT_EQ(out.text(r, "nbody_librating"), "true") << name;
        // The same start but for the rounding of the mean anomaly in degrees.
        EXPECT_NEAR(out.real(r, "nbody_centre"), particles.real(p, "centre"), 1e-3) << name;
        EXPECT_NEAR(out.real(r, "nbody_amplitude"), particles.real(p, "amplitude"), 1e-3) << name;
        EXPECT_EQ(out.text(r, "nbody_fraction"), particles.text(p, "fraction")) << name;
        EXPECT_EQ(out.text(r, "nbody_kind"), "libration") << name;
        // 2000 years are fewer than three libration periods of this zone.
        EXPECT_EQ(out.text(r, "nbody_trust"), "short") << name;
    }
    const std::size_t outside = resonance_row(out, "outside");
    EXPECT_EQ(out.text(outside, "nbody_librating"), "false");
    // Over windows of 200 years some of its run looks captured.
    EXPECT_EQ(out.text(outside, "nbody_kind"),
              out.real(outside, "nbody_fraction") > 0.0 ? "transient" : "circulation");
    EXPECT_TRUE(std::isnan(out.real(outside, "nbody_centre")));
    EXPECT_TRUE(std::isnan(out.real(outside, "nbody_amplitude")));

    // One integration judges all of a body's rows, on any thread count; the
    // progress line counts the bodies judged.
    EXPECT_GT(out.rows.size(), 3U) << "bodies with several rows each";
    const RunResult one = run_batch(dir, with({"bodies", "zone.csv", "--threads", "1"}, bodies_options));
    const RunResult three = run_batch(
        dir, with({"bodies", "zone.csv", "--threads", "3", "--progress", "always"}, bodies_options));
    EXPECT_EQ(one.exit_status, 0) << one.err;
    EXPECT_EQ(one.out, run.out);
    EXPECT_EQ(three.out, run.out);
    EXPECT_NE(three.err.find("3/3 bodies"), std::string::npos) << three.err;
}

// A body's window is about its mean a with --verify: the zone's body
// started at sigma0 180 has an osculating a 1.6e-3 au above its mean a, the
// grid's a0 at the location, so a window of 1e-3 au about the osculating a
// misses (1, -3, 2), which the one about the mean a (body_mean_a, the mean
// over 500 years: the grid's a0) finds.
TEST(BodiesVerify, TheWindowIsAboutTheMeanAWithVerify) {
    const WorkDir dir;
    const CsvText particles = write_zone_catalogue(dir);
    const std::vector<std::string> narrow = {"bodies", "zone.csv", "--window", "0.001",
                                             "--max-p", "6", "--max-q", "3", "--pair", "5,6",
                                             "--verify", "--years", "2000"};
    const RunResult mean = run_batch(dir, narrow);
    ASSERT_EQ(mean.exit_status, 0) << mean.err;
    const CsvText out = parse_csv(mean.out);
    EXPECT_EQ(out.comment("window_on"), "mean");
    const std::size_t r = resonance_row(out, "sigma0 180");
    EXPECT_NEAR(out.real(r, "body_mean_a"), particles.real(1, "a0"), 1e-5);
    EXPECT_NEAR(out.real(r, "delta_a"), out.real(r, "body_mean_a") - out.real(r, "a"), 1e-15);
    EXPECT_GT(std::fabs(out.real(r, "body_a") - out.real(r, "a")), 0.001);

    const RunResult osculating = run_batch(dir, with(narrow, {"--window-on", "osculating"}));
    ASSERT_EQ(osculating.exit_status, 0) << osculating.err;
    const CsvText plain = parse_csv(osculating.out);
    EXPECT_EQ(plain.comment("window_on"), "osculating");
    for (std::size_t j = 0; j < plain.rows.size(); ++j) {
        EXPECT_FALSE(plain.text(j, "body") == "sigma0 180" && plain.text(j, "k0") == "1" &&
                     plain.text(j, "k1") == "-3" && plain.text(j, "k2") == "2");
    }
    const RunResult wrong = run_batch(dir, with(narrow, {"--window-on", "median"}));
    EXPECT_EQ(wrong.exit_status, 2);
    EXPECT_EQ(wrong.err, "tbres bodies: --window-on: 'median' is not allowed: mean or osculating\n");
}

// A file cut within a body's rows, or within a row, continues to the bytes
// of a whole run.
TEST(BodiesVerify, ResumeGivesTheBytesOfAWholeRun) {
    const WorkDir dir;
    write_zone_catalogue(dir);
    const std::vector<std::string> args = with({"bodies", "zone.csv"}, bodies_options);
    ASSERT_EQ(run_batch(dir, with(args, {"--output", "whole.csv"})).exit_status, 0);
    const std::string whole = dir.read("whole.csv");
    const CsvText csv = parse_csv(whole);
    ASSERT_GT(csv.rows.size(), 4U);
    const std::size_t second_row_end = whole.find(csv.lines[1]) + csv.lines[1].size() + 1;
    for (const std::size_t cut : {second_row_end, second_row_end + csv.lines[2].size() / 2}) {
        write_file(dir.path() / "out.csv", whole.substr(0, cut));
        const RunResult resumed = run_batch(dir, with(args, {"--output", "out.csv", "--resume"}));
        EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
        EXPECT_EQ(dir.read("out.csv"), whole) << "cut at byte " << cut;
    }
}

// Bodies of two epochs, interleaved, integrated together: each body's rows
// are those of a run of that body alone.
TEST(BodiesVerify, EachBodyIsJudgedAtItsOwnEpochWhateverIsIntegratedWithIt) {
    const WorkDir dir;
    const std::string header = "name,a,e,inc,argper,epoch,M,node\n";
    const std::string bodies[] = {
        "A,3.0794,0.1,5,0,2451545,100,0\n",
        "B,3.0794,0.1,5,0,2460600.5,100,0\n",
        "C,3.0801,0.12,6,30,2451545,250,40\n",
    };
    write_file(dir.path() / "all.csv", header + bodies[0] + bodies[1] + bodies[2]);
    std::vector<std::string> alone;
    for (const std::string& body : bodies) {
        write_file(dir.path() / "one.csv", header + body);
        const RunResult run = run_batch(dir, with({"bodies", "one.csv"}, bodies_options));
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const std::vector<std::string> lines = parse_csv(run.out).lines;
        ASSERT_FALSE(lines.empty()) << body;
        alone.insert(alone.end(), lines.begin(), lines.end());
    }
    const RunResult all = run_batch(dir, with({"bodies", "all.csv"}, bodies_options));
    ASSERT_EQ(all.exit_status, 0) << all.err;
    EXPECT_EQ(parse_csv(all.out).lines, alone);
}

TEST(BodiesVerify, RealAsteroidsFromAnOrbitFileAndTheirCsvGiveTheSameVerdicts) {
    const WorkDir dir;
    const std::filesystem::path fixtures = TBRES_CATALOGUE_FIXTURES;
    std::vector<std::string> rows[2];
    const char* files[] = {"numbered_asteroids.dat", "numbered_asteroids.csv"};
    for (int f = 0; f < 2; ++f) {
        const RunResult run =
            run_batch(dir, with({"bodies", (fixtures / files[f]).string()}, bodies_options));
        ASSERT_EQ(run.exit_status, 0) << run.err;
        rows[f] = parse_csv(run.out).lines;
    }
    EXPECT_FALSE(rows[0].empty());
    EXPECT_EQ(rows[0], rows[1]);
}

TEST(BodiesVerify, UsageErrors) {
    const WorkDir dir;
    write_file(dir.path() / "plain.csv", "name,a,e,inc,argper\nCeres,2.7665466,0.0785634,10.6,72.4\n");
    write_file(dir.path() / "partial.csv",
               "name,a,e,inc,argper,epoch,M,node\n"
               "Whole,2.7,0.1,5,0,2451545,10,20\n"
               "No node,2.9,0.1,5,0,2451545,10,\n");
    write_file(dir.path() / "ancient.csv",
               "name,a,e,inc,argper,epoch,M,node\nOld,2.7,0.1,5,0,1e6,10,20\n");
    write_file(dir.path() / "far.csv",
               "name,a,e,inc,argper,epoch,M,node\nFar,2.7,0.1,5,0,1e300,10,20\n");
    const std::vector<std::string> search = {"--window", "0.02", "--max-p", "6", "--max-q", "3",
                                             "--pair", "5,6"};
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"plain.csv", "--verify"},
         "plain.csv:2: Ceres has no epoch, no mean anomaly and no node: bodies --verify integrates "
         "each body from its epoch, mean anomaly and node (an orbit line's columns 21-25, 27-35 "
         "and 49-57; a CSV's columns epoch, M and node)"},
        {{"partial.csv", "--verify"}, "partial.csv:3: No node has no node: bodies --verify"},
        {{"ancient.csv", "--verify"},
         "ancient.csv:2: Old has the epoch JD 1000000, outside the planets' ephemeris"},
        {{"far.csv", "--verify"}, "far.csv:2: Far has the epoch JD 1e+300, outside the planets'"},
        {{"plain.csv", "--years", "2000"},
         "tbres bodies: --years goes with --verify: it sets how the bodies are integrated"},
        {{"plain.csv", "--step", "0.01"},
         "tbres bodies: --step goes with --verify"},
        {{"partial.csv", "--verify", "--step", "0.2"},
         "tbres bodies: --step: '0.2' is not allowed: a step in years above 0 and at most 0.1"},
        {{"partial.csv", "--verify", "--years", "100"},
         "tbres bodies: --years: '100' is not allowed: a finite number of years, at least 200"},
        {{"partial.csv", "--verify", "--years", "1e9"},
         "tbres bodies: --years: '1e9' is not allowed: a run of at most 1e9 steps"},
        {{"partial.csv", "--verify", "--system", "jupiter"},
         "tbres bodies: --verify integrates the bodies among the Sun's eight planets: not with "
         "the planetary system jupiter"},
    };
    for (const Case& c : cases) {
        // Another system has other planets to search among.
        const bool other_system = c.args.size() > 2 && c.args[2] == "--system";
        std::vector<std::string> args = with(
            {"bodies"}, with(c.args, other_system ? std::vector<std::string>{"--window", "0.001",
                                                                             "--max-p", "4",
                                                                             "--max-q", "1",
                                                                             "--pair", "1,2"}
                                                  : search));
        const RunResult run = run_batch(dir, args);
        EXPECT_EQ(run.exit_status, 2) << c.message;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0U) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
    // Without --verify the elements are not needed.
    EXPECT_EQ(run_batch(dir, with({"bodies", "plain.csv"}, search)).exit_status, 0);
}

}  // namespace
}  // namespace tbres::e2e
