#include "core/window_search.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "core/errors.hpp"
#include "core/multiple_removal.hpp"

namespace tbres {

WindowSearch::WindowSearch(const SearchBounds& bounds, const PlanetTable& planets)
    : WindowSearch(enumerate_candidates(bounds, planets).resonances, bounds.a_min, bounds.a_max) {}

WindowSearch::WindowSearch(std::vector<Resonance> candidates, double a_min, double a_max)
    : a_min_(a_min), a_max_(a_max), candidates_(std::move(candidates)) {
    if (candidates_.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw InvalidInput("a search of " + std::to_string(candidates_.size()) +
                           " candidates is more than a window search holds");
    }
    by_location_.resize(candidates_.size());
    for (std::uint32_t i = 0; i < by_location_.size(); ++i) {
        by_location_[i] = i;
    }
    // Every candidate's location passed both interval tests, so none is NaN.
    std::stable_sort(by_location_.begin(), by_location_.end(),
                     [this](std::uint32_t x, std::uint32_t y) {
                         return candidates_[x].location < candidates_[y].location;
                     });
}

std::vector<Resonance> WindowSearch::search(double a_min, double a_max) const {
    if (!(a_min >= a_min_ && a_max <= a_max_)) {
        throw InvalidInput("the window [" + std::to_string(a_min) + ", " + std::to_string(a_max) +
                           "] au reaches outside the searched interval [" +
                           std::to_string(a_min_) + ", " + std::to_string(a_max_) + "] au");
    }
    const auto at_least = std::partition_point(
        by_location_.begin(), by_location_.end(),
        [&](std::uint32_t i) { return !(candidates_[i].location >= a_min); });
    const auto beyond = std::partition_point(
        at_least, by_location_.end(),
        [&](std::uint32_t i) { return candidates_[i].location <= a_max; });
    std::vector<std::uint32_t> numbers(at_least, beyond);
    std::sort(numbers.begin(), numbers.end());
    std::vector<Resonance> found;
    found.reserve(numbers.size());
    for (const std::uint32_t i : numbers) {
        found.push_back(candidates_[i]);
    }
    const std::vector<bool> multiple = find_multiples(found);
    std::vector<Resonance> kept;
    for (std::size_t j = 0; j < found.size(); ++j) {
        if (!multiple[j]) {
            kept.push_back(found[j]);
        }
    }
    return kept;
}

}  // namespace tbres
