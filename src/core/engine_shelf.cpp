#include "core/engine_shelf.hpp"

#include <algorithm>
#include <utility>

#include "core/processors.hpp"

namespace tbres {

std::unique_ptr<StrengthEngine> EngineShelf::take(unsigned threads, const StrengthGrid& grid) {
    const unsigned count = threads == 0 ? available_processors() : threads;
    const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const auto& engine) {
        return engine->thread_count() == count && engine->grid() == grid;
    });
    if (kept == kept_.end()) {
        return std::make_unique<StrengthEngine>(count, grid);
    }
    std::unique_ptr<StrengthEngine> engine = std::move(*kept);
    kept_.erase(kept);
    return engine;
}

void EngineShelf::put_back(std::unique_ptr<StrengthEngine> engine) {
    kept_.push_back(std::move(engine));
    if (kept_.size() > capacity_) {
        kept_.erase(kept_.begin());
    }
}

void EngineShelf::abandon() {
    for (std::unique_ptr<StrengthEngine>& engine : kept_) {
        static_cast<void>(engine.release());
    }
    kept_.clear();
}

}  // namespace tbres
