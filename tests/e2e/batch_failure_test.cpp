// The batch subcommands when something is wrong: usage errors create and
// compute nothing (exit 2); an output that cannot be written is reported
// with its path (exit 1) and keeps whole rows only; an interrupted run keeps
// the rows completed so far (exit 130 and 143).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "csv_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

namespace fs = std::filesystem;

using Args = std::vector<std::string>;

// The tests build their command lines from this list with changed() and plus(). It names no
// --output, so a run of it as it stands prints its results to standard output, which the file
// contents are compared with. The subcommand comes first and each option is followed by exactly
// one value, the layout that changed() counts on.
const Args worked_survey = {"survey",    "--max-p", "8",   "--max-q", "4",
                            "--planets", "5-6",     "--a-range", "2.8,3.0", "--e",
                            "0.3",       "--inc",   "35",  "--argper", "127"};
// The base for what strength alone takes or refuses, and a short run where a test needs only some
// valid output. It holds name and value pairs too, so changed() can edit it.
const Args one_strength = {"strength", "--pair", "5,6",   "--k", "1,-2,-1", "--e",
                           "0.3",      "--inc",  "35",    "--argper", "127"};

// The arguments with the value of `option` replaced, or the option removed
// (with its value) when value is empty, or added when it is not there.
Args changed(Args args, const std::string& option, const std::string& value) {
    // The search runs over names and values alike and stops at the first match. The list was
    // passed by value, so the shared constants stay as they are.
    const auto at = std::find(args.begin(), args.end(), option);
    // Absence is tested before the empty value, so an empty value removes only an option that is
    // present; one that is absent is appended with the empty value after it.
    if (at == args.end()) {
        args.push_back(option);
        args.push_back(value);
    } else if (value.empty()) {
        // The half-open range covers the option and the one element after it. The option must
        // therefore have a value: a bare one such as --force at the end of the list would take the
        // range past the end.
        args.erase(at, at + 2);
    } else {
        *(at + 1) = value;
    }
    return args;
}

