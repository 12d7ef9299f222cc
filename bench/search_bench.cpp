// The resonance search with the sorted removal of multiples against the same
// search with the all-pairs removal, on one large survey: max p 20, max q 20,
// planets 1 to 8, 0.1 to 100 au (62 587 candidates). Checks first that both
// give the same kept list, then times them and prints how many times as fast
// the sorted removal makes the search.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "reference/all_pairs_removal.hpp"
#include "core/resonance_search.hpp"

namespace tbres {
namespace {

const SearchBounds survey{20.0, 20.0, pairs_in_range(1, 8, PlanetTable()), 0.1, 100.0};
constexpr std::size_t survey_candidates = 62587;

const PlanetTable planets;

std::vector<Resonance> sorted_search() { return search_resonances(survey, planets).resonances; }

std::vector<Resonance> all_pairs_search() {
    return all_pairs_kept(enumerate_candidates(survey, planets).resonances);
}

// Both searches on the survey: the candidate count and the kept lists agree.
bool check_survey() {
    const std::size_t candidates = enumerate_candidates(survey, planets).resonances.size();
    const std::vector<Resonance> sorted = sorted_search();
    std::printf("survey: %zu candidates, %zu kept\n", candidates, sorted.size());
    if (candidates != survey_candidates) {
        std::fprintf(stderr, "expected %zu candidates, found %zu\n", survey_candidates, candidates);
        return false;
    }
    if (sorted != all_pairs_search()) {
        std::fprintf(stderr, "the two removals keep different resonances\n");
        return false;
    }
    return true;
}

void BM_SearchSortedRemoval(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorted_search().size());
    }
}
BENCHMARK(BM_SearchSortedRemoval)->Unit(benchmark::kMillisecond);

void BM_SearchAllPairsRemoval(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(all_pairs_search().size());
    }
}
BENCHMARK(BM_SearchAllPairsRemoval)->Unit(benchmark::kMillisecond);

// The console report, keeping each benchmark's real time per iteration.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            seconds_[run.benchmark_name()] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace tbres

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!tbres::check_survey()) {
        return 1;
    }
    tbres::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sorted = reporter.seconds("BM_SearchSortedRemoval");
    const double all_pairs = reporter.seconds("BM_SearchAllPairsRemoval");
    if (sorted > 0.0 && all_pairs > 0.0) {
        std::printf("sorted removal: search %.1f times as fast\n", all_pairs / sorted);
    }
    benchmark::Shutdown();
    return 0;
}
