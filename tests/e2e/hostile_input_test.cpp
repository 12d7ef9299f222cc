// Input and output that a script or a terminal may hand the tool: carriage
// returns, NUL bytes, very long lines and numbers, and a standard output
// that is closed or leads nowhere. None of it may crash the run or change
// the results file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "expected_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

const std::string worked_records =
    "         1     2.89936   1    -2 5    -1 6     4     2   0.300  35.0 127.0    0.1339E-02\n"
    "         2     2.98619   2    -5 5     1 6     8     2   0.300  35.0 127.0    0.5326E-03\n";

struct EquivalentInput {
    const char* name;
    std::string input;
};

class InputLikeTheWorkedExample : public testing::TestWithParam<EquivalentInput> {};

// Each input answers the questions as the worked example does, so the run
// and its results are the worked example's.
TEST_P(InputLikeTheWorkedExample, GivesTheWorkedExamplesRun) {
    const WorkDir plain_dir;
    const RunResult plain = run_tool(plain_dir, worked_answers);
    const WorkDir dir;
    const RunResult run = run_tool(dir, GetParam().input);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read_results(), header_line() + worked_records);
}

const std::string megabyte(1 << 20, 'x');
const std::string long_blanks(1 << 20, ' ');

INSTANTIATE_TEST_SUITE_P(
    Hostile, InputLikeTheWorkedExample,
    testing::Values(
        EquivalentInput{"CarriageReturns", "8\r\n4\r\n5,6\r\n2.8,3.0\r\n0.3,35,127\r\n"},
        EquivalentInput{"NulAfterValues", std::string("8\0junk\n4\0\n5,6\0\n2.8,3.0\n0.3,35,127\0", 34)},
        EquivalentInput{"MegabyteAfterAValue", "8 " + megabyte + "\n4\n5,6\n2.8,3.0\n0.3,35,127\n"},
        EquivalentInput{"MegabyteOfBlanksBeforeAValue", long_blanks + "8\n4\n5,6\n2.8,3.0\n0.3,35,127\n"},
        EquivalentInput{"TenThousandDigitPlanet",
                        "8\n4\n" + std::string(10000, '0') + "5,6\n2.8,3.0\n0.3,35,127\n"},
        EquivalentInput{"TenThousandDigitEccentricity",
                        "8\n4\n5,6\n2.8,3.0\n0.3" + std::string(10000, '0') + ",35,127\n"},
        EquivalentInput{"TenThousandDigitMaxP",
                        "8." + std::string(10000, '0') + "1E-0\n4\n5,6\n2.8,3.0\n0.3,35,127\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInput, NulWhereAFieldBeginsIsAnInvalidNumber) {
    const WorkDir dir;
    const RunResult run = run_tool(dir, std::string("\0" "8\n", 3));
    EXPECT_EQ(run.err.rfind("invalid number: incomprehensible list input\n", 0), 0U) << run.err;
    EXPECT_EQ(run.signal, SIGABRT);
}

// A number of 10 000 digits too large for a double is an infinite max p.
TEST(HostileInput, TenThousandDigitMaxPIsTooLarge) {
    const WorkDir dir;
    std::string input(10000, '0');
    input.front() = '1';
    const RunResult run = run_tool(dir, input + "\n4\n5,6\n2.8,3.0\n0.3,35,127\n");
    EXPECT_EQ(run.err, "ERROR: MAX P MUST LIE BETWEEN -2147483648 AND 1000\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.results()));
}

struct LostConsole {
    const char* name;
    bool close_stdout;
    bool closed_pipe;
};

class ConsoleGone : public testing::TestWithParam<LostConsole> {};

// Console lines that cannot be written are lost; the run and its results
// file are not.
TEST_P(ConsoleGone, RunStillCompletesItsResults) {
    const WorkDir dir;
    RunOptions options;
    options.input = worked_answers;
    options.close_stdout = GetParam().close_stdout;
    options.stdout_closed_pipe = GetParam().closed_pipe;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read_results(), header_line() + worked_records);
}

INSTANTIATE_TEST_SUITE_P(Faults, ConsoleGone,
                         testing::Values(LostConsole{"StandardOutputClosed", true, false},
                                         LostConsole{"PipeWithoutReader", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tbres::e2e
