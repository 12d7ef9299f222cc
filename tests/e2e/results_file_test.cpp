// The results file end to end: appending, sharing between runs, and every
// way in which it can fail to be written.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>

#include "expected_text.hpp"
#include "tool_run.hpp"

namespace tbres::e2e {
namespace {

// Jupiter and Saturn between 3.0 and 3.0 au: no resonance, header only.
const std::string empty_survey = "8\n4\n5,6\n3.0,3.0\n0.3,35,127\n";

std::string report(const std::string& first_line, const std::string& layout_line) {
    return first_line + "apparent state: unit 1 named tbrstrength.dat\n" + layout_line +
           "lately writing sequential formatted external IO\n";
}

TEST(ResultsFile, EarlierContentStaysAndEachRunAppendsItsBlock) {
    const WorkDir dir;
    const std::string earlier = "earlier line without its line end";
    dir.write_results(earlier);
    EXPECT_EQ(run_tool(dir, empty_survey).exit_status, 0);
    EXPECT_EQ(run_tool(dir, empty_survey).exit_status, 0);
    EXPECT_EQ(dir.read_results(), earlier + header_line() + header_line());
}

TEST(ResultsFile, ReadOnlyFileFailsAtTheHeaderAndStaysUnchanged) {
    const WorkDir dir;
    const std::string earlier = "kept as it is\n";
    dir.write_results(earlier);
    std::filesystem::permissions(dir.results(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
    RunOptions options;
    options.input = empty_survey;
    options.unprivileged = true;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.out, dialogue_text() + count_line(0));
    EXPECT_EQ(run.err, report("write start: can't write file\n", "last format: (A49,A39)\n"));
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_EQ(dir.read_results(), earlier);
}

// A file that may be written but not read keeps its content too.
TEST(ResultsFile, WriteOnlyFileIsAppendedTo) {
    const WorkDir dir;
    dir.write_results("old\n");
    std::filesystem::permissions(dir.results(), std::filesystem::perms::owner_write |
                                                    std::filesystem::perms::group_write |
                                                    std::filesystem::perms::others_write);
    RunOptions options;
    options.input = empty_survey;
    options.unprivileged = true;
    EXPECT_EQ(run_tool(dir, options).exit_status, 0);
    std::filesystem::permissions(dir.results(), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(dir.read_results(), "old\n" + header_line());
}

TEST(ResultsFile, DirectoryOfThatNameCannotBeOpened) {
    const WorkDir dir;
    std::filesystem::create_directory(dir.results());
    const RunResult run = run_tool(dir, empty_survey);
    EXPECT_EQ(run.err, report("open: Is a directory\n", "last format: list io\n"));
    EXPECT_EQ(run.signal, SIGABRT);
}

TEST(ResultsFile, FileThatCannotBeCreatedIsReported) {
    const WorkDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    RunOptions options;
    options.input = empty_survey;
    options.unprivileged = true;
    const RunResult run = run_tool(dir, options);
    EXPECT_EQ(run.err, report("open: Permission denied\n", "last format: list io\n"));
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(dir.results()));
}

TEST(ResultsFile, FullDiskEndsTheRunWithTheSystemsDescription) {
    const WorkDir dir;
    std::filesystem::create_symlink("/dev/full", dir.results());
    const RunResult run = run_tool(dir, empty_survey);
    EXPECT_EQ(run.out, dialogue_text() + count_line(0));
    EXPECT_EQ(run.err, report("write: No space left on device\n", "last format: (A49,A39)\n"));
    EXPECT_EQ(run.signal, SIGABRT);
}

}  // namespace
}  // namespace tbres::e2e
