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
#include "survey/resonance_search.hpp"

namespace tbres {
namespace {

constexpr SearchBounds survey{20.0, 20, 20.0, 1, 8, 0.1, 100.0};
constexpr std::int32_t survey_candidates = 62587;

const PlanetTable planets = make_planet_table();

ResonanceSearch& shared_search() {
    static ResonanceSearch search;
    return search;
}

void no_overflow() {}

const KeptList& sorted_search(ResonanceSearch& search) {
    return search.run(survey, planets, no_overflow);
}

const KeptList& all_pairs_search(ResonanceSearch& search) {
    search.enumerate(survey, planets, no_overflow);
    all_pairs_removal(search.resonances());
    search.compact();
    return search.kept();
}

std::vector<KeptResonance> copy_of(const KeptList& kept) {
    std::vector<KeptResonance> entries;
    for (std::int32_t m = 1; m <= kept.count(); ++m) {
        entries.push_back(kept[m]);
    }
    return entries;
}

bool same(const std::vector<KeptResonance>& x, const std::vector<KeptResonance>& y) {
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t m = 0; m < x.size(); ++m) {
        if (x[m].nkast != y[m].nkast || x[m].nkpla1 != y[m].nkpla1 ||
            x[m].nkpla2 != y[m].nkpla2 || x[m].nnpla1 != y[m].nnpla1 ||
            x[m].nnpla2 != y[m].nnpla2 || !(x[m].semi == y[m].semi) ||
            x[m].indice != y[m].indice) {
            return false;
        }
    }
    return true;
}

// Both searches on the survey: the candidate count and the kept lists agree.
bool check_survey() {
    ResonanceSearch& search = shared_search();
    const std::vector<KeptResonance> sorted = copy_of(sorted_search(search));
    const std::int32_t candidates = search.resonances().count();
    const std::vector<KeptResonance> all_pairs = copy_of(all_pairs_search(search));
    std::printf("survey: %d candidates, %zu kept\n", candidates, sorted.size());
    if (candidates != survey_candidates) {
        std::fprintf(stderr, "expected %d candidates, found %d\n", survey_candidates, candidates);
        return false;
    }
    if (!same(sorted, all_pairs)) {
        std::fprintf(stderr, "the two removals keep different resonances\n");
        return false;
    }
    return true;
}

void BM_SearchSortedRemoval(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorted_search(shared_search()).count());
    }
}
BENCHMARK(BM_SearchSortedRemoval)->Unit(benchmark::kMillisecond);

void BM_SearchAllPairsRemoval(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(all_pairs_search(shared_search()).count());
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
