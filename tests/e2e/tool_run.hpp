#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <string>
#include <vector>

namespace tbres::e2e {

// A fresh, empty working directory for one run, removed afterwards.
class WorkDir {
public:
    WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    ~WorkDir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path results() const { return path_ / "tbrstrength.dat"; }
    std::string read_results() const;
    std::string read(const std::string& name) const;
    void write_results(const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// How to run the built tool.
struct RunOptions {
    std::vector<std::string> args;         // the arguments after the program's name
    std::vector<std::string> environment;  // "NAME=value" entries added to the environment
    std::string program;                   // another program to run (mpirun), the tool when empty
    std::string input;             // piped to standard input, which is then closed
    bool keep_input_open = false;  // leave standard input open after the input
    bool unprivileged = false;     // as root, run as user and group 65534 (file permissions bite)
    bool close_stdout = false;     // start with standard output closed
    bool stdout_closed_pipe = false;  // standard output is a pipe whose reader is gone
    bool ignore_interrupt = false;    // start with the interrupt signal ignored
    long file_size_limit = 0;         // when above 0, the largest file the tool may write
    long address_space_limit = 0;     // when above 0, the most bytes the tool may map
    long stack_limit = 0;             // when above 0, the stack of each of its threads, bytes
    std::string stdout_file;          // when set, standard output is this file of the directory

    // Send this signal once standard output holds signal_after_output, or the
    // file signal_lines_file (default: the results file) holds
    // signal_after_lines lines (when above 0).
    int signal = 0;
    std::string signal_after_output;
    int signal_after_lines = 0;
    std::string signal_lines_file;
    // Called with the tool's process id instead of sending the signal.
    std::function<void(pid_t)> instead_of_signal;
    bool close_input_after_signal = false;
};

struct RunResult {
    std::string out;
    std::string err;
    int exit_status = -1;  // the exit status, or -1 when ended by a signal
    int signal = 0;        // the ending signal, or 0
};

// Runs tbres in the directory with the options and returns what it showed
// and how it ended.
RunResult run_tool(const WorkDir& dir, const RunOptions& options);

// Shorthand: the answers piped in, standard input closed after them.
RunResult run_tool(const WorkDir& dir, const std::string& input);

// The arguments followed by more: with({"survey"}, {"--rho"}).
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more);

// Shorthand: the tool with these arguments, nothing on standard input.
RunResult run_batch(const WorkDir& dir, const std::vector<std::string>& args);

// The bytes of a file, "" when there is none.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The built tool.
const char* tool_path();

}  // namespace tbres::e2e
