#include <span>

#include "cli/batch.hpp"
#include "cli/last_resort.hpp"
#include "console/dialogue.hpp"

// Without arguments the program is the five-question dialogue; with
// arguments it runs a batch subcommand.
int main(int argc, char** argv) {
    if (argc <= 1) {
        return tbres::run_dialogue();
    }
    return tbres::cli::run_guarded("tbres", [&] {
        return tbres::cli::run_batch("tbres", std::span<const char* const>(argv + 1, argv + argc));
    });
}
