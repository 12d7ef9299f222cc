#include <csignal>
#include <span>
#include <variant>

#include "cli/batch.hpp"
#include "cli/command_line.hpp"
#include "cli/last_resort.hpp"
#include "cli/usage_error.hpp"
#include "mpi/cluster_computation.hpp"
#include "mpi/farm_worker.hpp"
#include "mpi/launcher_output.hpp"
#include "mpi/mpi_session.hpp"
#include "mpi/node_share.hpp"

namespace {

// What a computing rank reads from the command line: --threads (0 when it
// sets none) and the planetary system. A command line that cannot be run
// gives 0 and the Solar System: rank 0 then stops the run before any job
// is handed out.
struct RankSetup {
    unsigned threads = 0;
    tbres::PlanetTable planets;
};

RankSetup rank_setup(std::span<const char* const> args) {
    try {
        const auto command = tbres::cli::parse_command_line("tbres-mpi", args);
        const auto* run = std::get_if<tbres::cli::BatchRun>(&command);
        if (run == nullptr) {
            return {};
        }
        return {std::visit([](const auto& settings) { return settings.computation.threads; },
                           run->settings),
                run->system.planets};
    } catch (const tbres::cli::UsageError&) {
        return {};
    }
}

void set_ending_signals(int how) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::pthread_sigmask(how, &signals, nullptr);
}

// This process's part of the job in `session`: rank 0 runs the subcommand,
// the others compute.
int run_rank(const tbres::mpi::MpiSession& session, std::span<const char* const> args) {
    const unsigned share = tbres::mpi::node_share(MPI_COMM_WORLD);
    if (session.rank() == 0) {
        tbres::mpi::write_to_launchers_output();
        tbres::mpi::ClusterComputation cluster(MPI_COMM_WORLD, share);
        const int status = tbres::cli::run_batch("tbres-mpi", args, cluster, cluster);
        cluster.finish(status);
        return status;
    }
    // The computing ranks end as the job's launcher ends them.
    set_ending_signals(SIG_UNBLOCK);
    const RankSetup setup = rank_setup(args);
    tbres::mpi::MpiLink link(MPI_COMM_WORLD);
    return tbres::mpi::FarmWorker(link, setup.threads != 0 ? setup.threads : share, setup.planets)
        .run();
}

}  // namespace

// The batch subcommands of tbres with the strengths computed by every
// process of an MPI job: rank 0 reads the input, hands out the jobs and
// writes the output, exactly as tbres would write it; the other ranks
// compute. Run as: mpirun -np N tbres-mpi SUBCOMMAND OPTIONS.
int main(int argc, char** argv) {
    // Blocked before MPI starts threads of its own, so that they inherit the
    // mask and an interrupt or termination reaches rank 0's handler (which
    // leaves the output with whole rows) rather than ending the process
    // wherever it is.
    set_ending_signals(SIG_BLOCK);
    return tbres::cli::run_guarded("tbres-mpi", [&] {
        const tbres::mpi::MpiSession session(argc, argv);
        const std::span<const char* const> args(argv + 1, argv + argc);
        // A failure inside the session ends every process of the job, before
        // the session would wait in MPI_Finalize for ranks that wait for it.
        return tbres::cli::run_guarded(
            "tbres-mpi", [&] { return run_rank(session, args); },
            [] { MPI_Abort(MPI_COMM_WORLD, 1); });
    });
}
