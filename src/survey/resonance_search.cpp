#include "survey/resonance_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tbres {

namespace {

constexpr std::size_t table_slots = static_cast<std::size_t>(resonance_capacity) + 1;

// The double nearest to -2/3.
constexpr double location_exponent = -0.6666666666666666;

// The mean motion n of the particle in the resonance k0*n + k1*n1 + k2*n2 = 0,
// from the planets' mean motions n1 and n2 (units where n = a^-3/2).
double particle_mean_motion(double k0, double k1, double k2, double n1, double n2) {
    double s = k1 * n1;
    s = k2 * n2 + s;
    return -(s / k0);
}

// The location (au) of the combination k0, k1, k2 of the planets with mean
// motions n1 and n2 when it is a candidate: its mean motion is positive and
// it passes the four tests, in this order, each written so that a NaN fails
// it: a <= a_max, a >= a_min, p <= max p, q <= max q. Nothing otherwise.
std::optional<double> candidate_location(const SearchBounds& bounds, double k0, double k1,
                                         double k2, double n1, double n2) {
    const double p = k0 + std::abs(k1) + std::abs(k2);
    const double q = std::abs(k0 + k1 + k2);
    const double n = particle_mean_motion(k0, k1, k2, n1, n2);
    if (n <= 0.0) {
        return std::nullopt;
    }
    const double a = std::pow(n, location_exponent);
    if (a <= bounds.a_max && a >= bounds.a_min && p <= bounds.max_p && q <= bounds.max_q) {
        return a;
    }
    return std::nullopt;
}

}  // namespace

ResonanceList::ResonanceList()
    : npla1_(table_slots),
      npla2_(table_slots),
      kast_(table_slots),
      kpla1_(table_slots),
      kpla2_(table_slots),
      aast_(table_slots),
      ii_(table_slots) {}

void ResonanceList::clear() {
    count_ = 0;
    std::fill(ii_.begin(), ii_.end(), 0);
}

void ResonanceList::append(const Resonance& resonance) {
    ++count_;
    npla1_[count_] = resonance.npla1;
    npla2_[count_] = resonance.npla2;
    kast_[count_] = resonance.kast;
    kpla1_[count_] = resonance.kpla1;
    kpla2_[count_] = resonance.kpla2;
    aast_[count_] = resonance.aast;
    ii_[count_] = 0;
}

KeptList::KeptList() : entries_(table_slots) {}

void KeptList::append(const KeptResonance& resonance) {
    ++count_;
    entries_[count_] = resonance;
}

ResonanceSearch::ResonanceSearch() = default;

const KeptList& ResonanceSearch::run(const SearchBounds& bounds, const PlanetTable& planets,
                                     const std::function<void()>& on_overflow) {
    enumerate(bounds, planets, on_overflow);
    remove_multiples();
    compact();
    return kept_;
}

// Every combination P1 < P2 in the planet range, k0 in 1..N, k1 and k2 in
// -N..N (N = max_p_int), k1 and k2 not zero and not both positive, in this
// loop order. The counters are 64-bit so that no bound a 32-bit N or planet
// number allows can overflow them.
void ResonanceSearch::enumerate(const SearchBounds& bounds, const PlanetTable& planets,
                                const std::function<void()>& on_overflow) {
    resonances_.clear();
    const std::int64_t n_max = bounds.max_p_int;
    for (std::int64_t p1 = bounds.initial_planet; p1 <= bounds.final_planet; ++p1) {
        for (std::int64_t p2 = p1 + 1; p2 <= bounds.final_planet; ++p2) {
            const double n1 = planets.xnpla[static_cast<std::size_t>(p1)];
            const double n2 = planets.xnpla[static_cast<std::size_t>(p2)];
            for (std::int64_t k0 = 1; k0 <= n_max; ++k0) {
                for (std::int64_t k1 = -n_max; k1 <= n_max; ++k1) {
                    if (k1 == 0) {
                        continue;
                    }
                    for (std::int64_t k2 = -n_max; k2 <= n_max; ++k2) {
                        if (k2 == 0 || (k1 > 0 && k2 > 0)) {
                            continue;
                        }
                        const auto a = candidate_location(
                            bounds, static_cast<double>(k0), static_cast<double>(k1),
                            static_cast<double>(k2), n1, n2);
                        if (!a) {
                            continue;
                        }
                        if (resonances_.full()) {
                            on_overflow();
                            continue;
                        }
                        resonances_.append(Resonance{
                            static_cast<std::int32_t>(p1), static_cast<std::int32_t>(p2),
                            static_cast<std::int32_t>(k0), static_cast<std::int32_t>(k1),
                            static_cast<std::int32_t>(k2), *a});
                    }
                }
            }
        }
    }
}

void ResonanceSearch::remove_multiples() { removal_.run(resonances_); }

// Copies the entries whose flag is not 1 into the kept list, in order.
void ResonanceSearch::compact() {
    kept_.clear();
    for (std::int32_t j = 1; j <= resonances_.count(); ++j) {
        if (resonances_.ii(j) == 1) {
            continue;
        }
        kept_.append(KeptResonance{resonances_.kast(j), resonances_.kpla1(j),
                                   resonances_.kpla2(j), resonances_.npla1(j),
                                   resonances_.npla2(j), resonances_.aast(j),
                                   std::abs(resonances_.kast(j)) + std::abs(resonances_.kpla1(j)) +
                                       std::abs(resonances_.kpla2(j))});
    }
}

}  // namespace tbres
