#include "mpi/farm_worker.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "support/strength_bits.hpp"

namespace tbres::mpi {
namespace {

template <typename T>
Message message_of(int tag, const std::vector<T>& records) {
    const char* bytes = reinterpret_cast<const char*>(records.data());
    return Message{0, tag, std::vector<char>(bytes, bytes + records.size() * sizeof(T))};
}

// A dispatcher in memory: it answers each request with the next batch,
// and sends stop once every job's result (or a failure) has come back.
class FakeDispatcher final : public FarmLink {
public:
    FakeDispatcher(std::vector<std::vector<JobMessage>> batches, int status)
        : batches_(std::move(batches)), status_(status) {
        for (const auto& batch : batches_) {
            jobs_ += batch.size();
        }
    }

    void send(int tag, const void* data, std::size_t size) override {
        ASSERT_FALSE(finished) << "a message after done";
        const char* bytes = static_cast<const char*>(data);
        const std::vector<char> body(bytes, bytes + size);
        if (tag == request) {
            ++requests;
            if (next_ < batches_.size()) {
                inbox_.push_back(message_of(jobs, batches_[next_++]));
            }
        } else if (tag == result) {
            JobResult r = job_result(body);
            EXPECT_TRUE(results.emplace(r.job, std::move(r.strength)).second)
                << "job " << r.job << " twice";
            if (results.size() == jobs_) {
                inbox_.push_back(message_of(stop, std::vector<std::int32_t>{status_}));
            }
        } else if (tag == failure) {
            failures.emplace_back(body.begin(), body.end());
            inbox_.push_back(message_of(stop, std::vector<std::int32_t>{status_}));
        } else if (tag == done) {
            finished = true;
        }
    }

    std::optional<Message> take() override {
        if (inbox_.empty()) {
            return std::nullopt;
        }
        Message m = std::move(inbox_.front());
        inbox_.pop_front();
        return m;
    }

    Message wait() override {
        if (inbox_.empty()) {
            throw std::logic_error("the worker waits for a message that will never come");
        }
        return *take();
    }

    std::map<std::uint64_t, Strength> results;
    std::vector<std::string> failures;
    int requests = 0;
    bool finished = false;  // done has come

private:
    std::vector<std::vector<JobMessage>> batches_;
    std::size_t next_ = 0;
    std::size_t jobs_ = 0;
    std::int32_t status_;
    std::deque<Message> inbox_;
};

StrengthInput input_of(std::int32_t k0, std::int32_t k1, std::int32_t k2, double e) {
    const PlanetTable planets;
    const double a = *nominal_location(planets, {5, 6}, k0, k1, k2);
    return StrengthInput{Resonance{5, 6, k0, k1, k2, a}, a, Orbit{e, 12.0, 200.0}};
}

const StrengthGrid method_grid{};
const StrengthGrid finer_grid{72, 72};

// Every job handed out comes back once, numbered as it was handed out, with
// the bits of a strength computed alone on its batch's grid; done is the last
// message.
TEST(FarmWorker, SendsTheStrengthOfEveryJobAndEndsWithDone) {
    const std::vector<StrengthInput> inputs = {input_of(1, -2, -1, 0.1), input_of(2, -5, 1, 0.2),
                                               input_of(2, -5, 2, 0.3)};
    FakeDispatcher dispatcher({{job_message(40, inputs[0], method_grid),
                                job_message(41, inputs[1], method_grid)},
                               {job_message(42, inputs[2], finer_grid)}},
                              0);
    EXPECT_EQ(FarmWorker(dispatcher, 2).run(), 0);
    EXPECT_TRUE(dispatcher.finished);
    ASSERT_EQ(dispatcher.results.size(), 3U);
    const PlanetTable planets;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        testing::expect_same_strength(
            compute_strength(planets, inputs[i], i < 2 ? method_grid : finer_grid),
            dispatcher.results.at(40 + i));
    }
    EXPECT_EQ(dispatcher.results.at(42).rho.size(), 72U);
}

// A job the engine refuses is reported, the worker asks for nothing more,
// and it ends with the status that stop carries.
TEST(FarmWorker, ReportsAFailureAndWaitsForStop) {
    StrengthInput bad = input_of(1, -2, -1, 0.1);
    bad.orbit.e = 1.5;
    FakeDispatcher dispatcher(
        {{job_message(0, bad, method_grid)}, {job_message(1, input_of(2, -5, 1, 0.2), method_grid)}},
        7);
    EXPECT_EQ(FarmWorker(dispatcher, 1).run(), 7);
    ASSERT_EQ(dispatcher.failures.size(), 1U);
    EXPECT_EQ(dispatcher.failures.front(), "e: '1.5' is not allowed: an eccentricity in [0, 1)");
    EXPECT_TRUE(dispatcher.results.empty());
    EXPECT_EQ(dispatcher.requests, 2) << "only the request made with the first jobs in hand";
    EXPECT_TRUE(dispatcher.finished);
}

}  // namespace
}  // namespace tbres::mpi
