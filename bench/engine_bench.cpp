// What the engine loses in starting, scheduling and ending, against what the
// host gives: each measurement but the kept engine's runs in processes of
// its own, forked for it, which make their engines and give their memory
// back as runs of the program do.
//
// - SurveyAgainstCopies/K: the 57-resonance survey (max p 12, max q 4,
//   Jupiter and Saturn, 2.0 to 4.0 au, e 0.1, i 5, argper 60) computed K
//   times at once by K share-nothing copies, each on an engine of one
//   thread pinned to a processor of its own (the host's ceiling: K surveys
//   in the copies' time), then once by one engine on K threads. Reports
//   both times and the engine's share of the ceiling, copies / (K x engine),
//   and the same share for a second survey on the same engine
//   (kept_of_ceiling), which finds its memory touched already.
// - OneStrength/T: one resonance (|k2| = 1) on an engine of T threads, 1 and
//   every processor, made for it; OneStrengthOnAKeptEngine/T: the same on
//   an engine kept from one strength to the next.
// - Teardown/1024: ending an engine of 1024 threads that has computed one
//   strength.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/processors.hpp"
#include "core/resonance_search.hpp"
#include "core/strength_engine.hpp"
#include "engine_runs.hpp"

namespace tbres {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processors of this process's affinity mask, in order.
std::vector<int> processors_of_this_process() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) {
            processors.push_back(cpu);
        }
    }
    return processors;
}

// Starts `work` in a child process, which ends when the work is done: like
// a run of the program, the child pays for the memory it touches (its pages
// are new to it) and for giving it back. The parent has no thread but its
// own when it forks.
pid_t start_child(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    return child;
}

void wait_for(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
}

// K copies of the survey, each a process on an engine of one thread, copy c
// pinned to the c-th processor.
double copies_time(const PlanetTable& planets, const std::vector<StrengthInput>& inputs,
                   const std::vector<int>& processors, unsigned copies) {
    const Clock::time_point start = Clock::now();
    std::vector<pid_t> children;
    for (unsigned c = 0; c < copies; ++c) {
        children.push_back(start_child([&, c] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(processors[c % processors.size()], &one);
            sched_setaffinity(0, sizeof one, &one);
            StrengthEngine engine(1);
            compute_all(engine, planets, inputs);
        }));
    }
    for (const pid_t child : children) {
        wait_for(child);
    }
    return seconds_since(start);
}

// The inputs on a new engine of `threads` threads, in a process of its own.
double engine_time(const PlanetTable& planets, const std::vector<StrengthInput>& inputs,
                   unsigned threads) {
    const Clock::time_point start = Clock::now();
    wait_for(start_child([&] {
        StrengthEngine engine(threads);
        compute_all(engine, planets, inputs);
    }));
    return seconds_since(start);
}

// The inputs computed twice on one engine of `threads` threads, in a
// process of its own: the time of the second, on the engine the first has
// used, which the child sends back.
double kept_engine_time(const PlanetTable& planets, const std::vector<StrengthInput>& inputs,
                        unsigned threads) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return 0.0;
    }
    wait_for(start_child([&] {
        StrengthEngine engine(threads);
        compute_all(engine, planets, inputs);
        const Clock::time_point start = Clock::now();
        compute_all(engine, planets, inputs);
        const double seconds = seconds_since(start);
        static_cast<void>(::write(channel[1], &seconds, sizeof seconds));
    }));
    double seconds = 0.0;
    static_cast<void>(::read(channel[0], &seconds, sizeof seconds));
    ::close(channel[0]);
    ::close(channel[1]);
    return seconds;
}

void BM_SurveyAgainstCopies(benchmark::State& state) {
    const PlanetTable planets;
    const std::vector<StrengthInput> inputs = survey_inputs(planets);
    const std::vector<int> processors = processors_of_this_process();
    const auto k = static_cast<unsigned>(state.range(0));
    double copies_total = 0.0;
    double engine_total = 0.0;
    double kept_total = 0.0;
    for (auto _ : state) {
        const double copies = copies_time(planets, inputs, processors, k);
        const double engine = engine_time(planets, inputs, k);
        copies_total += copies;
        engine_total += engine;
        kept_total += kept_engine_time(planets, inputs, k);
        state.SetIterationTime(engine);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["copies_s"] = copies_total / n;
    state.counters["engine_s"] = engine_total / n;
    state.counters["of_ceiling"] = copies_total / (k * engine_total);
    state.counters["kept_of_ceiling"] = copies_total / (k * kept_total);
}

BENCHMARK(BM_SurveyAgainstCopies)
    ->Apply(thread_counts)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// Jupiter-Saturn (2, -5, 1) at its location, e 0.3, i 35, argper 127.
std::vector<StrengthInput> one_resonance(const PlanetTable& planets) {
    const double a = *nominal_location(planets, {5, 6}, 2, -5, 1);
    return {StrengthInput{Resonance{5, 6, 2, -5, 1, a}, a, Orbit{0.3, 35.0, 127.0}}};
}

void BM_OneStrength(benchmark::State& state) {
    const PlanetTable planets;
    const std::vector<StrengthInput> inputs = one_resonance(planets);
    for (auto _ : state) {
        state.SetIterationTime(engine_time(planets, inputs, static_cast<unsigned>(state.range(0))));
    }
}
BENCHMARK(BM_OneStrength)
    ->Arg(1)
    ->Arg(available_processors())
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The same on one engine kept from one strength to the next, as the shelf
// of the command line and of Python keeps it.
void BM_OneStrengthOnAKeptEngine(benchmark::State& state) {
    const PlanetTable planets;
    const std::vector<StrengthInput> inputs = one_resonance(planets);
    StrengthEngine engine(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        compute_all(engine, planets, inputs);
    }
}
BENCHMARK(BM_OneStrengthOnAKeptEngine)
    ->Arg(1)
    ->Arg(available_processors())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Teardown(benchmark::State& state) {
    const PlanetTable planets;
    const std::vector<StrengthInput> inputs = one_resonance(planets);
    for (auto _ : state) {
        auto engine = std::make_unique<StrengthEngine>(static_cast<unsigned>(state.range(0)));
        compute_all(*engine, planets, inputs);
        const Clock::time_point start = Clock::now();
        engine.reset();
        state.SetIterationTime(seconds_since(start));
    }
}
BENCHMARK(BM_Teardown)->Arg(1024)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace tbres
