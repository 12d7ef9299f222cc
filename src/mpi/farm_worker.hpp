#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/planets.hpp"
#include "core/strength_engine.hpp"
#include "dynamics/bodies_at_epochs.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/verification_grid.hpp"
#include "mpi/farm_link.hpp"
#include "mpi/farm_messages.hpp"

namespace tbres::mpi {

// A computing rank: asks the dispatcher for jobs, computes them on its own
// threads and sends each result back, until the dispatcher says stop. It
// asks for the next jobs as soon as it has some in hand, so that they have
// arrived when it is done with these. A computation that fails is reported
// to the dispatcher, and the rank waits for stop with nothing more to do.
// Jobs are computed in `planets`, the table this rank read from the command
// line; a job of another system (its content hash differs: the rank read
// another file by the same name) is such a failure.
class FarmWorker {
public:
    FarmWorker(FarmLink& link, unsigned threads, PlanetTable planets);

    // Runs to the dispatcher's stop and returns the exit status it carries.
    int run();

    // Jobs asked for at a time: enough for every thread to have work while
    // the last jobs of a batch finish, few enough to share the end of a run
    // out evenly: 4 (threads + 1). Four was the fastest factor of 2, 4 and 8
    // for the benchmark catalogue on 3 ranks x 5 threads.
    static std::int32_t batch_size(unsigned threads);

    // Particles asked for at a time: frontend::particles_per_part().
    static std::int32_t particle_batch_size(unsigned threads);

private:
    void ask();
    void take(const Message& message);
    void take_arrived();
    void poll();
    std::function<void()> next_work();
    void check_system(std::uint64_t system) const;
    ParticleIntegrator& integrator();
    void compute(const std::vector<JobMessage>& batch);
    void integrate(const ParticleJob& job);
    void judge(const BodiesPart& part);

    FarmLink& link_;
    unsigned threads_;
    const PlanetTable planets_;
    const std::uint64_t system_;  // the content hash of planets_
    std::unique_ptr<StrengthEngine> engine_;  // made for the first jobs
    std::deque<std::vector<JobMessage>> batches_;
    // The particles of verifications: the integrator, made for the first of
    // them, and the grid of the last, which its next parts share.
    std::unique_ptr<ParticleIntegrator> integrator_;
    std::optional<VerificationMessage> grid_settings_;
    std::unique_ptr<VerificationGrid> grid_;
    std::deque<ParticleJob> particle_jobs_;
    // The bodies of bodies runs, and the planets' fit they are judged in.
    std::unique_ptr<BodiesAtEpochs> bodies_at_epochs_;
    std::deque<BodiesPart> body_parts_;
    std::optional<int> status_;  // set by stop
    bool failed_ = false;
};

}  // namespace tbres::mpi
