#include "mpi/farm_worker.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/resonance_search.hpp"
#include "core/strength.hpp"
#include "dynamics/bodies_at_epochs.hpp"
#include "frontend/system_record.hpp"
#include "support/strength_bits.hpp"

namespace tbres::mpi {
namespace {

// The jobs' system: the worker's own table, the Solar System.
const std::uint64_t solar = frontend::content_fnv1a(PlanetTable());

template <typename T>
Message message_of(int tag, const std::vector<T>& records) {
    const char* bytes = reinterpret_cast<const char*>(records.data());
    return Message{0, tag, std::vector<char>(bytes, bytes + records.size() * sizeof(T))};
}

// A dispatcher's side of a link in memory: the messages it has posted, taken
// in order.
class Inbox : public FarmLink {
public:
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

protected:
    std::deque<Message> inbox_;
};

// A dispatcher in memory: it answers each request with the next batch,
// and sends stop once every job's result (or a failure) has come back.
class FakeDispatcher final : public Inbox {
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


    std::map<std::uint64_t, Strength> results;
    std::vector<std::string> failures;
    int requests = 0;
    bool finished = false;  // done has come

private:
    std::vector<std::vector<JobMessage>> batches_;
    std::size_t next_ = 0;
    std::size_t jobs_ = 0;
    std::int32_t status_;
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
    FakeDispatcher dispatcher({{job_message(40, solar, inputs[0], method_grid),
                                job_message(41, solar, inputs[1], method_grid)},
                               {job_message(42, solar, inputs[2], finer_grid)}},
                              0);
    EXPECT_EQ(FarmWorker(dispatcher, 2, PlanetTable()).run(), 0);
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
        {{job_message(0, solar, bad, method_grid)}, {job_message(1, solar, input_of(2, -5, 1, 0.2), method_grid)}},
        7);
    EXPECT_EQ(FarmWorker(dispatcher, 1, PlanetTable()).run(), 7);
    ASSERT_EQ(dispatcher.failures.size(), 1U);
    EXPECT_EQ(dispatcher.failures.front(), "eccentricity 1.5 is outside [0, 1)");
    EXPECT_TRUE(dispatcher.results.empty());
    EXPECT_EQ(dispatcher.requests, 2) << "only the request made with the first jobs in hand";
    EXPECT_TRUE(dispatcher.finished);
}

// A dispatcher in memory that hands out parts of bodies, one a request, and
// sends stop once each part's verdicts have come back.
class BodiesDispatcher final : public Inbox {
public:
    explicit BodiesDispatcher(std::vector<std::vector<char>> parts) : parts_(std::move(parts)) {}

    void send(int tag, const void* data, std::size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        const std::vector<char> body(bytes, bytes + size);
        if (tag == request && next_ < parts_.size()) {
            inbox_.push_back(Message{0, tbres::mpi::bodies, parts_[next_++]});
        } else if (tag == body_verdicts) {
            verdicts.push_back(verdicts_part_of(body));
        } else if (tag == failure) {
            failures.emplace_back(body.begin(), body.end());
        }
        if ((tag == body_verdicts || tag == failure) &&
            verdicts.size() + failures.size() == parts_.size()) {
            inbox_.push_back(message_of(stop, std::vector<std::int32_t>{0}));
        }
    }


    std::vector<VerdictsPart> verdicts;
    std::vector<std::string> failures;

private:
    std::vector<std::vector<char>> parts_;
    std::size_t next_ = 0;
};

// The bodies a message carries are judged with the bits of a judgement in
// this process (the messages carry every bit of the elements, angles and
// verdicts), numbered as they were handed out; bodies of another system
// are refused.
TEST(FarmWorker, JudgesTheBodiesOfAPartAsOneProcessDoes) {
    const PlanetTable planets;
    IntegrationSettings run;
    run.years = 200.0;
    run.windows = 2;
    const CriticalAngle three_body = resonance_angle(Resonance{5, 6, 1, -3, 2, 3.0});
    const CriticalAngle hilda{-2, -1, 0, {{5, 3}}};
    const std::vector<BodyAtEpoch> bodies = {
        {2451545.0, OrbitalElements{3.0, 0.1, 0.08, 0.3, 1.1, 2.0}, {three_body, hilda}},
        {2460000.5, OrbitalElements{3.97, 0.2, 0.1, 2.0, 0.5, 4.0}, {hilda}},
        {2451545.0, OrbitalElements{2.75, 0.05, 0.2, 5.0, 3.0, 0.1}, {}}};
    BodiesDispatcher dispatcher(
        {bodies_bytes(7, solar, run, std::span(bodies).first(2)),
         bodies_bytes(9, solar, run, std::span(bodies).subspan(2)),
         bodies_bytes(10, solar + 1, run, std::span(bodies).first(1))});
    EXPECT_EQ(FarmWorker(dispatcher, 2, planets).run(), 0);
    ParticleIntegrator integrator(1);
    const BodyVerdicts expected = BodiesAtEpochs(planets, run.step_years).judge(integrator, bodies, run);
    ASSERT_EQ(dispatcher.verdicts.size(), 2U);
    EXPECT_EQ(dispatcher.verdicts[0].first, 7U);
    EXPECT_EQ(dispatcher.verdicts[0].verdicts, BodyVerdicts(expected.begin(), expected.begin() + 2));
    EXPECT_EQ(dispatcher.verdicts[1].first, 9U);
    EXPECT_EQ(dispatcher.verdicts[1].verdicts, BodyVerdicts(expected.begin() + 2, expected.end()));
    ASSERT_EQ(dispatcher.failures.size(), 1U);
    EXPECT_EQ(dispatcher.failures[0].rfind("its planetary system differs from rank 0's", 0), 0U);
}

}  // namespace
}  // namespace tbres::mpi
