// Planetary systems on the command line: a built-in system, a description
// file and its faults, companions added, the "# " lines that name the
// system, and a continued run of another system refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/planets.hpp"
#include "core/strength.hpp"
#include "csv_text.hpp"
#include "support/same_bits.hpp"
#include "systems/added_companion.hpp"
#include "systems/builtin_systems.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

namespace fs = std::filesystem;
using testing::same_bits;

const PlanetTable galilean(*builtin_system("jupiter"));

// Io's resonances with Europa and Ganymede at Io's orbit.
const std::vector<std::string> io_survey = {
    "survey",      "--system", "jupiter", "--max-p", "6",      "--max-q", "2",
    "--planets",   "europa-ganymede",     "--a-range", "0.0027,0.0029", "--e", "0.0041",
    "--inc",       "0.036",    "--argper", "84.129"};

// The Laplace relation n_Io - 3 n_Europa + 2 n_Ganymede = 0 lies within
// 0.5 % of Io's a, and the rows name the system they were computed in.
TEST(Systems, JupitersSurveyFindsTheLaplaceResonanceAtIo) {
    const WorkDir dir;
    const RunResult run = run_batch(dir, io_survey);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(run.out);
    bool found = false;
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        if (csv.text(row, "k0") == "1" && csv.text(row, "k1") == "-3" &&
            csv.text(row, "k2") == "2" && csv.text(row, "p1") == "2" && csv.text(row, "p2") == "3") {
            found = true;
            const double io = galilean.planet(1).a;
            EXPECT_LT(std::abs(csv.real(row, "a") - io) / io, 0.005);
            EXPECT_GT(csv.real(row, "drho"), 1e-4);
        }
    }
    EXPECT_TRUE(found) << run.out;
    EXPECT_EQ(csv.comment("command").rfind("tbres survey --system jupiter --max-p 6", 0), 0U);
    EXPECT_EQ(csv.comment("system"), "jupiter");
    EXPECT_EQ(nlohmann::json::parse(csv.comment("central_body"))["name"], "Jupiter");
    EXPECT_EQ(nlohmann::json::parse(csv.comment("companions")).size(), 4U);
}

// A file with the built-in values gives the built-in system's rows to the
// bit and the same content hash.
TEST(Systems, DescriptionFileOfTheBuiltInValuesComputesTheSameRows) {
    nlohmann::ordered_json file{
        {"name", "galilean"},
        {"central", {{"name", "Jupiter"}, {"mass", galilean.central_mass()}, {"mass_unit", "sun"}}},
        {"companions", nlohmann::ordered_json::array()}};
    for (const Planet& p : galilean.all()) {
        file["companions"].push_back(
            {{"name", p.name}, {"a", p.a}, {"mass", p.mass}, {"mass_unit", "jupiter"}});
    }
    const WorkDir dir;
    write_file(dir.path() / "galilean.json", file.dump());
    std::vector<std::string> from_file = io_survey;
    from_file[2] = "galilean.json";
    const RunResult built_in = run_batch(dir, io_survey);
    const RunResult described = run_batch(dir, from_file);
    ASSERT_EQ(described.exit_status, 0) << described.err;
    const CsvText a = parse_csv(built_in.out);
    const CsvText b = parse_csv(described.out);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.comment("system_fnv1a"), b.comment("system_fnv1a"));
    EXPECT_EQ(b.comment("system"), "galilean");
    EXPECT_NE(b.comment("command").find("--system galilean.json"), std::string::npos);
}

