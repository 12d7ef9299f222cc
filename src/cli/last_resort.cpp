#include "cli/last_resort.hpp"

#include <exception>
#include <unistd.h>

#include "cli/message_text.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

// The program named by std::terminate's handler, which takes no argument.
std::string_view guarded_program = "tbres";

void report(std::string_view program) {
    static_cast<void>(write_all(2, internal_error(program) + "\n"));
}

[[noreturn]] void end_on_terminate() {
    report(guarded_program);
    ::_exit(1);
}

}  // namespace

std::string internal_error(std::string_view program) {
    std::string what = "an exception of unknown type";
    try {
        const std::exception_ptr failure = std::current_exception();
        if (failure) {
            std::rethrow_exception(failure);
        }
        what = "the program ended without an exception";
    } catch (const std::exception& e) {
        what = failure_words(e);
    } catch (...) {
    }
    return single_line(std::string(program) + ": internal error: " + what +
                       "; the output holds the rows completed so far");
}

int run_guarded(std::string_view program, const std::function<int()>& body,
                const std::function<void()>& on_failure) {
    guarded_program = program;
    const std::terminate_handler before = std::set_terminate(end_on_terminate);
    int status = 1;
    try {
        status = body();
    } catch (...) {
        report(program);
        if (on_failure) {
            on_failure();
        }
    }
    std::set_terminate(before);
    return status;
}

}  // namespace tbres::cli