// Appends without looking for duplicates, so an option already in the list is then given twice. It
// also takes options without a value: the MissingValue case removes --argper with changed() and
// puts the bare name back at the end.
Args plus(Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The name becomes part of the test's name, so it must be made of letters and digits and be unique
// among the cases.
struct UsageCase {
    const char* name;
    Args args;
    std::string message;  // a part of the one-line message
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the case type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, OneLineExitTwoAndNothingCreated) {
    const WorkDir dir;
    Args args = GetParam().args;
    // The output goes in after the first argument rather than at the end, because the end matters
    // to some cases: MissingValue ends in a bare --argper, which would otherwise have --output
    // standing where its value should be.
    args.insert(args.begin() + 1, {"--output", "out.csv"});
    const RunResult run = run_batch(dir, args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // One line end in total also shows that a value is quoted with its control characters escaped:
    // the '0.3\nx' of LineEndInAValue, printed raw, would make two lines.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The arguments name out.csv as the output, so an empty directory shows that the refusal came
    // before the file was opened for writing.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A std::string rather than a literal, so that the cases can join it to a literal with +.
const std::string survey_error = "tbres survey: ";

// Most cases spoil one thing in a command line that is otherwise valid, so the message can only
// come from that change. Bounds are tried just outside: 101 for a limit of 100, 35 and 2001 for 36
// to 2000. A sigma step of 180 divides 360 but gives 2 samples, below the 3 required, while 7 does
// not divide it. 1001 samples would be allowed alone, but --convergence lowers the limit to 1000.
// The literal "\x1b" "6" is split because a hexadecimal escape would take the 6 as a further
// digit.
INSTANTIATE_TEST_SUITE_P(
    Refused, UsageError,
    testing::Values(
        UsageCase{"UnknownOption", plus(worked_survey, {"--frobnicate", "1"}), "--frobnicate"},
        UsageCase{"UnknownSubcommand", {"orbit"},
                  "tbres: 'orbit' is not a subcommand: survey, strength, bodies, map, verify or "
                  "systems"},
        UsageCase{"NoSubcommand", {"--threads"}, "tbres: "},
        UsageCase{"MistypedSubcommand", {"survy"},
                  "tbres: 'survy' is not a subcommand: survey, strength, bodies, map, verify or "
                  "systems; did you mean survey? (see tbres --help)"},
        UsageCase{"OptionBeforeTheSubcommand", {"--max-p", "8", "survey"},
                  "tbres: --max-p goes after the subcommand: survey, bodies or map"},
        // Named before the required options it leaves missing.
        UsageCase{"MistypedOption", {"survey", "--ecc", "0.3"},
                  "tbres survey: --ecc: unknown option; did you mean --e? (see tbres survey "
                  "--help)"},
        UsageCase{"OptionWithAnUnderscore",
                  plus(changed(worked_survey, "--max-p", ""), {"--max_p", "8"}),
                  "tbres survey: --max_p: unknown option; did you mean --max-p?"},
        UsageCase{"TopOfOneStrength", plus(one_strength, {"--top", "3"}),
                  "tbres strength: --top is not an option of strength (survey and bodies take it)"},
        UsageCase{"SortOfOneStrength", plus(one_strength, {"--sort", "strength"}),
                  "tbres strength: --sort is not an option of strength (survey takes it)"},
        UsageCase{"RangeWrittenAsAPair", changed(worked_survey, "--planets", "2,7"),
                  "--planets: '2,7' is not allowed: FIRST-LAST with the first planet below the "
                  "last, such as 5-6, 2-7 or jupiter-saturn (a range is written with '-'; the "
                  "one pair 2,7 is given with --pair)"},
        UsageCase{"PairWrittenAsARange", changed(one_strength, "--pair", "5-6"),
                  "tbres strength: --pair: '5-6' is not allowed: P1,P2 with the first planet "
                  "below the second, such as 5,6 or jupiter,saturn (a pair is written with ',')"},
        UsageCase{"MissingValue", plus(changed(worked_survey, "--argper", ""), {"--argper"}),
                  "--argper"},
        UsageCase{"MissingMaxP", changed(worked_survey, "--max-p", ""), "--max-p"},
        UsageCase{"MalformedMaxP", changed(worked_survey, "--max-p", "8x"),
                  survey_error + "--max-p: '8x' is not allowed: a whole number from 1 to 100"},
        UsageCase{"MaxPBeyondTheBound", changed(worked_survey, "--max-p", "101"),
                  "--max-p: '101' is not allowed"},
        UsageCase{"MaxPZero", changed(worked_survey, "--max-p", "0"), "--max-p: '0'"},
        UsageCase{"NegativeMaxQ", changed(worked_survey, "--max-q", "-1"), "--max-q: '-1'"},
        UsageCase{"PlanetZero", changed(worked_survey, "--planets", "0-6"),
                  "--planets: '0-6' is not allowed: a planet is a number 1 (Mercury) to 8"},
        UsageCase{"PlanetNine", changed(worked_survey, "--planets", "5-9"), "--planets: '5-9'"},
        UsageCase{"PlanetsDescending", changed(worked_survey, "--planets", "saturn-jupiter"),
                  "--planets: 'saturn-jupiter' is not allowed: FIRST-LAST with the first planet"},
        UsageCase{"PairDescending",
                  plus(changed(worked_survey, "--planets", ""), {"--pair", "6,5"}),
                  "--pair: '6,5'"},
        UsageCase{"PlanetsAndPair", plus(worked_survey, {"--pair", "5,6"}), "--planets"},
        UsageCase{"NeitherPlanetsNorPair", changed(worked_survey, "--planets", ""),
                  "--planets or --pair is required"},
        UsageCase{"EccentricityOne", changed(worked_survey, "--e", "1"),
                  "--e: '1' is not allowed: an eccentricity in [0, 1)"},
        UsageCase{"NegativeEccentricity", changed(worked_survey, "--e", "-0.1"), "--e: '-0.1'"},
        UsageCase{"EccentricityNaN", changed(worked_survey, "--e", "nan"), "--e: 'nan'"},
        UsageCase{"InfiniteInclination", changed(worked_survey, "--inc", "inf"),
                  "--inc: 'inf' is not allowed: an inclination in degrees from 0 to 180"},
        UsageCase{"InclinationBeyondHalfATurn", changed(worked_survey, "--inc", "180.5"),
                  "--inc: '180.5' is not allowed: an inclination in degrees from 0 to 180"},
        UsageCase{"NegativeInclination", changed(worked_survey, "--inc", "-5"), "--inc: '-5'"},
        UsageCase{"MappedInclinationsBeyondHalfATurn",
                  {"map", "--e", "0.1", "--inc", "150:200:10", "--argper", "60", "--pair", "5,6",
                   "--k", "1,-2,-1"},
                  "tbres map: --inc: '150:200:10' is not allowed: inclinations in degrees from 0 "
                  "to 180"},
        UsageCase{"ArgperOverflowing", changed(worked_survey, "--argper", "1e999"),
                  "--argper: '1e999'"},
        UsageCase{"CommaDecimal", changed(worked_survey, "--e", "0,3"), "--e: '0,3'"},
        UsageCase{"ARangeReversed", changed(worked_survey, "--a-range", "3.0,2.8"),
                  "--a-range: '3.0,2.8' is not allowed: MIN,MAX in au with 0 < MIN < MAX"},
        UsageCase{"ARangeEmpty", changed(worked_survey, "--a-range", "2.8,2.8"), "--a-range"},
        UsageCase{"ARangeOneValue", changed(worked_survey, "--a-range", "2.8"), "--a-range"},
        UsageCase{"ThreadsZero", plus(worked_survey, {"--threads", "0"}),
                  "--threads: '0' is not allowed: a whole number from 1 to 4096"},
        UsageCase{"NegativeThreads", plus(worked_survey, {"--threads", "-2"}), "--threads: '-2'"},
        UsageCase{"UnknownFormat", plus(worked_survey, {"--format", "xml"}),
                  "--format: 'xml' is not allowed: csv, json or dat"},
        UsageCase{"UnknownSort", plus(worked_survey, {"--sort", "name"}), "--sort: 'name'"},
        UsageCase{"UnknownProgress", plus(worked_survey, {"--progress", "often"}),
                  "--progress: 'often'"},
        UsageCase{"TopZero", plus(worked_survey, {"--top", "0"}), "--top: '0'"},
        UsageCase{"CoefficientZero", changed(one_strength, "--k", "1,0,-1"),
                  "tbres strength: --k: '1,0,-1' is not allowed: three whole numbers"},
        UsageCase{"FourCoefficients", changed(one_strength, "--k", "1,-2,-1,3"),
                  "--k: '1,-2,-1,3'"},
        UsageCase{"NoBodyHasThatMeanMotion", changed(one_strength, "--k", "1,2,3"),
                  "--k: '1,2,3' is not allowed: a resonance some body can be in"},
        UsageCase{"LabelOfAnotherPair",
                  changed(changed(one_strength, "--pair", "2,7"), "--k", "4J-2S-1"),
                  "tbres strength: --pair: '2,7' is not allowed: the planets that --k "
                  "'4J-2S-1' names, 5,6 (Jupiter and Saturn), or none"},
        UsageCase{"LabelOfAPlanetNotThere", changed(one_strength, "--k", "4J-2P-1"),
                  "tbres strength: --k: '4J-2P-1' is not allowed: 'P' is not the symbol of a "
                  "planet of the system (Me, V, E, M, J, S, U, N)"},
        UsageCase{"LabelWithoutTheBody", changed(one_strength, "--k", "4J-2S"),
                  "--k: '4J-2S' is not allowed: it has 2 terms, not 3"},
        UsageCase{"NeitherPairNorLabel", changed(one_strength, "--pair", ""),
                  "tbres strength: --pair is required, or a --k that names the planets, such as "
                  "4J-2S-1"},
        UsageCase{"NegativeSemiMajorAxis", plus(one_strength, {"--a", "-1"}), "--a: '-1'"},
        UsageCase{"SemiMajorAxisTooLarge", plus(one_strength, {"--a", "1e308"}),
                  "tbres strength: --a: '1e308' is not allowed: a semi-major axis above 0 au "
                  "and at most 1e100 au"},
        UsageCase{"CoefficientBeyondTheBound", changed(one_strength, "--k", "1,1,-2000000000"),
                  "tbres strength: --k: '1,1,-2000000000' is not allowed: three whole numbers "
                  "K0,K1,K2 with k0 at least 1 and k1, k2 not 0, none beyond 1000 in size"},
        UsageCase{"CoefficientJustBeyond", changed(one_strength, "--k", "1001,-2,-1"),
                  "--k: '1001,-2,-1' is not allowed"},
        UsageCase{"MappedCoefficientBeyondTheBound",
                  {"map", "--e", "0.1", "--inc", "5", "--argper", "60", "--pair", "5,6", "--k",
                   "1,-1001,1"},
                  "tbres map: --k: '1,-1001,1' is not allowed"},
        UsageCase{"SigmaStepNotDividing360", plus(worked_survey, {"--sigma-step", "7"}),
                  "--sigma-step: '7' is not allowed: a step in degrees that divides 360 into 3 "
                  "to 36000 samples"},
        UsageCase{"SigmaStepOfTwoSamples", plus(worked_survey, {"--sigma-step", "180"}),
                  "--sigma-step: '180'"},
        UsageCase{"SigmaStepZero", plus(worked_survey, {"--sigma-step", "0"}), "--sigma-step: '0'"},
        UsageCase{"NegativeSigmaStep", plus(one_strength, {"--sigma-step", "-10"}),
                  "--sigma-step: '-10'"},
        UsageCase{"SigmaStepNaN", plus(one_strength, {"--sigma-step", "nan"}),
                  "--sigma-step: 'nan'"},
        UsageCase{"TooFewSamples", plus(worked_survey, {"--samples", "35"}),
                  "--samples: '35' is not allowed: a whole number from 36 to 2000"},
        UsageCase{"TooManySamples", plus(worked_survey, {"--samples", "2001"}),
                  "--samples: '2001'"},
        UsageCase{"LineEndInAValue", changed(worked_survey, "--e", "0.3\nx"),
                  survey_error + "--e: '0.3\\nx' is not allowed: an eccentricity in [0, 1)"},
        UsageCase{"ControlCharactersInAValue",
                  changed(worked_survey, "--planets", "5-\r\t\x1b" "6"),
                  survey_error + "--planets: '5-\\r\\t\\x1b6' is not allowed"},
        UsageCase{"LineEndInACataloguesName",
                  {"bodies", "no\nfile.csv", "--window", "0.01", "--max-p", "8", "--max-q", "2",
                   "--pair", "5,6"},
                  "tbres bodies: cannot read the catalogue 'no\\nfile.csv': No such file"},
        UsageCase{"TooManySamplesToDouble",
                  plus(one_strength, {"--samples", "1001", "--convergence"}),
                  "--samples: '1001' is not allowed: at most 1000 with --convergence"}),
    [](const auto& info) { return std::string(info.param.name); });

// The runs share one directory and their order matters: the refused run must leave the file in
// place for the forced one to replace.
TEST(BatchOutput, ExistingFileIsRefusedUnlessForced) {
    const WorkDir dir;
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the tool starts.
    std::ofstream(dir.path() / "out.csv") << "earlier results\n";
    const RunResult refused = run_batch(dir, plus(worked_survey, {"--output", "out.csv"}));
    // Status 1 and not 2: the arguments are valid, and it is the state of the directory that stops
    // the run.
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err,
              "tbres: 'out.csv' exists: choose another --output, or add --force to replace it\n");
    EXPECT_EQ(dir.read("out.csv"), "earlier results\n");
    const RunResult forced =
        run_batch(dir, plus(worked_survey, {"--output", "out.csv", "--force"}));
    EXPECT_EQ(forced.exit_status, 0);
    // Equality with the standard output of the same survey shows that the old text is gone
    // entirely, with nothing left before or after the new rows.
    EXPECT_EQ(dir.read("out.csv"), run_batch(dir, worked_survey).out);
}

// A device holds no results to lose: written without --force. A file the
// run reads is no output, whatever path names it.
TEST(BatchOutput, ADeviceNeedsNoForceAndAnInputIsNoOutput) {
    const WorkDir dir;
    // The path exists, so an ordinary file in its place would be refused here for want of --force.
    const RunResult null = run_batch(dir, plus(one_strength, {"--output", "/dev/null"}));
    EXPECT_EQ(null.exit_status, 0) << null.err;
    EXPECT_EQ(null.err, "");
    // Kept in a variable so that the last check can compare the file with exactly what was
    // written.
    const std::string system =
        R"({"name": "s", "central": {"name": "Sun", "mass": 1, "mass_unit": "sun"},
            "companions": [{"name": "J", "a": 5.2, "mass": 1, "mass_unit": "jupiter"},
                           {"name": "S", "a": 9.5, "mass": 0.3, "mass_unit": "jupiter"}]})";
    write_file(dir.path() / "sys.json", system);
    // The output is spelt ./sys.json and the input sys.json, so comparing the two texts would not
    // show that they are one file. --force is given so that the refusal to replace an existing
    // file cannot be what stops the run.
    const RunResult input = run_batch(
        dir, plus({"strength", "--system", "sys.json", "--pair", "1,2", "--k", "1,-2,-1", "--e",
                   "0.3", "--inc", "35", "--argper", "127"},
                  {"--output", "./sys.json", "--force"}));
    // Status 2, as for a usage error, where an existing output without --force gives 1: here the
    // options contradict each other and --force does not help.
    EXPECT_EQ(input.exit_status, 2);
    EXPECT_EQ(input.err,
              "tbres strength: --output: './sys.json' is not allowed: a file other than the "
              "system description --system sys.json, which the results would replace\n");
    EXPECT_EQ(dir.read("sys.json"), system);
}

