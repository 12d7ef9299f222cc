// The console dialogue end to end: what the tool shows, how it reads the
// answers, and how a run with unusable answers ends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "expected_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

const std::string end_of_input_report =
    "list in: end of file\n"
    "apparent state: unit 5 (unnamed)\n"
    "last format: list io\n"
    "lately reading sequential formatted external IO\n";

struct EndedInput {
    const char* name;
    std::string input;
    int questions_shown;
};

class InputEndsEarly : public testing::TestWithParam<EndedInput> {};

// Each question is written only once the answer before it is complete; the
// end of input aborts the run with the report and touches no results file.
TEST_P(InputEndsEarly, ShowsTheQuestionsAskedSoFarAndAborts) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, GetParam().input);
    std::string questions;
    for (int n = 1; n <= GetParam().questions_shown; ++n) {
        questions += question_text(n);
    }
    EXPECT_EQ(run.out, banner_text() + questions);
    EXPECT_EQ(run.err, end_of_input_report);
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(dir.results()));
}

INSTANTIATE_TEST_SUITE_P(EndOfInput, InputEndsEarly,
                         testing::Values(EndedInput{"BeforeTheFirstAnswer", "", 1},
                                         EndedInput{"InTheMiddleOfAnAnswer", "8\n4\n5\n", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailingAnswer {
    const char* name;
    std::string input;
    std::string first_line;
};

class MalformedAnswer : public testing::TestWithParam<FailingAnswer> {};

TEST_P(MalformedAnswer, EndsTheRunWithTheReaderReport) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, GetParam().input);
    EXPECT_EQ(run.err, GetParam().first_line +
                           "apparent state: unit 5 (unnamed)\n"
                           "last format: list io\n"
                           "lately reading sequential formatted external IO\n");
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(dir.results()));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, MalformedAnswer,
    testing::Values(
        FailingAnswer{"Letter", "x\n", "invalid number: incomprehensible list input\n"},
        FailingAnswer{"GluedText", "8\n4\n5,6\n3.1x,3.3\n",
                      "invalid number: incomprehensible list input\n"},
        FailingAnswer{"RepeatWithoutCount", "*3\n", "bad repetition count: incomprehensible list input\n"},
        FailingAnswer{"ExponentWithoutDigits", "1e\n", "exponent field: incomprehensible list input\n"},
        FailingAnswer{"PointInPlanet", "8\n4\n2.0,7\n", "invalid integer: read unexpected character\n"},
        FailingAnswer{"PlanetBeyond32Bits", "8\n4\n3000000000,7\n",
                      "invalid integer: integer out of range\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnusableAnswers {
    const char* name;
    std::string input;
    std::string message;
};

class UnusableAnswer : public testing::TestWithParam<UnusableAnswers> {};

TEST_P(UnusableAnswer, EndsRightAfterTheAnswersWithStatusOne) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, GetParam().input);
    EXPECT_EQ(run.out, dialogue_text());
    EXPECT_EQ(run.err, GetParam().message + "\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.results()));
}

const std::string planet_message = "ERROR: PLANETS MUST BE NUMBERED FROM 1 (MERCURY) TO 8 (NEPTUNE)";
const std::string elliptic_message = "ERROR: THE ECCENTRICITY MUST BE AT LEAST 0 AND BELOW 1";
const std::string finite_message = "ERROR: E, I AND ARGPER MUST BE FINITE NUMBERS";
const std::string max_p_message = "ERROR: MAX P MUST LIE BETWEEN -2147483648 AND 1000";

INSTANTIATE_TEST_SUITE_P(
    Mended, UnusableAnswer,
    testing::Values(
        UnusableAnswers{"PlanetZero", "8\n4\n0,6\n2.8,3.0\n0.3,35,127\n", planet_message},
        UnusableAnswers{"PlanetNine", "8\n4\n5,9\n2.8,3.0\n0.3,35,127\n", planet_message},
        UnusableAnswers{"NegativePlanet", "8\n4\n-3,2\n2.8,3.0\n0.3,35,127\n", planet_message},
        UnusableAnswers{"EccentricityOne", "8\n4\n5,6\n2.8,3.0\n1,35,127\n", elliptic_message},
        UnusableAnswers{"NegativeEccentricity", "8\n4\n5,6\n2.8,3.0\n-0.1,35,127\n",
                        elliptic_message},
        UnusableAnswers{"InfiniteInclination", "8\n4\n5,6\n2.8,3.0\n0.3,1e400,127\n",
                        finite_message},
        UnusableAnswers{"InfiniteArgper", "8\n4\n5,6\n2.8,3.0\n0.3,35,-1e999\n", finite_message},
        UnusableAnswers{"MaxPBeyond32Bits", "3e9\n4\n5,6\n2.8,3.0\n0.3,35,127\n", max_p_message},
        // Its coefficients could reach beyond what a strength takes.
        UnusableAnswers{"MaxPBeyondTheCoefficients", "1001\n4\n5,6\n2.8,3.0\n0.3,35,127\n",
                        max_p_message},
        UnusableAnswers{"MaxPBelow32Bits", "-3e9\n4\n5,6\n2.8,3.0\n0.3,35,127\n",
                        max_p_message},
        UnusableAnswers{"InfiniteMaxP", "1e400\n4\n5,6\n2.8,3.0\n0.3,35,127\n", max_p_message}),
    [](const auto& info) { return std::string(info.param.name); });

// An inclination or argument of perihelion of any size ends: the strengths
// are those of its remainder by 360 (exact: -1e9 leaves -280, 1e9 leaves
// 280); the records show the answers, here too wide for their fields.
TEST(Dialogue, AnAngleOfAnySizeGivesTheStrengthsOfItsRemainder) {
    const WorkDir huge_dir;
    const WorkDir rest_dir;
    const RunResult huge = run_tool(huge_dir, "8\n4\n5,6\n2.8,3.0\n0.3,-1e9,1e9\n");
    const RunResult rest = run_tool(rest_dir, "8\n4\n5,6\n2.8,3.0\n0.3,-280,280\n");
    EXPECT_EQ(huge.exit_status, 0);
    EXPECT_EQ(huge.out, rest.out);
    std::string records = rest_dir.read_results();
    for (std::size_t line = records.find('\n') + 1; line < records.size();
         line = records.find('\n', line) + 1) {
        records.replace(line + 62, 12, "************");
    }
    EXPECT_EQ(huge_dir.read_results(), records);
}

struct PairlessAnswers {
    const char* name;
    std::string input;
};

class NoPlanetPair : public testing::TestWithParam<PairlessAnswers> {};

// A planet range that holds no pair, even of unknown planets, is no error:
// the whole dialogue, the count line with 0 and the header alone.
TEST_P(NoPlanetPair, ShowsTheWholeDialogueAndAppendsTheHeaderAlone) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, GetParam().input);
    EXPECT_EQ(run.out, dialogue_text() + count_line(0));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read_results(), header_line());
}

