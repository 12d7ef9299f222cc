// tbres verify end to end: one row per particle of the grid, the N-body
// layer's rows and summary bit for bit in csv and json, the same bytes on
// any number of threads and after a continued run, survey --verify's
// columns the summary of verify, and the options that cannot be run
// refused before anything is written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/resonance_search.hpp"
#include "core/resonant_term.hpp"
#include "core/value_text.hpp"
#include "csv_text.hpp"
#include "dynamics/default_a_span.hpp"
#include "dynamics/verification_grid.hpp"
#include "support/same_bits.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

using tbres::testing::same_bits;

// A short run of a small grid: 5 starting a x 2 starting sigma over 2000
// years, wide enough that the outer particles circulate.
const std::vector<std::string> short_verify = {
    "verify", "--pair", "5,6", "--k", "1,-2,-1", "--e", "0.1", "--inc", "5", "--argper", "0",
    "--years", "2000", "--a-points", "5", "--sigma-points", "2", "--a-span", "0.01"};

// The same verification by the N-body layer itself.
VerificationSettings short_settings(double a_span) {
    const PlanetTable planets;
    VerificationSettings s;
    s.resonance = Resonance{5, 6, 1, -2, -1, *nominal_location(planets, {5, 6}, 1, -2, -1)};
    s.orbit = Orbit{0.1, 5.0, 0.0};
    s.a_span = a_span;
    s.a_points = 5;
    s.sigma_points = 2;
    s.run.years = 2000.0;
    return s;
}

std::vector<VerificationRow> library_rows(const VerificationSettings& s) {
    const PlanetTable planets;
    const VerificationGrid grid = verification_grid(planets, s);
    ParticleIntegrator integrator(2);
    return verify_particles(integrator, grid, s, 0, grid.points.size());
}

double or_nan(const std::optional<double>& value) { return value.value_or(std::nan("")); }

double json_real(const nlohmann::json& value) {
    return value.is_null() ? std::nan("") : value.get<double>();
}

TEST(Verify, CsvAndJsonHoldTheLayersRowsAndSummaryBitForBit) {
    const WorkDir dir;
    const RunResult csv_run = run_batch(dir, short_verify);
    ASSERT_EQ(csv_run.exit_status, 0) << csv_run.err;
    const RunResult json_run = run_batch(dir, with(short_verify, {"--format", "json"}));
    ASSERT_EQ(json_run.exit_status, 0) << json_run.err;
    const CsvText csv = parse_csv(csv_run.out);
    const nlohmann::json json = nlohmann::json::parse(json_run.out);

    const std::vector<VerificationRow> want = library_rows(short_settings(0.01));
    ASSERT_EQ(csv.rows.size(), want.size());
    ASSERT_EQ(json["particles"].size(), want.size());
    std::size_t librating = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("particle " + std::to_string(i));
        const VerificationRow& w = want[i];
        const nlohmann::json& p = json["particles"][i];
        librating += w.librating ? 1 : 0;
        EXPECT_EQ(csv.text(i, "librating"), w.librating ? "true" : "false");
        EXPECT_EQ(p["librating"].get<bool>(), w.librating);
        EXPECT_EQ(csv.text(i, "fate"), "completed");
        const std::pair<const char*, double> reals[] = {
            {"a0", w.a0},         {"sigma0", w.sigma0},   {"a0_osculating", w.a0_osculating},
            {"centre", or_nan(w.centre)}, {"amplitude", or_nan(w.amplitude)},
            {"a_mean", w.a_mean}, {"fraction", w.fraction}, {"years", w.years}};
        for (const auto& [name, value] : reals) {
            EXPECT_TRUE(same_bits(value, csv.real(i, name))) << name;
            EXPECT_TRUE(same_bits(value, json_real(p[name]))) << name;
        }
    }
    ASSERT_GT(librating, 0U);
    ASSERT_LT(librating, want.size()) << "a grid with both verdicts";

    const VerificationSummary summary = summarise(want);
    EXPECT_EQ(csv.comment("librating_particles"), std::to_string(summary.librating_particles));
    EXPECT_EQ(json["summary"]["librating_particles"].get<std::int64_t>(),
              summary.librating_particles);
    const std::pair<const char*, double> fields[] = {
        {"centre_sigma", or_nan(summary.centre_sigma)}, {"centre_a", or_nan(summary.centre_a)},
        {"width", or_nan(summary.width)},                {"a_min", or_nan(summary.a_min)},
        {"a_max", or_nan(summary.a_max)},                {"width_sigma", or_nan(summary.width_sigma)}};
    for (const auto& [name, value] : fields) {
        EXPECT_TRUE(same_bits(value, read_double(csv.comment(name)))) << name;
        EXPECT_TRUE(same_bits(value, json_real(json["summary"][name]))) << name;
    }
    // The summary follows the last row; the a span given is the one used.
    EXPECT_EQ(csv_run.out.substr(csv_run.out.rfind(csv.lines.back())).find("# librating"),
              csv.lines.back().size() + 1);
    EXPECT_EQ(csv.comment("a_span"), "0.01");
    EXPECT_EQ(csv.comment("a_span_default"), "false");
}

