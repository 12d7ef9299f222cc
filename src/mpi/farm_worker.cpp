#include "mpi/farm_worker.hpp"

#include "cli/message_text.hpp"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/processors.hpp"
#include "catalogue/fnv1a.hpp"
#include "frontend/system_record.hpp"
#include "frontend/particle_computation.hpp"

namespace tbres::mpi {

namespace {

// Thrown out of the engine's poll when stop arrives mid-batch.
class StopArrived : public std::exception {
public:
    const char* what() const noexcept override { return "stop arrived"; }
};

}  // namespace

FarmWorker::FarmWorker(FarmLink& link, unsigned threads, PlanetTable planets)
    : link_(link),
      threads_(threads),
      planets_(std::move(planets)),
      system_(frontend::content_fnv1a(planets_)) {}

std::int32_t FarmWorker::batch_size(unsigned threads) {
    return static_cast<std::int32_t>(4 * (threads + 1));
}

std::int32_t FarmWorker::particle_batch_size(unsigned threads) {
    return static_cast<std::int32_t>(frontend::particles_per_part(capped_thread_count(threads)));
}

int FarmWorker::run() {
    ask();
    while (!status_) {
        if (batches_.empty() && particle_jobs_.empty() && body_parts_.empty()) {
            take(link_.wait());
            continue;
        }
        const std::function<void()> work = next_work();
        if (failed_) {
            continue;
        }
        try {
            work();
        } catch (const StopArrived&) {
        } catch (const std::exception& error) {
            failed_ = true;
            const std::string text = failure_text(cli::failure_words(error));
            link_.send(failure, text.data(), text.size());
        }
    }
    link_.send(done, nullptr, 0);
    return *status_;
}

// Particles first, then bodies, then strengths: a run waits for all of a
// part's rows before it goes on.
std::function<void()> FarmWorker::next_work() {
    if (!particle_jobs_.empty()) {
        const ParticleJob job = particle_jobs_.front();
        particle_jobs_.pop_front();
        return [this, job] { integrate(job); };
    }
    if (!body_parts_.empty()) {
        auto part = std::make_shared<const BodiesPart>(std::move(body_parts_.front()));
        body_parts_.pop_front();
        return [this, part] { judge(*part); };
    }
    auto batch = std::make_shared<const std::vector<JobMessage>>(std::move(batches_.front()));
    batches_.pop_front();
    return [this, batch] { compute(*batch); };
}

void FarmWorker::ask() {
    const std::int32_t sizes[2] = {batch_size(threads_), particle_batch_size(threads_)};
    link_.send(request, sizes, sizeof sizes);
}

void FarmWorker::take(const Message& message) {
    if (message.tag == jobs || message.tag == particles || message.tag == bodies) {
        if (message.tag == jobs) {
            batches_.push_back(unpack<JobMessage>(message.bytes));
        } else if (message.tag == particles) {
            particle_jobs_.push_back(unpack<ParticleJob>(message.bytes).at(0));
        } else {
            body_parts_.push_back(bodies_part_of(message.bytes));
        }
        if (!failed_) {
            ask();
        }
    } else if (message.tag == stop) {
        status_ = unpack<std::int32_t>(message.bytes).at(0);
    } else {
        throw std::logic_error("a computing rank got a message of tag " +
                               std::to_string(message.tag));
    }
}

void FarmWorker::take_arrived() {
    while (const auto message = link_.take()) {
        take(*message);
    }
}

void FarmWorker::poll() {
    take_arrived();
    if (status_) {
        throw StopArrived();
    }
}

// A part of a verification's grid; the grid is made again only for a
// verification other than the last one's (for the solar-system model, about
// a second of fitting).
void FarmWorker::integrate(const ParticleJob& job) {
    check_system(job.system);
    const VerificationSettings settings = verification_settings(job.settings);
    if (!grid_ || grid_settings_ != job.settings) {
        grid_.reset();
        grid_ = std::make_unique<VerificationGrid>(verification_grid(planets_, settings));
        grid_settings_ = job.settings;
    }
    const std::vector<VerificationRow> rows = verify_particles(
        integrator(), *grid_, settings, job.first, job.count, [this] { poll(); });
    const std::vector<char> message = particle_rows_bytes(job.first, rows);
    link_.send(particle_rows, message.data(), message.size());
}

void FarmWorker::check_system(std::uint64_t system) const {
    if (system != system_) {
        throw std::runtime_error(
            "its planetary system differs from rank 0's (content fnv1a " +
            catalogue::hash_text(system_) + ", rank 0's " + catalogue::hash_text(system) +
            "): every rank must read the same --system file");
    }
}

ParticleIntegrator& FarmWorker::integrator() {
    if (!integrator_) {
        integrator_ = std::make_unique<ParticleIntegrator>(threads_);
    }
    return *integrator_;
}

// A part of a bodies run's bodies; the planets' fit is kept for the next
// part of the same step.
void FarmWorker::judge(const BodiesPart& part) {
    check_system(part.system);
    if (!bodies_at_epochs_ || !bodies_at_epochs_->fits(planets_, part.run.step_years)) {
        bodies_at_epochs_.reset();
        bodies_at_epochs_ = std::make_unique<BodiesAtEpochs>(planets_, part.run.step_years);
    }
    const BodyVerdicts verdicts =
        bodies_at_epochs_->judge(integrator(), part.bodies, part.run, [this] { poll(); });
    const std::vector<char> message = verdicts_bytes(part.first, verdicts);
    link_.send(body_verdicts, message.data(), message.size());
}

// A batch holds jobs of one computation, so of one grid; an engine is made
// for the first batch of each grid that differs from the last.
void FarmWorker::compute(const std::vector<JobMessage>& batch) {
    check_system(batch.at(0).system);
    const StrengthGrid grid = grid_of(batch.at(0));
    if (!engine_ || engine_->grid() != grid) {
        engine_.reset();
        engine_ = std::make_unique<StrengthEngine>(capped_thread_count(threads_), grid);
    }
    engine_->compute(
        planets_, batch.size(), [&](std::size_t j) { return strength_input(batch[j]); },
        [&](std::size_t j, const StrengthInput&, const Strength& strength) {
            const std::vector<char> message = result_bytes(batch[j].job, strength);
            link_.send(result, message.data(), message.size());
        },
        [this] { poll(); });
}

}  // namespace tbres::mpi
