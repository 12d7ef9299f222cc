#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "survey/multiple_removal.hpp"
#include "survey/planet_table.hpp"

namespace tbres {

// Entries that the resonance list and the kept list can hold.
inline constexpr std::int32_t resonance_capacity = 100000;

// The bounds of a search, as answered by the user.
struct SearchBounds {
    double max_p;              // largest p = |k0| + |k1| + |k2|, as typed
    std::int32_t max_p_int;    // max_p truncated toward zero: bounds every coefficient loop
    double max_q;              // largest order q = |k0 + k1 + k2|
    std::int32_t initial_planet;
    std::int32_t final_planet;
    double a_min;              // au
    double a_max;              // au
};

// One resonance k0*n + k1*n1 + k2*n2 = 0 as found by the enumeration.
struct Resonance {
    std::int32_t npla1;  // first planet P1
    std::int32_t npla2;  // second planet P2 > P1
    std::int32_t kast;   // k0 >= 1
    std::int32_t kpla1;  // k1 != 0
    std::int32_t kpla2;  // k2 != 0
    double aast;         // location, au
};

// Candidates in the order found, with their discard flags: columns indexed
// 1..count(), storage for resonance_capacity entries allocated once.
class ResonanceList {
public:
    ResonanceList();

    std::int32_t count() const { return count_; }
    bool full() const { return count_ == resonance_capacity; }

    std::int32_t npla1(std::int32_t i) const { return npla1_[i]; }
    std::int32_t npla2(std::int32_t i) const { return npla2_[i]; }
    std::int32_t kast(std::int32_t i) const { return kast_[i]; }
    std::int32_t kpla1(std::int32_t i) const { return kpla1_[i]; }
    std::int32_t kpla2(std::int32_t i) const { return kpla2_[i]; }
    double aast(std::int32_t i) const { return aast_[i]; }
    // Discard flag: 1 marks a multiple that compaction drops.
    std::int32_t ii(std::int32_t i) const { return ii_[i]; }

    // Empties the list and sets every one of the resonance_capacity flags to 0.
    void clear();
    // Adds an entry with flag 0 as entry count() + 1. The list must not be full.
    void append(const Resonance& resonance);
    // Marks entry i as a multiple; flags are never cleared except by clear().
    void flag(std::int32_t i) { ii_[i] = 1; }

private:
    std::int32_t count_ = 0;
    std::vector<std::int32_t> npla1_, npla2_, kast_, kpla1_, kpla2_;
    std::vector<double> aast_;
    std::vector<std::int32_t> ii_;
};

// A resonance that survived the removal of multiples.
struct KeptResonance {
    std::int32_t nkast;   // k0
    std::int32_t nkpla1;  // k1
    std::int32_t nkpla2;  // k2
    std::int32_t nnpla1;  // P1
    std::int32_t nnpla2;  // P2
    double semi;          // location, au
    std::int32_t indice;  // p = |k0| + |k1| + |k2|
};

// The kept resonances in resonance-list order, indexed 1..count(); storage
// for resonance_capacity entries allocated once.
class KeptList {
public:
    KeptList();

    std::int32_t count() const { return count_; }
    const KeptResonance& operator[](std::int32_t m) const { return entries_[m]; }

    void clear() { count_ = 0; }
    // Adds an entry as entry count() + 1. The list must not be full.
    void append(const KeptResonance& resonance);

private:
    std::int32_t count_ = 0;
    std::vector<KeptResonance> entries_;
};

// The search for every three-body resonance within the bounds: enumeration
// into the resonance list, removal of multiples, compaction into the kept
// list. Owns both lists and the removal's work buffers, allocated once by the
// constructor and reused by every run; a run allocates nothing.
//
// Example: max p 8 (8), max q 4, planets 5..6, a in [2.8, 3.0] finds
//   1: P 5,6  k (1,-2,-1)  a ~2.90
//   2: P 5,6  k (2,-5, 1)  a ~2.99
//   3: P 5,6  k (2,-4,-2)  a the same double as entry 1 -> flagged
// and keeps entries 1 and 2 with indice 4 and 8.
class ResonanceSearch {
public:
    ResonanceSearch();

    // Runs the three stages and returns the kept list (valid until the next
    // run). on_overflow is called once for every candidate that passes the
    // tests while the resonance list already holds resonance_capacity
    // entries; that candidate is dropped and the enumeration goes on.
    // Planet numbers that take part (initial below final) must name slots
    // of the planet table.
    const KeptList& run(const SearchBounds& bounds, const PlanetTable& planets,
                        const std::function<void()>& on_overflow);

    // The stages one by one, for tests and benchmarks; run() calls them in
    // this order.
    void enumerate(const SearchBounds& bounds, const PlanetTable& planets,
                   const std::function<void()>& on_overflow);
    void remove_multiples();
    void compact();

    const ResonanceList& resonances() const { return resonances_; }
    ResonanceList& resonances() { return resonances_; }
    const KeptList& kept() const { return kept_; }

private:
    ResonanceList resonances_;
    MultipleRemoval removal_;
    KeptList kept_;
};

}  // namespace tbres
