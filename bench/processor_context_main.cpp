// The main() of the benchmarks that print only Google Benchmark's table: it
// adds the processors this process may run on to the table's context, so
// every ratio is read beside the machine it was measured on.
#include <benchmark/benchmark.h>

#include <string>

#include "core/processors.hpp"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("processors available",
                                std::to_string(tbres::available_processors()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
