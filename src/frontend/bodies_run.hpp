#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/planets.hpp"
#include "core/window_search.hpp"
#include "catalogue/catalogue_body.hpp"
#include "catalogue/catalogue_facts.hpp"
#include "frontend/computed_rows.hpp"
#include "frontend/particle_computation.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres::frontend {

// The length (years) of the integration whose mean a a window is about.
inline constexpr double mean_a_years = default_calibration_years;

// One pass over the bodies of a catalogue, from the first.
class BodyPass {
public:
    virtual ~BodyPass() = default;

    // The next body, or false at the end. A body outside the method's
    // domain is given too: its `domain` says so.
    virtual bool next(catalogue::CatalogueBody& body) = 0;

    // The catalogue's size in bytes and its hash (HashedFile::hash_text()),
    // of what the pass has read: the whole file once it has ended. A
    // catalogue that is not a file has 0 and "".
    virtual std::uint64_t size() const = 0;
    virtual std::string hash() const = 0;

protected:
    BodyPass() = default;
    BodyPass(const BodyPass&) = default;
    BodyPass& operator=(const BodyPass&) = default;
};

// The bodies of a catalogue, which a bodies run reads several times: a file
// (catalogue_file.hpp) or bodies held in memory.
class BodySource {
public:
    virtual ~BodySource() = default;

    virtual std::unique_ptr<BodyPass> pass() const = 0;

    // The catalogue in messages: "cat.csv".
    virtual std::string name() const = 0;

protected:
    BodySource() = default;
    BodySource(const BodySource&) = default;
    BodySource& operator=(const BodySource&) = default;
};

// Where a bodies run starts computing: at the last body (by its number in the
// catalogue, from 1) whose rows a continued run's file holds in full, which
// is computed again to be compared with them, or at the first body; the rows
// kept, of which the last body's are rechecked, the strengths from the start
// on, the bodies with rows from the start on, and the rows of the whole run.
struct BodiesStart {
    std::uint64_t body = 1;
    std::size_t rows_kept = 0;
    std::size_t rechecked = 0;
    std::size_t jobs = 0;
    std::size_t bodies = 0;
    std::size_t run_rows = 0;
};

// A bodies run, in passes over the catalogue that each hold only a few
// bodies in memory:
//   1. (the constructor) check every body: a malformed line ends the run
//      before anything is computed; the file is sized and hashed, and the
//      bodies outside the method's domain are listed;
//   2. (start) count the resonances of every body's window: the strengths to
//      compute, and for a continued run the body its file stops in;
//   3. (compute) compute, reading the bodies again as the computation asks
//      for their jobs, and hand each body's rows over, ranked and cut to the
//      strongest `top`, once all of them are known; with verify, once the
//      body has been integrated too, a batch of consecutive bodies at a
//      time (ParticleComputation::judge_bodies, bodies_per_call()).
// With verify, the first pass also refuses, as a CatalogueError of its line,
// the first body inside the domain that lacks its epoch, mean anomaly or
// node (missing_for_integration()).
// The windows are cut from one enumeration of the interval that they span.
// With a window on the mean a (WindowOn::mean), the first pass also
// integrates every body inside the domain from its epoch among the eight
// planets for mean_a_years in the run's step (0.05 years without verify), a
// batch of bodies at a time on `particles`, and each body's window is about
// the mean of its sampled osculating a: the heliocentric osculating a of a
// main-belt body swings by up to about 0.01 au with its phase to Jupiter, so
// a window on it misses resonances whose location lies near the mean a.
class BodiesRun {
public:
    BodiesRun(const BodiesSettings& settings, const BodySource& source,
              const PlanetTable& planets, ParticleComputation& particles);

    // What the first pass found: the catalogue's size and hash, its bodies,
    // and those skipped, outside the method's domain.
    const catalogue::CatalogueFacts& facts() const { return facts_; }

    // The start of a run whose output already holds `rows_present` rows
    // (0 for a new run).
    BodiesStart start(std::size_t rows_present);

    // Computes from `start` on, the strengths on `computation` and with
    // verify the integrations on `particles`, handing the rows to `row` body
    // after body; done is called once a strength, or with verify once a body
    // judged. Throws ComputationError if the catalogue ends before the
    // bodies the start counted (it changed under the run).
    void compute(StrengthComputation& computation, ParticleComputation& particles,
                 const BodiesStart& start, const std::function<void(ResultRow)>& row,
                 const JobDone& done = {});

private:
    const WindowSearch& search();

    const BodiesSettings& settings_;
    const BodySource& source_;
    const PlanetTable& planets_;
    catalogue::CatalogueFacts facts_;
    std::uint64_t inside_ = 0;  // bodies inside the domain
    std::vector<double> mean_a_;  // with WindowOn::mean, each body's (NaN outside the domain)
    double a_min_;              // of every window
    double a_max_;
    std::optional<WindowSearch> search_;
};

}  // namespace tbres::frontend
