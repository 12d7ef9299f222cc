#include "cli/strength_computation.hpp"

#include <memory>
#include <stdexcept>
#include <utility>

#include "core/processors.hpp"

namespace tbres::cli {

void LocalComputation::compute(const PlanetTable& planets, const StrengthGrid& grid,
                               unsigned threads, std::size_t count,
                               const StrengthEngine::InputOf& input_of,
                               const StrengthEngine::Deliver& deliver,
                               const StrengthEngine::Poll& poll) {
    std::unique_ptr<StrengthEngine> engine = engines_.take(capped_thread_count(threads), grid);
    // The engine admits jobs in order; a caller reading its inputs from a
    // stream depends on that, so a change there must not pass unseen.
    std::size_t next = 0;
    engine->compute(
        planets, count,
        [&](std::size_t job) {
            if (job != next++) {
                throw std::logic_error("the strength engine asked for a job out of order");
            }
            return input_of(job);
        },
        deliver, poll);
    engines_.put_back(std::move(engine));
}

}  // namespace tbres::cli