INSTANTIATE_TEST_SUITE_P(
    EmptyRanges, NoPlanetPair,
    testing::Values(PairlessAnswers{"OnePlanet", "8\n4\n5,5\n2.8,3.0\n0.3,35,127\n"},
                    PairlessAnswers{"UnknownPlanetsInDescendingOrder",
                                    "8\n4\n12,9\n2.8,3.0\n0.3,35,127\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers spread over lines, with empty lines, a repeat count, a sign-only
// exponent, a null value and a slash, give the run of the plain answers.
TEST(Dialogue, FreeFormAnswersGiveTheSameRun) {
    const WorkDir plain_dir;
    const RunResult plain = run_tool(plain_dir, "8\n4\n5,6\n2.8,3.0\n0.3,35,0\n");
    const WorkDir free_dir;
    const RunResult free_form =
        run_tool(free_dir, "1*8 20\n\n   \n4.0D0\n5,\n6\n2.8 3.0\n.3E0 3.5+1,,/\n");
    EXPECT_EQ(free_form.out, plain.out);
    EXPECT_EQ(free_form.exit_status, 0);
    EXPECT_EQ(free_dir.read_results(), plain_dir.read_results());
    EXPECT_EQ(plain_dir.read_results(),
              header_line() +
                  "         1     2.89936   1    -2 5    -1 6     4     2   0.300  35.0   0.0"
                  "    0.1446E-02\n"
                  "         2     2.98619   2    -5 5     1 6     8     2   0.300  35.0   0.0"
                  "    0.9476E-03\n");
}

}  // namespace
}  // namespace tbres::e2e
