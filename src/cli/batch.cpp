#include "cli/batch.hpp"

#include <mutex>
#include <new>
#include <string>
#include <system_error>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/interruption.hpp"
#include "cli/last_resort.hpp"
#include "cli/message_text.hpp"
#include "cli/usage_error.hpp"
#include "catalogue/catalogue_error.hpp"
#include "core/errors.hpp"
#include "frontend/run_errors.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

// Ends the message of a run stopped by its resources: the rows before are
// whole (each is written in one piece) and a continued run completes them.
constexpr const char* kept_rows = "; the output holds the rows completed so far";

// The message on one line, however the values it quotes were typed.
int fail(int status, const std::string& message) {
    static_cast<void>(write_all(2, single_line(message) + "\n"));
    return status;
}

}  // namespace

int run_batch(std::string_view program, std::span<const char* const> args) {
    frontend::LocalComputation computation;
    frontend::LocalParticles particles;
    return run_batch(program, args, computation, particles);
}

int run_batch(std::string_view program, std::span<const char* const> args,
              frontend::StrengthComputation& computation,
              frontend::ParticleComputation& particles) {
    connect_closed_standard_descriptors();
    // A closed pipe on standard output or a file at its size limit is
    // reported as a failed write, with whole rows kept.
    report_failed_writes_as_errors();
    // The words that start a message: the program, and once the command
    // line is read, the subcommand ("tbres survey").
    std::string who(program);
    try {
        const Command command = parse_command_line(program, args);
        if (const auto* text = std::get_if<ShowText>(&command)) {
            static_cast<void>(write_all(1, text->text));
            return 0;
        }
        std::timed_mutex output_lock;
        // Before any thread starts, so that every thread leaves the signals to it.
        const Interruption interruption(output_lock, program);
        const BatchRun& run = std::get<BatchRun>(command);
        who += " " + run.subcommand;
        run_command(run, RunContext{program, output_lock, computation, run.system.planets,
                                    run.system.arguments, particles});
        return 0;
    } catch (const UsageError& error) {
        return fail(2, error.what());
    } catch (const catalogue::CatalogueError& error) {
        return fail(2, error.what());
    } catch (const InvalidInput& error) {
        // Input that only the run itself could judge; the command line's
        // checks refuse all they can before anything is written.
        return fail(2, who + ": " + error.what());
    } catch (const OutputError& error) {
        return fail(1, std::string(program) + ": " + error.what());
    } catch (const frontend::ComputationError& error) {
        return fail(1, std::string(program) + ": " + error.what());
    } catch (const std::bad_alloc& error) {
        return fail(1, std::string(program) + ": " + failure_words(error) + kept_rows);
    } catch (const std::system_error& error) {
        return fail(1, std::string(program) + ": " + failure_words(error) + kept_rows);
    } catch (...) {
        // Here rather than in the caller's last resort, so that a cluster's
        // rank 0 still ends the job in order.
        return fail(1, internal_error(program));
    }
}

}  // namespace tbres::cli