// The front end's handling of a file the parser refuses: status 2, FILE
// named with the JSON path (or line and column) and the rule, nothing
// written. The parser's own rules are the systems layer's tests.
TEST(Systems, FaultyDescriptionFilesAreRefusedNamingFileAndPlace) {
    struct Case {
        std::string text;
        std::string where;  // what follows "sys.json"
    };
    const std::string two = R"("companions": [{"name": "a", "a": 1, "mass": 1e-3, "mass_unit": "sun"},
                         {"name": "b", "a": 2, "mass": 1e-3, "mass_unit": "sun"}])";
    const Case cases[] = {
        {"{\"name\": \"x\",\n  oops}", ":2:3: syntax error"},
        {R"({"name": "x", "central": {"name": "S", "mass": 1, "mass_unit": "sun"}, "companions": [
             {"name": "a", "a": 1, "mass": 1e-3, "mass_unit": "sun"},
             {"name": "b", "a": 2, "mass": 2, "mass_unit": "sun"}]})",
         ": /companions/1/mass: must be below the central body's mass"},
        {R"({"name": "x", "central": {"name": "S", "mass": 1, "mass_unit": "sun"}, "companions": [
             {"name": "a", "a": 1, "mass": 1e-3, "mass_unit": "sun"},
             {"name": "b", "a": 1, "mass": 1e-3, "mass_unit": "sun"}]})",
         ": /companions/1/a: must differ from every other companion's a"},
        {R"({"name": "x", "central": {"name": "S", "mass": -1, "mass_unit": "sun"}, )" + two + "}",
         ": /central/mass: "},
        // A number beyond a double, once an abort out of the JSON reader.
        {R"({"name": "x", "central": {"name": "S", "mass": 1e400, "mass_unit": "sun"}, )" + two +
             "}",
         ": /central/mass: the number '1e400' is beyond the range of a double (about 1.8e308)\n"},
    };
    for (const Case& c : cases) {
        const WorkDir dir;
        write_file(dir.path() / "sys.json", c.text);
        std::vector<std::string> args = io_survey;
        args[2] = "sys.json";
        args = with(args, {"--output", "out.csv"});
        const RunResult run = run_batch(dir, args);
        EXPECT_EQ(run.exit_status, 2) << c.text;
        EXPECT_EQ(run.err.rfind("tbres survey: --system: sys.json" + c.where, 0), 0U)
            << run.err;
        EXPECT_FALSE(fs::exists(dir.path() / "out.csv"));
    }
    const WorkDir dir;
    std::vector<std::string> args = io_survey;
    args[2] = "missing.json";
    const RunResult missing = run_batch(dir, args);
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_EQ(missing.err,
              "tbres survey: --system: 'missing.json' is neither a built-in system (solar-system, "
              "jupiter or trappist-1) nor a file: No such file or directory\n");
}