// The span not given is the layer's default or, where it is wider, the
// forecast width (so that the forecast zone fills at most half the grid),
// named with its reason in the header and in the command it gives.
TEST(Verify, DefaultSpanIsTheLayersOrTheForecastsAndNamedInTheHeader) {
    const WorkDir dir;
    const std::vector<std::string> args(short_verify.begin(), short_verify.begin() + 13);
    const RunResult run = run_batch(dir, with(args, {"--a-points", "1", "--sigma-points", "1"}));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(run.out);
    const PlanetTable planets;
    const VerificationSettings s = short_settings(1.0);
    const double span = std::max(
        default_a_span(planets, s.resonance, s.orbit),
        forecast_libration(compute_resonant_term(planets, StrengthInput{s.resonance,
                                                                        s.resonance.location,
                                                                        s.orbit}),
                           PlanetCoupling::fixed_circles)
            .width);
    EXPECT_TRUE(same_bits(span, read_double(csv.comment("a_span"))));
    EXPECT_EQ(csv.comment("a_span_default"), "true");
    EXPECT_NE(csv.comment("a_span_reason").find("forecast width"), std::string::npos);
    const std::string command = csv.comment("command");
    const std::size_t at = command.find(" --a-span ") + 10;
    ASSERT_GT(at, 10U) << command;
    EXPECT_TRUE(same_bits(span, read_double(command.substr(at, command.find(' ', at) - at))));
}

