#include "mpi/farm_worker.hpp"

#include "cli/message_text.hpp"

#include <exception>
#include <stdexcept>

#include "core/processors.hpp"
#include "frontend/fnv1a.hpp"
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
        if (batches_.empty() && particle_jobs_.empty()) {
            take(link_.wait());
            continue;
        }
        std::vector<JobMessage> batch;
        std::optional<ParticleJob> particles;
        if (!particle_jobs_.empty()) {
            particles = particle_jobs_.front();
            particle_jobs_.pop_front();
        } else {
            batch = std::move(batches_.front());
            batches_.pop_front();
        }
        if (failed_) {
            continue;
        }
        try {
            if (particles) {
                integrate(*particles);
            } else {
                compute(batch);
            }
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

void FarmWorker::ask() {
    const std::int32_t sizes[2] = {batch_size(threads_), particle_batch_size(threads_)};
    link_.send(request, sizes, sizeof sizes);
}

void FarmWorker::take(const Message& message) {
    if (message.tag == jobs || message.tag == particles) {
        if (message.tag == jobs) {
            batches_.push_back(unpack<JobMessage>(message.bytes));
        } else {
            particle_jobs_.push_back(unpack<ParticleJob>(message.bytes).at(0));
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
    const VerificationSettings settings = verification_settings(job.settings);
    if (!grid_ || grid_settings_ != job.settings) {
        grid_.reset();
        grid_ = std::make_unique<VerificationGrid>(verification_grid(planets_, settings));
        grid_settings_ = job.settings;
    }
    if (!integrator_) {
        integrator_ = std::make_unique<ParticleIntegrator>(threads_);
    }
    const std::vector<VerificationRow> rows = verify_particles(
        *integrator_, *grid_, settings, job.first, job.count, [this] { poll(); });
    const std::vector<char> message = particle_rows_bytes(job.first, rows);
    link_.send(particle_rows, message.data(), message.size());
}

// A batch holds jobs of one computation, so of one grid; an engine is made
// for the first batch of each grid that differs from the last.
void FarmWorker::compute(const std::vector<JobMessage>& batch) {
    if (batch.at(0).system != system_) {
        throw std::runtime_error(
            "its planetary system differs from rank 0's (content fnv1a " +
            frontend::hash_text(system_) + ", rank 0's " + frontend::hash_text(batch[0].system) +
            "): every rank must read the same --system file");
    }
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