// A companion added computes as the library's table with it; a value that
// is not a companion is refused naming --add-planet, and planets outside
// the system are refused with the system's numbering.
TEST(Systems, AddedPlanetIsComputedAndBadValuesAreRefused) {
    const WorkDir dir;
    const RunResult run =
        run_batch(dir, {"strength", "--add-planet", "Planet Nine,500,1.5e-5", "--pair",
                        "neptune,planet nine", "--k", "3,-1,-1", "--e", "0.35", "--inc", "15",
                        "--argper", "0"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvText csv = parse_csv(run.out);
    const PlanetTable nine(add_companion(solar_system(), "Planet Nine", 500.0, 1.5e-5));
    const Resonance resonance{8, 9, 3, -1, -1, csv.real(0, "a")};
    const Strength want =
        compute_strength(nine, StrengthInput{resonance, resonance.location, {0.35, 15.0, 0.0}});
    EXPECT_TRUE(same_bits(want.drho, csv.real(0, "drho")));
    EXPECT_EQ(csv.text(0, "p2"), "9");
    EXPECT_NE(csv.comment("command").find("--add-planet 'Planet Nine,500,1.5e-05'"),
              std::string::npos);

    struct Refused {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string rule = "NAME,A,MASS: a name, a in au and a mass in solar masses";
    const Refused refused[] = {
        {{"--add-planet", "P9,500"}, "--add-planet: 'P9,500' is not allowed: " + rule},
        {{"--add-planet", ",500,1e-5"}, "--add-planet: ',500,1e-5' is not allowed: " + rule},
        {{"--add-planet", "P9,x,1e-5"}, "--add-planet: 'P9,x,1e-5' is not allowed: " + rule},
        {{"--add-planet", "P9,500,0"},
         "--add-planet: 'P9,500,0' is not allowed: the companion added, 'P9': mass (solar "
         "masses) must be"},
        {{"--add-planet", "Neptune,40,1e-5"},
         "--add-planet: 'Neptune,40,1e-5' is not allowed: the companion added, 'Neptune': name"},
        // An a whose cube underflows or overflows, once accepted and then
        // aborting inside the strength or giving NaN marked reliable.
        {{"--add-planet", "P9,1e-300,1e-5"},
         "--add-planet: 'P9,1e-300,1e-5' is not allowed: the companion added, 'P9': a must be a "
         "number from 1e-100 to 1e100 au (beyond, the cubes of the distances underflow or "
         "overflow)"},
        {{"--add-planet", "P9,1e200,1e-5"},
         "--add-planet: 'P9,1e200,1e-5' is not allowed: the companion added, 'P9': a must be a "
         "number from 1e-100 to 1e100 au"},
        {{"--add-planet", "1e3,500,1e-5"},
         "--add-planet: '1e3,500,1e-5' is not allowed: the companion added, '1e3': name must not "
         "be a number"},
        {{"--system", "jupiter"},
         "--pair: '5,6' is not allowed: a planet is a number 1 (Io) to 4 (Callisto)"},
    };
    for (const Refused& r : refused) {
        std::vector<std::string> args = {"strength", "--pair", "5,6", "--k", "3,-1,-1", "--e",
                                         "0.35", "--inc", "15", "--argper", "0"};
        args.insert(args.begin() + 1, r.args.begin(), r.args.end());
        const RunResult bad = run_batch(dir, args);
        EXPECT_EQ(bad.exit_status, 2) << bad.err;
        EXPECT_EQ(bad.err.rfind("tbres strength: " + r.message, 0), 0U) << bad.err;
    }
}

// A description's reference and comment are recorded with the system in
// the csv's # lines and the json's "system"; a system without them gains no
// line (the test above: the built-in values give the built-in bytes).
TEST(Systems, ReferenceAndCommentAreRecordedWithTheSystem) {
    const WorkDir dir;
    write_file(dir.path() / "sys.json",
               R"({"name": "two", "reference": "A. Author et al., A&A 1 (2001) 1",
                   "comment": "periods, \"rounded\"",
                   "central": {"name": "Star", "mass": 0.5, "mass_unit": "Sun"},
                   "companions": [{"name": "b", "period": 10, "mass": 5, "mass_unit": "Earth"},
                                  {"name": "c", "period": 21, "mass": 7, "mass_unit": "EARTH"}]})");
    const std::vector<std::string> args = {"strength", "--system", "sys.json", "--pair", "1,2",
                                           "--k", "1,-3,2", "--e", "0.1", "--inc", "1",
                                           "--argper", "0"};
    const RunResult csv_run = run_batch(dir, args);
    ASSERT_EQ(csv_run.exit_status, 0) << csv_run.err;
    const CsvText csv = parse_csv(csv_run.out);
    EXPECT_EQ(csv.comment("system_reference"), "A. Author et al., A&A 1 (2001) 1");
    EXPECT_EQ(csv.comment("system_comment"), "periods, \"rounded\"");
    const RunResult json_run = run_batch(dir, with(args, {"--format", "json"}));
    ASSERT_EQ(json_run.exit_status, 0) << json_run.err;
    const nlohmann::json system = nlohmann::json::parse(json_run.out)["system"];
    EXPECT_EQ(system["reference"], "A. Author et al., A&A 1 (2001) 1");
    EXPECT_EQ(system["comment"], "periods, \"rounded\"");
}

// Planet ranges and pairs take the system's own numbers and names, up to
// the 32nd companion and the one added after Neptune, names with the
// range's dash among them; the normalised command, and so the output, is
// the same however the planets were named.
TEST(Systems, RangesAndPairsFollowTheSystemsOwnNumbering) {
    nlohmann::ordered_json file{
        {"name", "many"},
        {"central", {{"name", "Star"}, {"mass", 1}, {"mass_unit", "sun"}}},
        {"companions", nlohmann::ordered_json::array()}};
    for (int j = 1; j <= 32; ++j) {
        file["companions"].push_back({{"name", "TOI-" + std::to_string(j) + " b"},
                                      {"a", 1.0 + 0.5 * j},
                                      {"mass", 1e-3},
                                      {"mass_unit", "jupiter"}});
    }
    const WorkDir dir;
    write_file(dir.path() / "many.json", file.dump());
    const std::vector<std::string> survey = {"survey", "--max-p", "3", "--max-q", "1",
                                             "--a-range", "1,40", "--e", "0.1", "--inc", "1",
                                             "--argper", "0"};
    const auto run = [&](const std::vector<std::string>& more) {
        return run_batch(dir, with(survey, more));
    };
    const RunResult numbers = run({"--system", "many.json", "--planets", "31-32"});
    ASSERT_EQ(numbers.exit_status, 0) << numbers.err;
    const CsvText csv = parse_csv(numbers.out);
    ASSERT_FALSE(csv.lines.empty());
    EXPECT_EQ(csv.text(0, "p1"), "31");
    EXPECT_EQ(csv.text(0, "p2"), "32");
    EXPECT_EQ(run({"--system", "many.json", "--planets", "toi-31 b-TOI-32 B"}).out, numbers.out);
    const RunResult outside = run({"--system", "many.json", "--planets", "31-33"});
    EXPECT_EQ(outside.exit_status, 2);
    EXPECT_NE(outside.err.find("1 (TOI-1 b) to 32 (TOI-32 b)"), std::string::npos) << outside.err;
    const RunResult pair = run_batch(
        dir, {"strength", "--system", "many.json", "--pair", "toi-31 b,32", "--k", "1,-1,-1",
              "--e", "0.1", "--inc", "1", "--argper", "0"});
    EXPECT_EQ(pair.exit_status, 0) << pair.err;

    const std::vector<std::string> nine = {"--add-planet", "P9,500,1e-5"};
    const RunResult added = run(with(nine, {"--planets", "8-9"}));
    ASSERT_EQ(added.exit_status, 0) << added.err;
    EXPECT_FALSE(parse_csv(added.out).lines.empty());
    EXPECT_EQ(run(with(nine, {"--planets", "neptune-p9"})).out, added.out);
}

// The Solar System's output is what it was, with the lines that name the
// system after the parameters; --system solar-system is the same run.
TEST(Systems, SolarSystemOutputGainsOnlyTheSystemLines) {
    const std::vector<std::string> worked = {"survey", "--max-p", "8",  "--max-q", "4",
                                             "--planets", "5-6",  "--a-range", "2.8,3.0",
                                             "--e", "0.3", "--inc", "35", "--argper", "127"};
    const WorkDir dir;
    const RunResult plain = run_batch(dir, worked);
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    EXPECT_EQ(run_batch(dir, with({"survey", "--system", "solar-system"},
                                  std::vector<std::string>(worked.begin() + 1, worked.end())))
                  .out,
              plain.out);
    const CsvText csv = parse_csv(plain.out);
    std::vector<std::string> names;
    for (const std::string& line : csv.comments) {
        names.push_back(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"tbres 0.2.0", "command", "max_p", "max_q",
                                               "pairs", "a_min", "a_max", "e", "inc", "argper",
                                               "sigma_step", "samples", "convergence", "sort",
                                               "top", "rho", "system", "central_body",
                                               "companions", "system_fnv1a"}));
    EXPECT_EQ(csv.comment("command"),
              "tbres survey --max-p 8 --max-q 4 --planets 5-6 --a-range 2.8,3 --e 0.3 --inc 35 "
              "--argper 127");
    EXPECT_EQ(csv.comment("system"), "solar-system");
    EXPECT_EQ(csv.comment("central_body"), R"({"name":"Sun","mass":1.0})");
    const auto json = nlohmann::json::parse(run_batch(dir, with(worked, {"--format", "json"})).out);
    EXPECT_EQ(json["system"]["name"], "solar-system");
    EXPECT_EQ(json["system"]["fnv1a"], csv.comment("system_fnv1a"));
    EXPECT_EQ(json["planets"].size(), 8U);
}

// A continued run must be of the system that made the file.
TEST(Systems, ResumeRefusesAFileOfAnotherSystem) {
    const WorkDir dir;
    const std::vector<std::string> args = with(io_survey, {"--output", "io.csv"});
    ASSERT_EQ(run_batch(dir, args).exit_status, 0);
    const std::string made = dir.read("io.csv");
    std::vector<std::string> other = args;
    other[2] = "solar-system";
    other[8] = "2-3";
    const RunResult solar = run_batch(dir, with(other, {"--resume"}));
    EXPECT_EQ(solar.exit_status, 2);
    EXPECT_NE(solar.err.find("--resume: 'io.csv' was made with the planetary system 'jupiter'"),
              std::string::npos)
        << solar.err;
    const RunResult added = run_batch(dir, with(args, {"--add-planet", "Far,1,1e-9", "--resume"}));
    EXPECT_EQ(added.exit_status, 2);
    EXPECT_NE(added.err.find("this run has 'jupiter' (content fnv1a"), std::string::npos)
        << added.err;
    EXPECT_EQ(dir.read("io.csv"), made);
    EXPECT_EQ(run_batch(dir, with(args, {"--resume"})).exit_status, 0);
    EXPECT_EQ(dir.read("io.csv"), made);
}

// tbres systems lists every built-in system, as text and as JSON.
TEST(Systems, ListsTheBuiltInSystems) {
    const WorkDir dir;
    const RunResult text = run_batch(dir, {"systems"});
    EXPECT_EQ(text.exit_status, 0);
    EXPECT_EQ(text.out.rfind("solar-system (the default): ", 0), 0U);
    for (const BuiltinSystem& s : builtin_systems()) {
        EXPECT_NE(text.out.find(std::string(s.name) + (s.name == "solar-system" ? " " : ": ")),
                  std::string::npos)
            << s.name;
    }
    EXPECT_NE(text.out.find("       1  Io  "), std::string::npos) << text.out;
    const auto json = nlohmann::json::parse(run_batch(dir, {"systems", "--format", "json"}).out);
    ASSERT_EQ(json.size(), builtin_systems().size());
    EXPECT_EQ(json[1]["name"], "jupiter");
    EXPECT_EQ(json[1]["planets"][0]["a"].get<double>(), galilean.planet(1).a);
    EXPECT_EQ(run_batch(dir, {"systems", "--format", "csv"}).exit_status, 2);
}

}  // namespace
}  // namespace tbres::e2e