// Beyond Neptune the defaults follow the orbit: Uranus and Neptune's (7, -1,
// -3) at 37.8 au, where a run of 1e5 years in steps of 0.05 cannot tell a
// zone from the run's floor, steps 4.2 years (1/20 of Uranus's period),
// runs 1.1e6 years (three forecast libration periods) with the angles'
// filter of 1680 years, and widens its span once (its zone lies above the
// location, beyond the first grid's edge), saying so; the zone librates
// about 0 degrees, wider than the run's floor: measured, with no warning.
TEST(Verify, AnOuterResonanceWithTheDefaultsIsMeasured) {
    const WorkDir dir;
    const RunResult run = run_batch(
        dir, {"verify", "--pair", "7,8", "--k", "7,-1,-3", "--e", "0.1", "--inc", "5", "--argper",
              "0", "--a-points", "9", "--sigma-points", "1", "--threads", "2"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(run.out);
    EXPECT_EQ(csv.comment("step"), "4.2");
    EXPECT_EQ(csv.comment("years"), "1100000.0");
    EXPECT_EQ(csv.comment("filter_years"), "1680.0");
    EXPECT_EQ(csv.comment("a_span_widened"), "true");
    ASSERT_EQ(csv.rows.size(), 17U);
    EXPECT_GE(read_double(csv.comment("librating_particles")), 3.0);
    const double centre = read_double(csv.comment("centre_sigma"));
    EXPECT_LT(std::min(centre, 360.0 - centre), 10.0);
    EXPECT_GT(read_double(csv.comment("width")), read_double(csv.comment("run_floor")));
    EXPECT_EQ(csv.text(0, "librating"), "false");
    EXPECT_EQ(csv.text(16, "librating"), "false");
    EXPECT_EQ(csv.comment("trust"), "measured");
    EXPECT_EQ(run.err,
              "tbres verify: 1 librating particle starts at the grid's first or last a: the span "
              "is widened once, to " + csv.comment("a_span") + " au\n");
}

// A verdict that cannot be taken as measured says so, in the summary and in
// one warning line saying what to give: a run shorter than three forecast
// libration periods, and a given span whose zone reaches the grid's edge
// (a given span is never widened).
TEST(Verify, AShortRunAndAZoneAtTheEdgeAreFlaggedWithWhatToGive) {
    const WorkDir dir;
    const RunResult short_run = run_batch(dir, short_verify);
    ASSERT_EQ(short_run.exit_status, 0) << short_run.err;
    EXPECT_EQ(parse_csv(short_run.out).comment("trust"), "short");
    EXPECT_EQ(short_run.err.rfind("tbres verify: warning: (1, -2, -1): trust short: the run of "
                                  "2e+03 years is shorter than three libration periods (3 x ",
                                  0),
              0U)
        << short_run.err;
    EXPECT_EQ(std::count(short_run.err.begin(), short_run.err.end(), '\n'), 1);

    const RunResult edge = run_batch(
        dir, {"verify", "--pair", "7,8", "--k", "7,-1,-3", "--e", "0.1", "--inc", "5", "--argper",
              "0", "--a-points", "3", "--sigma-points", "1", "--a-span", "0.002"});
    ASSERT_EQ(edge.exit_status, 0) << edge.err;
    const CsvText csv = parse_csv(edge.out);
    EXPECT_EQ(csv.comment("trust"), "edge");
    EXPECT_EQ(csv.comment("edge"), "1");
    EXPECT_EQ(csv.comment("a_span_widened"), "false");
    EXPECT_EQ(edge.err,
              "tbres verify: warning: (7, -1, -3): trust edge: 1 librating particle starts at the "
              "grid's first or last a: the zone may go on beyond it; give an --a-span wider than "
              "0.002 au\n");
}

TEST(Verify, SameBytesOnAnyNumberOfThreads) {
    const WorkDir dir;
    const RunResult one = run_batch(dir, with(short_verify, {"--threads", "1"}));
    const RunResult three = run_batch(dir, with(short_verify, {"--threads", "3"}));
    ASSERT_EQ(one.exit_status, 0) << one.err;
    EXPECT_EQ(three.out, one.out);
}

// The file cut after its header, within a row, at rows' ends, within the
// summary and not at all: continued, it holds the bytes of a run never
// stopped.
TEST(Verify, ResumeOfACutFileGivesTheBytesOfAWholeRun) {
    const WorkDir dir;
    const std::vector<std::string> args = with(short_verify, {"--threads", "1"});
    ASSERT_EQ(run_batch(dir, with(args, {"--output", "whole.csv"})).exit_status, 0);
    const std::string whole = read_file(dir.path() / "whole.csv");
    const CsvText csv = parse_csv(whole);
    const std::size_t rows_start = whole.find(csv.lines.front());
    const std::size_t summary_start = whole.find("# librating_particles");
    std::vector<std::size_t> cuts = {rows_start, rows_start + 9, summary_start,
                                     summary_start + 25, whole.size()};
    std::size_t end = rows_start;
    for (std::size_t row = 0; row < csv.lines.size(); ++row) {
        end += csv.lines[row].size() + 1;
        if (row == 2 || row == 8) {
            cuts.push_back(end);
        }
    }
    for (const std::size_t cut : cuts) {
        write_file(dir.path() / "out.csv", whole.substr(0, cut));
        const RunResult resumed = run_batch(dir, with(args, {"--output", "out.csv", "--resume"}));
        EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
        EXPECT_EQ(read_file(dir.path() / "out.csv"), whole) << "cut at byte " << cut;
    }
    // A row after the summary is not what the run left: refused, kept.
    const std::string spoilt = whole + csv.lines.back() + "\n";
    write_file(dir.path() / "out.csv", spoilt);
    const RunResult refused = run_batch(dir, with(args, {"--output", "out.csv", "--resume"}));
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.err.find("tbres verify: --resume: 'out.csv' line "), std::string::npos)
        << refused.err;
    EXPECT_EQ(read_file(dir.path() / "out.csv"), spoilt);
}

// A continued file's every kept row is checked before the file changes:
// each edit of a middle row is refused with status 2, naming its line, and
// the file is left as it was. (Edits that keep a row's form and grid point
// but change its numbers are found when the row is one of those integrated
// again, the last and three chosen from the file's hash.)
// A zone that loses particles over its run says so: Uranus and Neptune's
// (7, 1, -7) with the pair interacting, whose zone a run twice as long finds
// a quarter as wide (docs/studies/verification-defaults.md). Every particle
// that librates over the run librates over its first half, and the rows'
// first halves are the summary's count.
TEST(Verify, AZoneLosingItsParticlesIsFlaggedEroding) {
    const WorkDir dir;
    const RunResult run = run_batch(
        dir, {"verify", "--pair", "7,8", "--k", "7,1,-7", "--e", "0.1", "--inc", "5", "--argper",
              "0", "--planet-model", "circular-interacting", "--threads", "2"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(run.out);
    EXPECT_EQ(csv.comment("trust"), "eroding");
    EXPECT_EQ(csv.comment("librating_particles"), "44");
    EXPECT_EQ(csv.comment("first_half_librating_particles"), "78");
    std::size_t first_halves = 0;
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        const bool first_half = csv.text(row, "librating_first_half") == "true";
        first_halves += first_half ? 1 : 0;
        EXPECT_TRUE(first_half || csv.text(row, "librating") == "false") << "row " << row;
    }
    EXPECT_EQ(first_halves, 78U);
    EXPECT_EQ(run.err,
              "tbres verify: warning: (7, 1, -7): trust eroding: 44 of the 78 particles that "
              "librate over the run's first half librate over the whole run: the zone is losing "
              "particles, and a longer run may find it narrower; give --years 5.8e+05 to see "
              "whether it holds\n");
}

TEST(Verify, ResumeRefusesAnEditedRowNamingItsLine) {
    const WorkDir dir;
    const std::vector<std::string> args = with(short_verify, {"--threads", "1"});
    ASSERT_EQ(run_batch(dir, with(args, {"--output", "whole.csv"})).exit_status, 0);
    const std::string whole = read_file(dir.path() / "whole.csv");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < whole.size();) {
        const std::size_t end = whole.find('\n', at);
        lines.push_back(whole.substr(at, end - at));
        at = end + 1;
    }
    const std::size_t header =
        static_cast<std::size_t>(std::find_if(lines.begin(), lines.end(),
                                              [](const std::string& l) {
                                                  return l.rfind("a0,", 0) == 0;
                                              }) -
                                 lines.begin());
    const std::size_t edited = header + 4;  // the particle of grid point 4
    ASSERT_TRUE(lines[edited + 1].rfind("2.", 0) == 0);
    struct Edit {
        const char* what;
        std::size_t field;  // the field replaced, or the next row swapped in when 99
        std::string value;
        const char* words = "";  // what the refusal must name, when given
    };
    const Edit edits[] = {
        {"a fate with a blank after it", 8, "completed "},
        {"a fate in capitals", 8, "Completed"},
        {"a fate that is none", 8, "abc"},
        {"a number quoted", 10, "\"2000\""},
        {"a0 far off", 0, "1000"},
        {"a0 not a number", 0, "nan"},
        {"a0 negative", 0, "-1"},
        {"sigma0 between the grid's", 1, "1.5"},
        {"sigma0 infinite", 1, "inf"},
        {"a fraction of no window", 7, "0.35"},
        {"a libration without its centre", 3, "true"},
        {"a first half that is no flag", 11, "1", "its field librating_first_half"},
        {"two rows swapped", 99, ""},
    };
    for (const Edit& edit : edits) {
        std::vector<std::string> changed = lines;
        if (edit.field == 99) {
            std::swap(changed[edited], changed[edited + 1]);
        } else {
            std::vector<std::string> fields;
            std::string field;
            for (const char c : changed[edited] + ",") {
                if (c == ',') {
                    fields.push_back(field);
                    field.clear();
                } else {
                    field += c;
                }
            }
            fields[edit.field] = edit.value;
            changed[edited].clear();
            for (const std::string& f : fields) {
                changed[edited] += (changed[edited].empty() ? "" : ",") + f;
            }
        }
        // Cut within the row after next: the rows up to it are kept.
        std::string text;
        for (std::size_t j = 0; j <= edited + 1; ++j) {
            text += changed[j] + "\n";
        }
        text += changed[edited + 2].substr(0, 5);
        write_file(dir.path() / "out.csv", text);
        const RunResult run = run_batch(dir, with(args, {"--output", "out.csv", "--resume"}));
        EXPECT_EQ(run.exit_status, 2) << edit.what;
        EXPECT_EQ(run.err.rfind("tbres verify: --resume: 'out.csv' line " +
                                    std::to_string(edited + 1) + " is not ",
                                0),
                  0U)
            << edit.what << ": " << run.err;
        EXPECT_NE(run.err.find(edit.words), std::string::npos) << edit.what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << edit.what;
        EXPECT_EQ(read_file(dir.path() / "out.csv"), text) << edit.what;
    }
}

TEST(Verify, SurveyVerifyColumnsAreTheSummaryOfVerify) {
    const WorkDir dir;
    const std::vector<std::string> nbody = {"--years", "2000", "--a-points", "5",
                                            "--sigma-points", "2"};
    const RunResult survey = run_batch(
        dir, with({"survey", "--max-p", "8", "--max-q", "4", "--pair", "5,6", "--a-range",
                   "2.8,3.0", "--e", "0.1", "--inc", "5", "--argper", "0", "--top", "1",
                   "--verify"},
                  nbody));
    ASSERT_EQ(survey.exit_status, 0) << survey.err;
    const CsvText rows = parse_csv(survey.out);
    ASSERT_EQ(rows.rows.size(), 1U);
    const std::string k = rows.text(0, "k0") + "," + rows.text(0, "k1") + "," + rows.text(0, "k2");
    const RunResult verify = run_batch(
        dir, with({"verify", "--pair", "5,6", "--k", k, "--e", "0.1", "--inc", "5", "--argper", "0"},
                  nbody));
    ASSERT_EQ(verify.exit_status, 0) << verify.err;
    const CsvText particles = parse_csv(verify.out);
    const std::pair<const char*, const char*> same[] = {
        {"nbody_librating_particles", "librating_particles"}, {"nbody_centre", "centre_sigma"},
        {"nbody_centre_a", "centre_a"}, {"nbody_width", "width"},
        {"nbody_run_floor", "run_floor"}, {"nbody_trust", "trust"}};
    for (const auto& [column, field] : same) {
        EXPECT_EQ(rows.text(0, column), particles.comment(field)) << column;
    }
    EXPECT_TRUE(same_bits(rows.real(0, "nbody_years"), read_double(particles.comment("years"))));
    EXPECT_EQ(rows.comment("verify"), "true");
    EXPECT_NE(particles.comment("librating_particles"), "0");
}

TEST(Verify, UsageErrorsSayWhatIsAllowedAndWriteNothing) {
    const std::vector<std::string> base(short_verify.begin(), short_verify.begin() + 11);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"verify", "--pair", "5,6", "--e", "0.1", "--inc", "5", "--argper", "0"},
         "tbres verify: --k is required"},
        {with(base, {"--a-points", "4"}),
         "tbres verify: --a-points: '4' is not allowed: an odd whole number from 1 to 10001"},
        {with(base, {"--sigma-points", "0"}),
         "tbres verify: --sigma-points: '0' is not allowed: a whole number from 1 to 3600"},
        {with(base, {"--a-span", "3"}),
         "tbres verify: --a-span: '3' is not allowed: a number of au above 0 and below the "
         "resonance's location"},
        {with(base, {"--years", "100"}),
         "tbres verify: --years: '100' is not allowed: a finite number of years, at least 200"},
        {with(base, {"--step", "0.2", "--planet-model", "solar-system"}),
         "tbres verify: --step: '0.2' is not allowed: a step in years above 0 that divides the "
         "run into at most 1e9 steps, at most 0.1 with the solar-system model"},
        {with(base, {"--planet-model", "kepler"}),
         "tbres verify: --planet-model: 'kepler' is not allowed: circular, "
         "circular-interacting or solar-system"},
        {with(base, {"--yeras", "2000"}),
         "tbres verify: --yeras: unknown option; did you mean --years? (see tbres verify "
         "--help)"},
        {with(base, {"--format", "dat"}), "tbres verify: --format: 'dat' is not allowed"},
        {with(base, {"--resume", "--format", "json"}), "tbres verify: --format: 'json' is not "
                                                       "allowed: csv with --resume"},
        {{"survey", "--max-p", "8", "--max-q", "4", "--pair", "5,6", "--a-range", "2.8,3.0",
          "--e", "0.1", "--inc", "5", "--argper", "0", "--years", "2000"},
         "tbres survey: --years goes with --verify"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const WorkDir dir;
        const RunResult run = run_batch(dir, with(c.args, {"--output", "out.csv"}));
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0U) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
    }
}