// A verification that cannot be made is refused before anything is
// written: survey --verify once its strengths are known (here NaN, of two
// companions whose distances' cubes are near the smallest double), verify
// before its header. No file is left.
TEST(BatchOutput, AVerificationThatCannotBeMadeLeavesNoFile) {
    const WorkDir dir;
    // The options both runs share, appended after each subcommand's own. At distances of 1e-100
    // and 2e-100 au the cubes are 1e-300 and 8e-300, while the smallest normal double is about
    // 2.2e-308, so little room is left for further small factors.
    const Args tiny = {"--add-planet", "P9,1e-100,1e-5", "--add-planet", "P10,2e-100,1e-5",
                       "--e", "0.1", "--inc", "1", "--argper", "0", "--output", "out.csv"};
    const RunResult survey =
        run_batch(dir, plus({"survey", "--pair", "1,2", "--max-p", "3", "--max-q", "1",
                             "--a-range", "1e-101,1e-99", "--verify"},
                            tiny));
    EXPECT_EQ(survey.exit_status, 2);
    // rfind with a start position of 0 can match only at the beginning, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(survey.err.rfind("tbres survey: --verify: resonance 1 (1,-1,-1 of planets 1,2): "
                               "the strength at the resonance's location is not a finite number",
                               0),
              0U)
        << survey.err;
    // Checked before the second run, which names the same output: a file left behind by the survey
    // would make verify fail for a different reason.
    EXPECT_FALSE(fs::exists(dir.path() / "out.csv"));
    // No --a-span is given, so verify has to derive the span from the strength, which is the step
    // that fails. The message names the option that avoids it.
    const RunResult verify =
        run_batch(dir, plus({"verify", "--pair", "1,2", "--k", "1,-1,1"}, tiny));
    EXPECT_EQ(verify.exit_status, 2);
    EXPECT_EQ(verify.err,
              "tbres verify: the strength at the resonance's location is not a finite number, so "
              "it gives no span of starting a: give --a-span\n");
    EXPECT_FALSE(fs::exists(dir.path() / "out.csv"));
}

