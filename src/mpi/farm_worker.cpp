#include "mpi/farm_worker.hpp"

#include "cli/message_text.hpp"

#include <exception>
#include <stdexcept>

#include "core/processors.hpp"

namespace tbres::mpi {

namespace {

// Thrown out of the engine's poll when stop arrives mid-batch.
class StopArrived : public std::exception {
public:
    const char* what() const noexcept override { return "stop arrived"; }
};

}  // namespace

FarmWorker::FarmWorker(FarmLink& link, unsigned threads) : link_(link), threads_(threads) {}

std::int32_t FarmWorker::batch_size(unsigned threads) {
    return static_cast<std::int32_t>(4 * (threads + 1));
}

int FarmWorker::run() {
    ask();
    while (!status_) {
        if (batches_.empty()) {
            take(link_.wait());
            continue;
        }
        const std::vector<JobMessage> batch = std::move(batches_.front());
        batches_.pop_front();
        if (failed_) {
            continue;
        }
        try {
            compute(batch);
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
    const std::int32_t size = batch_size(threads_);
    link_.send(request, &size, sizeof size);
}

void FarmWorker::take(const Message& message) {
    if (message.tag == jobs) {
        batches_.push_back(unpack<JobMessage>(message.bytes));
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

// A batch holds jobs of one computation, so of one grid; an engine is made
// for the first batch of each grid that differs from the last.
void FarmWorker::compute(const std::vector<JobMessage>& batch) {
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
        [&] {
            take_arrived();
            if (status_) {
                throw StopArrived();
            }
        });
}

}  // namespace tbres::mpi
