// How a run ends on a signal: its message, its ending, and a results file
// that holds only whole records.
#include <gtest/gtest.h>

#include <csignal>

#include "expected_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

struct SignalCase {
    const char* name;
    int signal;
    std::string message;
    int exit_status;
    int ending_signal;
};

class SignalDuringDialogue : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringDialogue, WritesItsMessageAndEnds) {
    const WorkDir dir;
    RunOptions options;
    options.keep_input_open = true;
    options.signal = GetParam().signal;
    options.signal_after_output = question_text(1);
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.out, banner_text() + question_text(1));
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_EQ(run.exit_status, GetParam().exit_status);
    EXPECT_EQ(run.signal, GetParam().ending_signal);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SignalDuringDialogue,
    testing::Values(SignalCase{"Interrupt", SIGINT, "Interrupt\n", 1, 0},
                    SignalCase{"Termination", SIGTERM, "Killed\n", 1, 0},
                    SignalCase{"FloatingPoint", SIGFPE, "Floating Exception\n", -1, SIGABRT},
                    SignalCase{"Abort", SIGABRT, "IOT Trap\n", -1, SIGABRT}),
    [](const auto& info) { return std::string(info.param.name); });

// With the interrupt ignored from the start, the run goes on after one and
// ends only at the end of its input.
TEST(Signals, IgnoredInterruptStaysIgnored) {
    const WorkDir dir;
    RunOptions options;
    options.ignore_interrupt = true;
    options.keep_input_open = true;
    options.signal = SIGINT;
    options.signal_after_output = question_text(1);
    options.close_input_after_signal = true;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.err.rfind("list in: end of file\n", 0), 0U) << run.err;
    EXPECT_EQ(run.signal, SIGABRT);
}

}  // namespace
}  // namespace tbres::e2e