// A run writing a file holds its lock to the end; here the test holds it,
// as the run that is still writing would. A second run given the same file
// is refused before it changes a byte of it, whether it would replace the
// file or continue it.
TEST(BatchOutput, AFileAnotherRunWritesIsRefused) {
    const WorkDir dir;
    const std::string path = (dir.path() / "out.csv").string();
    // An assertion rather than an expectation, because everything below is cut from or compared
    // with this complete output.
    ASSERT_EQ(run_batch(dir, plus(worked_survey, {"--output", "out.csv"})).exit_status, 0);
    const std::string first = dir.read("out.csv");
    // Dropping the last 20 bytes removes at least the final line end, so the file looks like that
    // of a run stopped partway and --resume has something left to complete.
    const std::string partial = first.substr(0, first.size() - 20);
    write_file(path, partial);
    // Reading access is enough for flock. O_CLOEXEC matters because the lock belongs to the open
    // file description: a tool process that inherited the descriptor across exec would share the
    // lock and could keep it alive after the test closes its own copy.
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open gives -1, on which flock fails too, so this one assertion covers both calls.
    // Without the lock in place the loop below would change the file.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Both options permit an existing output, one by replacing it and the other by continuing it,
    // so only the lock is left to refuse the run.
    for (const Args& second : {Args{"--force"}, Args{"--resume"}}) {
        const RunResult run =
            run_batch(dir, plus(plus(worked_survey, {"--output", "out.csv"}), second));
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err,
                  "tbres: 'out.csv' is being written by another run, which holds its lock: wait "
                  "for that run to end, or choose another --output\n");
        // Checked within the loop, so that a change made under --force is not put down to
        // --resume.
        EXPECT_EQ(dir.read("out.csv"), partial);
    }
    ::close(held);
    // Closing the test's only descriptor has released the lock, so the command just refused now
    // goes through.
    const RunResult resumed =
        run_batch(dir, plus(worked_survey, {"--output", "out.csv", "--resume"}));
    EXPECT_EQ(resumed.exit_status, 0) << resumed.err;
    // The resumed file must equal that of the uninterrupted run byte for byte: no row repeated,
    // none missing and no trace of the cut.
    EXPECT_EQ(dir.read("out.csv"), first);
}