// Jupiter's satellites: the Laplace relation (1, -3, 2) of Europa and
// Ganymede at Io's distance, on fixed circles about Jupiter's mass. The run's
// times shrink with Io's period (1.77 days) and the default span with the
// central mass, so that the zone lies inside the grid and its middle
// particle librates; the interacting models, which integrate about one
// solar mass or the Sun's own planets, and a step that does not resolve the
// shortest period are refused.
TEST(Verify, ASatelliteSystemRunsOnItsOwnTimeScale) {
    const std::vector<std::string> laplace = {
        "verify", "--system", "jupiter", "--pair", "2,3", "--k", "1,-3,2", "--e", "0.0041",
        "--inc", "0.036", "--argper", "84.129", "--a-points", "5", "--sigma-points", "2"};
    const WorkDir dir;
    const RunResult run = run_batch(dir, laplace);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(run.out);
    EXPECT_EQ(csv.comment("system"), "jupiter");
    const double io_period = read_double(csv.comment("sample_years"));
    EXPECT_NEAR(io_period * 365.25, 1.77, 0.01);
    EXPECT_TRUE(same_bits(read_double(csv.comment("step")), 0.05 * io_period));
    EXPECT_TRUE(same_bits(read_double(csv.comment("years")), 1e5 * io_period));
    EXPECT_LT(read_double(csv.comment("a_span")), 1e-6);
    EXPECT_EQ(csv.text(4, "librating"), "true");
    EXPECT_EQ(csv.text(0, "librating"), "false");

    const struct {
        std::vector<std::string> more;
        std::string message;
    } refused[] = {
        {{"--planet-model", "solar-system"},
         "tbres verify: --planet-model: 'solar-system' is not allowed: circular with this "
         "planetary system"},
        {{"--planet-model", "circular-interacting"},
         "tbres verify: --planet-model: 'circular-interacting' is not allowed: circular with "
         "this planetary system"},
        {{"--step", "0.001"}, "tbres verify: --step: '0.001' is not allowed: "},
    };
    for (const auto& c : refused) {
        const RunResult no = run_batch(dir, with(laplace, c.more));
        EXPECT_EQ(no.exit_status, 2);
        EXPECT_EQ(no.err.rfind(c.message, 0), 0U) << no.err;
    }
}

