#include "tool_run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tbres::e2e {

namespace {

constexpr auto run_limit = std::chrono::seconds(300);

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int fds[2];
        check(::pipe2(fds, O_CLOEXEC) == 0, "pipe");
        read_end = fds[0];
        write_end = fds[1];
    }
};

void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

int count_lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>(), '\n'));
}

// The program to run and its argument vector: the program's path first,
// then argv as it sees it, ending in a null pointer.
struct CommandWords {
    std::vector<std::string> words;
    std::vector<char*> argv;

    explicit CommandWords(const RunOptions& options) {
        const std::string tool = options.program.empty() ? TBRES_EXECUTABLE : options.program;
        // Only root can switch users; anyone else is already an ordinary user.
        if (options.unprivileged && ::geteuid() == 0) {
            words = {"/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534",
                     "--clear-groups", tool};
        } else {
            words = {tool, tool};
        }
        words.insert(words.end(), options.args.begin(), options.args.end());
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
    }
};

// Made before the fork: a child of a threaded process must not allocate.
[[noreturn]] void exec_child(const WorkDir& dir, const RunOptions& options,
                             const std::vector<char*>& argv, Pipe& in, Pipe& out, Pipe& err) {
    ::dup2(in.read_end, 0);
    ::dup2(out.write_end, 1);
    ::dup2(err.write_end, 2);
    if (options.close_stdout) {
        ::close(1);
    }
    if (::chdir(dir.path().c_str()) != 0) {
        ::_exit(127);
    }
    if (!options.stdout_file.empty()) {
        const int file = ::open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (file < 0 || ::dup2(file, 1) < 0) {
            ::_exit(127);
        }
    }
    // The tool must start with the default signal actions and mask.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::signal(SIGINT, options.ignore_interrupt ? SIG_IGN : SIG_DFL);
    const auto set_limit = [](int resource, long bytes) {
        if (bytes > 0) {
            const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            ::setrlimit(resource, &limit);
        }
    };
    set_limit(RLIMIT_FSIZE, options.file_size_limit);
    set_limit(RLIMIT_AS, options.address_space_limit);
    set_limit(RLIMIT_STACK, options.stack_limit);
    for (const std::string& entry : options.environment) {
        ::putenv(const_cast<char*>(entry.c_str()));
    }
    ::execv(argv.front(), argv.data() + 1);
    ::_exit(127);
}

bool drain(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR) {
        return true;
    }
    close_fd(fd);
    return false;
}

}  // namespace

WorkDir::WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tbres-e2e-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
    std::filesystem::permissions(path_, std::filesystem::perms::all);
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string WorkDir::read_results() const { return read("tbrstrength.dat"); }

std::string WorkDir::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WorkDir::write_results(const std::string& bytes) const {
    std::ofstream(results(), std::ios::binary) << bytes;
}

RunResult run_tool(const WorkDir& dir, const RunOptions& options) {
    const CommandWords command(options);
    Pipe in;
    Pipe out;
    Pipe err;
    const pid_t child = ::fork();
    check(child >= 0, "fork");
    if (child == 0) {
        exec_child(dir, options, command.argv, in, out, err);
    }
    close_fd(in.read_end);
    close_fd(out.write_end);
    close_fd(err.write_end);
    if (options.stdout_closed_pipe) {
        close_fd(out.read_end);
    }
    ::fcntl(in.write_end, F_SETFL, O_NONBLOCK);

    RunResult result;
    std::size_t written = 0;
    bool signalled = options.signal == 0;
    const auto deadline = std::chrono::steady_clock::now() + run_limit;
    if (options.input.empty() && !options.keep_input_open) {
        close_fd(in.write_end);
    }
    while (out.read_end >= 0 || err.read_end >= 0) {
        std::vector<pollfd> fds;
        if (in.write_end >= 0 && written < options.input.size()) {
            fds.push_back({in.write_end, POLLOUT, 0});
        }
        if (out.read_end >= 0) fds.push_back({out.read_end, POLLIN, 0});
        if (err.read_end >= 0) fds.push_back({err.read_end, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 20);
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == out.read_end) drain(out.read_end, result.out);
            else if (p.fd == err.read_end) drain(err.read_end, result.err);
            else if (p.fd == in.write_end) {
                const ssize_t n = ::write(in.write_end, options.input.data() + written,
                                          options.input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n < 0 && errno != EAGAIN && errno != EINTR) close_fd(in.write_end);
                if (written == options.input.size() && !options.keep_input_open) {
                    close_fd(in.write_end);
                }
            }
        }
        if (!signalled) {
            const bool output_seen = !options.signal_after_output.empty() &&
                                     result.out.find(options.signal_after_output) != std::string::npos;
            const std::filesystem::path lines_file = options.signal_lines_file.empty()
                                                         ? dir.results()
                                                         : dir.path() / options.signal_lines_file;
            const bool lines_seen = options.signal_after_lines > 0 &&
                                    count_lines(lines_file) >= options.signal_after_lines;
            if (output_seen || lines_seen) {
                if (options.instead_of_signal) {
                    options.instead_of_signal(child);
                } else {
                    ::kill(child, options.signal);
                }
                signalled = true;
                if (options.close_input_after_signal) {
                    close_fd(in.write_end);
                }
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
        }
    }
    close_fd(in.write_end);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

RunResult run_batch(const WorkDir& dir, const std::vector<std::string>& args) {
    RunOptions options;
    options.args = args;
    return run_tool(dir, options);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

const char* tool_path() { return TBRES_EXECUTABLE; }

RunResult run_tool(const WorkDir& dir, const std::string& input) {
    RunOptions options;
    options.input = input;
    return run_tool(dir, options);
}

}  // namespace tbres::e2e