// prepare puts the working directory into the state that makes the write fail, before the tool
// starts. Unlike the message of a UsageCase, which is searched for, the message here is the whole
// of standard error, its line end included.
struct OutputCase {
    const char* name;
    std::function<void(const WorkDir&)> prepare;
    Args output;
    std::string message;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputFailure : public testing::TestWithParam<OutputCase> {};

// Permissions apply even when the suite runs as root: the tool then runs as
// an ordinary user.
TEST_P(OutputFailure, NamesThePathAndTheSystemsReason) {
    const WorkDir dir;
    GetParam().prepare(dir);
    RunOptions options;
    options.args = plus(worked_survey, GetParam().output);
    options.unprivileged = true;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    // Equality rather than a search, so a second line, or a reason other than the system's own
    // text, fails the test.
    EXPECT_EQ(run.err, GetParam().message);
    // Gives the owner back the write permission that NoPermission takes away, since entries cannot
    // be removed from a directory without it. The checks above are expectations, not assertions,
    // so this line is reached even when they fail.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
}

// The output of Directory and of FullDisk already exists, so --force takes the run past that
// refusal to the failure under test. /dev/full can be opened, but each write to it fails with no
// space left, so FullDisk tests an error that appears only when data is written.
INSTANTIATE_TEST_SUITE_P(
    Unwritable, OutputFailure,
    testing::Values(
        OutputCase{"Directory", [](const WorkDir& dir) { fs::create_directory(dir.path() / "out"); },
                   {"--output", "out", "--force"},
                   "tbres: cannot write 'out': Is a directory\n"},
        OutputCase{"NoPermission",
                   [](const WorkDir& dir) {
                       // Read and execute without write: the directory can be entered and listed,
                       // but no file can be created in it. The bits for others are set because the
                       // unprivileged user need not be the directory's owner.
                       fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                       fs::perms::others_read |
                                                       fs::perms::others_exec);
                   },
                   {"--output", "out.csv"},
                   "tbres: cannot write 'out.csv': Permission denied\n"},
        OutputCase{"FullDisk", [](const WorkDir&) {}, {"--output", "/dev/full", "--force"},
                   "tbres: cannot write '/dev/full': No space left on device\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// json must agree with the --format in args, since it decides how the test counts the rows and
// finds where the last one begins.
struct FileLimitCase {
    const char* name;
    Args args;
    bool json;          // rows are objects after ",\n" rather than lines
    bool to_stdout;     // standard output is the file, instead of --output
};

void PrintTo(const FileLimitCase& c, std::ostream* os) { *os << c.name; }

class FileLimit : public testing::TestWithParam<FileLimitCase> {};

// The rows of an output: json's resonances, the records after the dat
// header line, or the csv's rows.
std::size_t row_count(const std::string& text, bool json) {
    // The parser throws on malformed text, so the count also checks that the output is a complete
    // JSON document.
    if (json) {
        return nlohmann::json::parse(text)["resonances"].size();
    }
    // Text that does not begin with "# " is taken as dat and its lines are counted, less the
    // header: 4 line ends make 3 records. The text needs at least one line end, as the subtraction
    // is unsigned. Text that does begin so goes to parse_csv.
    if (text.rfind("# ", 0) != 0) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) - 1;
    }
    return parse_csv(text).rows.size();
}

// A file that reaches its size limit (ulimit -f) in the middle of its last
// row: the row is taken back, so the file is the output of the rows before
// it, and the run ends with one line and status 1, not with SIGXFSZ.
TEST_P(FileLimit, LeavesWholeRowsOnly) {
    const WorkDir dir;
    // Written for every case, though only the bodies commands read it, so the test body needs no
    // branch by subcommand.
    write_file(dir.path() / "catalogue.csv", spread_catalogue(12));
    // A run without a limit gives the reference text, from which both the limit and the expected
    // file are worked out.
    const RunResult whole = run_batch(dir, GetParam().args);
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    const std::string& text = whole.out;
    // The offset where the last row begins. In JSON that is the comma of the last separator. In
    // the line formats the search starts at size - 2 to pass over the final line end, and the + 1,
    // which belongs to that branch alone, keeps the line end of the row before. For "h\na\nbc\n",
    // 7 bytes, the search from 5 finds 3, so 4 bytes are kept: "h\na\n".
    const std::size_t kept = GetParam().json ? text.rfind(",\n{")
                                             : text.rfind('\n', text.size() - 2) + 1;
    // With a single row nothing but the header would remain, and the test could not tell a row
    // taken back from an output emptied altogether.
    ASSERT_GE(row_count(text, GetParam().json), 2U) << "a row before the one cut";
    RunOptions options;
    options.args = GetParam().args;
    if (GetParam().to_stdout) {
        // Both branches use the name out, so the final check reads the same file whichever way the
        // output reached it.
        options.stdout_file = "out";
    } else {
        options.args = plus(options.args, {"--output", "out"});
    }
    // Ten bytes past the start of the last row, so the earlier rows fit and the last is cut
    // inside. In JSON the first three of the ten are the separator ",\n{".
    options.file_size_limit = static_cast<long>(kept + 10);
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    const std::string name = GetParam().to_stdout ? "standard output" : "out";
    EXPECT_EQ(run.err, "tbres: cannot write '" + name + "': File too large\n");
    // Fails both when part of the cut row stays behind and when an earlier, complete row is lost
    // with it.
    EXPECT_EQ(dir.read("out"), text.substr(0, kept));
}

// Only the eccentricity is given as a range, which keeps the map small while still giving the two
// rows or more that FileLimit asserts.
const Args small_map = {"map",  "--e",    "0:0.2:0.1", "--inc", "5",      "--argper", "60",
                        "--pair", "5,6", "--k",       "1,-2,-1"};
// Names catalogue.csv relative to the working directory, so a test that uses it has to write that
// file first.
const Args small_bodies = {"bodies",  "catalogue.csv", "--window",  "0.02", "--max-p",
                           "8",       "--max-q",       "4",         "--pair", "5,6"};

// The survey is run in csv, json and dat because the start of its last row is found differently in
// JSON and in the line formats. SurveyOnStandardOutput repeats the csv case with the file behind
// standard output, where the message names the stream instead of a path.
INSTANTIATE_TEST_SUITE_P(
    Formats, FileLimit,
    testing::Values(FileLimitCase{"SurveyCsv", worked_survey, false, false},
                    FileLimitCase{"SurveyJson", plus(worked_survey, {"--format", "json"}), true,
                                  false},
                    FileLimitCase{"SurveyDat", plus(worked_survey, {"--format", "dat"}), false,
                                  false},
                    FileLimitCase{"SurveyOnStandardOutput", worked_survey, false, true},
                    FileLimitCase{"MapCsv", small_map, false, false},
                    FileLimitCase{"BodiesCsv", small_bodies, false, false},
                    FileLimitCase{"BodiesJson", plus(small_bodies, {"--format", "json"}), true,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is only the reason: the test adds the "tbres: " before it and the note about the
// completed rows after it.
struct ResourceCase {
    const char* name;
    Args args;
    long address_space;  // bytes the tool may map
    long stack;          // bytes of each thread's stack, 0 for the default
    std::string message;
};

void PrintTo(const ResourceCase& c, std::ostream* os) { *os << c.name; }

class ResourcesRunOut : public testing::TestWithParam<ResourceCase> {};

// Memory or a thread that the system refuses ends the run with one line and
// status 1, the output holding whole rows (here none: the file of its header
// alone is removed), instead of an abort with an uncaught exception.
TEST_P(ResourcesRunOut, EndTheRunWithOneLine) {
#ifdef TBRES_SANITIZED_BUILD
    // GTEST_SKIP returns from the test, so in a sanitized build nothing below it runs.
    GTEST_SKIP() << "the sanitizers map more than the limits allow";
#endif
    const WorkDir dir;
    RunOptions options;
    options.args = plus(GetParam().args, {"--output", "out.csv"});
    options.address_space_limit = GetParam().address_space;
    options.stack_limit = GetParam().stack;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tbres: " + GetParam().message +
                           "; the output holds the rows completed so far\n");
    const std::string out = dir.read("out.csv");
    // Empty text stands for the file having been removed, which is allowed. If there is a file, it
    // must parse as csv and hold no rows.
    if (!out.empty()) {
        EXPECT_EQ(parse_csv(out).rows.size(), 0U);
    }
}

// 2^20 bytes. The type must be long, because the largest product below, 65536 times this, is 2^36
// and overflows a 32-bit integer.
constexpr long megabyte = 1L << 20;

// The 150 MB limit lies between the two needs given below, so the tool can start but cannot build
// its tables; --threads 1 keeps the need from varying with the machine's processors. In the other
// case the samples stay at their default, so the thread's stack fails before the tables matter.
// The reason quoted there is the system's text for EAGAIN, the error with which thread creation
// reports a lack of resources.
INSTANTIATE_TEST_SUITE_P(
    Limits, ResourcesRunOut,
    testing::Values(
        // 2000 samples need about 360 MB of tables; 180 samples run in 60 MB.
        ResourceCase{"Memory", plus(one_strength, {"--samples", "2000", "--threads", "1"}),
                     150 * megabyte, 0, "out of memory"},
        // Thread stacks of 64 GB do not fit in 8 GB: the first thread cannot start.
        ResourceCase{"Threads", one_strength, 8192 * megabyte, 65536 * megabyte,
                     "the system refused a resource: Resource temporarily unavailable"}),
    [](const auto& info) { return std::string(info.param.name); });

// --output '' is refused (it wrote to standard output silently); - is
// standard output.
TEST(BatchOutput, OutputNamedEmptyIsRefusedAndDashIsStandardOutput) {
    const WorkDir dir;
    const RunResult empty = run_batch(dir, plus(one_strength, {"--output", ""}));
    EXPECT_EQ(empty.exit_status, 2);
    EXPECT_EQ(empty.err, "tbres strength: --output: '' is not allowed: a file name, or - for "
                         "standard output\n");
    EXPECT_EQ(empty.out, "");
    // The dash must give what the same command prints without --output.
    const RunResult dash = run_batch(dir, plus(one_strength, {"--output", "-"}));
    EXPECT_EQ(dash.exit_status, 0);
    EXPECT_EQ(dash.out, run_batch(dir, one_strength).out);
    // Covers both runs: neither an empty name nor a file called - was created in the directory.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// By default SIGPIPE ends a process that writes to a pipe without a reader, and nothing would be
// printed. An ordinary exit status and a message show that the tool receives the failed write as
// an error instead.
TEST(BatchOutput, ClosedStandardOutputIsAFailedWrite) {
    const WorkDir dir;
    RunOptions options;
    options.args = worked_survey;
    options.stdout_closed_pipe = true;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "tbres: cannot write 'standard output': Broken pipe\n");
}

// The status follows the shell's convention of 128 plus the signal's number: SIGINT is 2 and gives
// 130, SIGTERM is 15 and gives 143.
struct Interruption {
    const char* name;
    int signal;
    int status;
    std::string message;
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class BatchInterrupted : public testing::TestWithParam<Interruption> {};

// A long survey stopped after a few rows: the rows so far are whole and
// numbered from 1 without a gap.
TEST_P(BatchInterrupted, KeepsTheWholeRowsWritten) {
    const WorkDir dir;
    RunOptions options;
    // The limits of 30 and the wide range of a make the survey long enough to be still running
    // when the signal arrives. One that had finished would exit with 0 and fail the status check.
    options.args = {"survey", "--max-p", "30",  "--max-q", "30",  "--planets", "5-6",
                    "--a-range", "2.0,4.0", "--e", "0.3", "--inc", "35", "--argper", "127",
                    "--output", "out.csv"};
    options.signal = GetParam().signal;
    options.signal_lines_file = "out.csv";
    // Counts the lines of the file, and those before the first row are among them, so far fewer
    // than 26 rows may be there; the check below asks for 3.
    options.signal_after_lines = 26;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.exit_status, GetParam().status);
    EXPECT_EQ(run.err, GetParam().message);
    const CsvText csv = parse_csv(dir.read("out.csv"));
    ASSERT_GE(csv.rows.size(), 3U);
    // The row at index 0 must carry n = 1, the next 2, and so on, so a lost, repeated or misplaced
    // row shows at the first index where the numbers part.
    for (std::size_t row = 0; row < csv.rows.size(); ++row) {
        EXPECT_EQ(csv.text(row, "n"), std::to_string(row + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BatchInterrupted,
    testing::Values(
        Interruption{"Interrupt", SIGINT, 130,
                     "tbres: interrupted; the output holds the rows completed so far\n"},
        Interruption{"Termination", SIGTERM, 143,
                     "tbres: terminated; the output holds the rows completed so far\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tbres::e2e