// --forecast adds the resonant term's forecast to each row, its bits the
// core's, in survey and strength alike, on any number of threads; it is
// refused about another central mass, where the term is not made.
TEST(Forecast, ColumnsAreTheResonantTermsForecast) {
    const WorkDir dir;
    const std::vector<std::string> orbit = {"--e", "0.1", "--inc", "5", "--argper", "0"};
    const std::vector<std::string> forecast_survey =
        with({"survey", "--max-p", "8", "--max-q", "2", "--pair", "5,6", "--a-range", "2.3,3.2",
              "--forecast"}, orbit);
    const RunResult survey = run_batch(dir, forecast_survey);
    ASSERT_EQ(survey.exit_status, 0) << survey.err;
    for (const char* threads : {"1", "3"}) {
        EXPECT_EQ(run_batch(dir, with(forecast_survey, {"--threads", threads})).out, survey.out)
            << threads << " threads";
    }
    const CsvText csv = parse_csv(survey.out);
    ASSERT_GE(csv.rows.size(), 3U);
    const PlanetTable planets;
    for (std::size_t j = 0; j < csv.rows.size(); ++j) {
        const Resonance r{5, 6, static_cast<std::int32_t>(csv.real(j, "k0")),
                          static_cast<std::int32_t>(csv.real(j, "k1")),
                          static_cast<std::int32_t>(csv.real(j, "k2")), csv.real(j, "a")};
        const ResonantTerm term =
            compute_resonant_term(planets, StrengthInput{r, r.location, Orbit{0.1, 5.0, 0.0}});
        const LibrationForecast moving = forecast_libration(term, PlanetCoupling::interacting);
        const LibrationForecast circles = forecast_libration(term, PlanetCoupling::fixed_circles);
        EXPECT_TRUE(same_bits(csv.real(j, "forecast_centre"), moving.centre));
        EXPECT_TRUE(same_bits(csv.real(j, "forecast_width"), moving.width));
        EXPECT_TRUE(same_bits(csv.real(j, "forecast_centre_circles"), circles.centre));
        EXPECT_TRUE(same_bits(csv.real(j, "forecast_width_circles"), circles.width));
        if (r.k0 == 1 && r.k1 == -3 && r.k2 == 2) {
            const RunResult one = run_batch(
                dir, with({"strength", "--pair", "5,6", "--k", "1,-3,2", "--forecast"}, orbit));
            ASSERT_EQ(one.exit_status, 0) << one.err;
            const std::string line = parse_csv(one.out).lines.front();
            EXPECT_EQ(line.substr(line.find(',')), csv.lines[j].substr(csv.lines[j].find(',')));
        }
    }
}

// About another central mass the forecast follows the scale law: with every
// mass times 4 the centre and width are the Sun's to the bit, and the
// libration period half the Sun's (a power of two, so exact), for the
// resonant term of a three-body resonance and the pendulum of a two-body one
// (the 3:2 with the heavy system's Jupiter, J).
TEST(Forecast, AnotherCentralMassScalesTheSunsForecast) {
    const WorkDir dir;
    const PlanetTable sun;
    const double saturn = sun.planet(6).mass;
    write_file(dir.path() / "heavy.json",
               "{\"name\": \"heavy\", \"central\": {\"name\": \"Star\", \"mass\": 4, \"mass_unit\": \"sun\"},"
               " \"companions\": [{\"name\": \"J\", \"a\": 5.20281, \"mass\": 4, "
               "\"mass_unit\": \"jupiter\"}, {\"name\": \"S\", \"a\": 9.53882, \"mass\": " +
                   shortest_text(4.0 * saturn) + ", \"mass_unit\": \"jupiter\"}]}");
    const std::vector<std::string> orbit = {"--e", "0.1", "--inc", "5", "--argper", "0",
                                            "--years", "2000", "--a-points", "1",
                                            "--sigma-points", "1"};
    struct Case {
        std::vector<std::string> heavy, ours;
    };
    for (const Case& c :
         {Case{{"--pair", "1,2", "--k", "1,-3,2"}, {"--pair", "5,6", "--k", "1,-3,2"}},
          Case{{"--pair", "J", "--k", "3:2"}, {"--pair", "jupiter", "--k", "3:2"}}}) {
        const RunResult heavy =
            run_batch(dir, with(with({"verify", "--system", "heavy.json"}, c.heavy), orbit));
        const RunResult ours = run_batch(dir, with(with({"verify"}, c.ours), orbit));
        ASSERT_EQ(heavy.exit_status, 0) << heavy.err;
        ASSERT_EQ(ours.exit_status, 0) << ours.err;
        const CsvText h = parse_csv(heavy.out);
        const CsvText o = parse_csv(ours.out);
        EXPECT_EQ(h.comment("location"), o.comment("location")) << c.ours[3];
        EXPECT_EQ(h.comment("forecast_centre"), o.comment("forecast_centre")) << c.ours[3];
        EXPECT_EQ(h.comment("forecast_width"), o.comment("forecast_width")) << c.ours[3];
        EXPECT_TRUE(same_bits(read_double(h.comment("forecast_period")),
                              read_double(o.comment("forecast_period")) / 2.0))
            << c.ours[3];
    }
}

TEST(Verify, HelpListsTheColumnsWithTheirUnits) {
    const WorkDir dir;
    const RunResult help = run_batch(dir, {"verify", "--help"});
    EXPECT_EQ(help.exit_status, 0);
    for (const char* text : {"a0 [au]", "sigma0 [deg]", "centre [deg]", "a_mean [au]",
                             "years [yr]", "width [au]", "centre_sigma [deg]", "--a-span DA",
                             "0.003 sqrt(a^3 drho)"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tbres::e2e
