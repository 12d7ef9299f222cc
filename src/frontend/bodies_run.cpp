#include "frontend/bodies_run.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "core/two_body_search.hpp"
#include "frontend/body_trust.hpp"
#include "frontend/body_verification.hpp"
#include "frontend/row_completion.hpp"
#include "catalogue/catalogue_error.hpp"
#include "frontend/row_order.hpp"
#include "frontend/run_errors.hpp"

namespace tbres::frontend {

namespace {

// A pass that counts the bodies it reads.
class CountedPass {
public:
    explicit CountedPass(const BodySource& source) : pass_(source.pass()) {}

    bool next(catalogue::CatalogueBody& body) {
        if (!pass_->next(body)) {
            return false;
        }
        ++ordinal_;
        return true;
    }

    // The number of the body last read, from 1.
    std::uint64_t ordinal() const { return ordinal_; }
    const BodyPass& pass() const { return *pass_; }

private:
    std::unique_ptr<BodyPass> pass_;
    std::uint64_t ordinal_ = 0;
};

// A body whose strengths are being computed.
struct BodyInWork {
    std::shared_ptr<const RowBody> body;
    Orbit orbit;
    std::vector<Resonance> resonances;
    std::vector<ResultRow> rows;
    std::optional<BodyToIntegrate> integration;  // with verify
};

// The jobs of the bodies from `start` on, read from the catalogue as the
// computation asks for them (in job order), and the rows of each body
// handed over, ranked, once its last strength is delivered.
class BodyJobs {
public:
    // With settings.verify, the bodies are judged on `particles` in
    // `planets`, and `judged` is called once a body.
    BodyJobs(const BodiesSettings& settings, const BodySource& source, const WindowSearch& search,
             std::uint64_t start, const std::function<void(ResultRow)>& row,
             ParticleComputation& particles, const PlanetTable& planets, JobDone judged,
             const std::vector<double>& mean_a)
        : settings_(settings),
          mean_a_(mean_a),
          source_(source),
          search_(search),
          pass_(source),
          row_(row),
          particles_(particles),
          planets_(planets),
          judged_(std::move(judged)),
          batch_size_(settings.verify ? particles.bodies_per_call(settings.computation.threads) : 0),
          zones_(settings.rows.neighbours
                     ? std::make_unique<TwoBodyZones>(settings.search.bounds.max_p,
                                                      settings.search.bounds.max_q)
                     : nullptr) {
        while (pass_.ordinal() + 1 < start && pass_.next(body_)) {
        }
    }

    StrengthInput input() {
        while (in_work_.empty() || handed_ == in_work_.back().resonances.size()) {
            read_body();
        }
        const BodyInWork& work = in_work_.back();
        const Resonance& resonance = work.resonances[handed_++];
        return StrengthInput{resonance, resonance.location, work.orbit};
    }

    void deliver(const ComputedJob& computed) {
        BodyInWork& work = in_work_.front();
        const std::size_t j = work.rows.size();
        const Resonance& resonance = work.resonances[j];
        work.rows.push_back(ResultRow{j + 1, StrengthInput{resonance, resonance.location, work.orbit},
                                      computed.strength, computed.assessment, computed.drho_2n,
                                      work.body});
        if (work.rows.size() < work.resonances.size()) {
            return;
        }
        order_rows(work.rows, SortOrder::strength, settings_.rows.top);
        if (zones_) {
            for (ResultRow& row : work.rows) {
                row.neighbour = zones_->neighbour(planets_, row.input);
            }
        }
        if (!settings_.verify) {
            hand_over(work.rows);
        } else {
            if (waiting_.size() >= batch_size_) {
                integrate_waiting();
            }
            waiting_.push_back(std::move(*work.integration));
            waiting_.back().rows = std::move(work.rows);
        }
        in_work_.pop_front();
    }

    // Integrates the bodies still waiting and hands their rows over.
    void finish() {
        if (!waiting_.empty()) {
            integrate_waiting();
        }
    }

private:
    void hand_over(std::vector<ResultRow>& rows) {
        for (ResultRow& row : rows) {
            row_(std::move(row));
        }
    }

    // The bodies waiting, consecutive in the catalogue, judged together.
    void integrate_waiting() {
        std::vector<BodyAtEpoch> bodies;
        bodies.reserve(waiting_.size());
        for (const BodyToIntegrate& body : waiting_) {
            bodies.push_back(body_at_epoch(body));
        }
        const IntegrationSettings run = integration_settings(*settings_.verify, settings_.angles);
        const BodyVerdicts verdicts = particles_.judge_bodies(
            planets_, run, settings_.computation.threads, bodies, {});
        // Each row's forecast, all the batch's at once, gives the libration
        // period its trust needs.
        std::vector<ResultRow> all;
        for (const BodyToIntegrate& body : waiting_) {
            all.insert(all.end(), body.rows.begin(), body.rows.end());
        }
        RowCompletion{true, std::nullopt}.complete(all, planets_, particles_,
                                                   settings_.computation.threads);
        std::size_t next = 0;
        for (std::size_t b = 0; b < waiting_.size(); ++b) {
            std::vector<ResultRow>& rows = waiting_[b].rows;
            for (std::size_t j = 0; j < rows.size(); ++j) {
                const AngleVerdict& verdict = verdicts.at(b).verdicts.at(j);
                rows[j].body_verdict = verdict;
                rows[j].body_trust = body_trust(verdict, all[next++].forecast->interacting,
                                                rows[j].body->a, run.years);
                if (settings_.angles) {
                    rows[j].body_angles = angle_series(verdicts.at(b), j, run);
                }
            }
            hand_over(waiting_[b].rows);
            if (judged_) {
                judged_();
            }
        }
        waiting_.clear();
    }

    // The next body with a resonance in its window becomes the last in work.
    void read_body() {
        while (pass_.next(body_)) {
            if (body_.domain != catalogue::BodyDomain::inside) {
                continue;
            }
            RowBody row_body{body_.name, body_.a};
            if (!mean_a_.empty()) {
                row_body.mean_a = mean_a_.at(pass_.ordinal() - 1);
            }
            const double a = row_body.window_a();
            std::vector<Resonance> found =
                search_.search(a - settings_.window, a + settings_.window);
            if (found.empty()) {
                continue;
            }
            std::optional<BodyToIntegrate> integration;
            if (settings_.verify) {
                integration = body_to_integrate(body_);
            }
            in_work_.push_back(BodyInWork{std::make_shared<const RowBody>(std::move(row_body)),
                                          Orbit{body_.e, body_.inc, body_.argper},
                                          std::move(found), {}, std::move(integration)});
            handed_ = 0;
            return;
        }
        throw ComputationError("the catalogue '" + source_.name() +
                               "' changed while the run read it: it ended early");
    }

    const BodiesSettings& settings_;
    const std::vector<double>& mean_a_;
    const BodySource& source_;
    const WindowSearch& search_;
    CountedPass pass_;
    const std::function<void(ResultRow)>& row_;
    ParticleComputation& particles_;
    const PlanetTable& planets_;
    JobDone judged_;
    std::size_t batch_size_;                // bodies judged together, with verify
    std::unique_ptr<TwoBodyZones> zones_;   // with neighbours: the rows' two-body zones
    std::vector<BodyToIntegrate> waiting_;  // verified bodies whose rows wait for their integration
    catalogue::CatalogueBody body_;
    std::deque<BodyInWork> in_work_;
    std::size_t handed_ = 0;  // resonances of the last body in work handed out
};

}  // namespace

namespace {

// The run of a window's mean a: mean_a_years in the run's step, one window.
IntegrationSettings mean_a_run(const BodiesSettings& settings) {
    IntegrationSettings run = integration_settings(settings.verify.value_or(BodyIntegration{}));
    run.years = mean_a_years;
    run.filter_years = run.sample_years;
    run.windows = 1;
    return run;
}

}  // namespace

BodiesRun::BodiesRun(const BodiesSettings& settings, const BodySource& source,
                     const PlanetTable& planets, ParticleComputation& particles)
    : settings_(settings),
      source_(source),
      planets_(planets),
      a_min_(std::numeric_limits<double>::infinity()),
      a_max_(-std::numeric_limits<double>::infinity()) {
    const bool mean = settings.window_on == WindowOn::mean;
    const bool integrated = settings.verify || mean;
    const std::size_t batch = mean ? particles.bodies_per_call(settings.computation.threads) : 0;
    std::vector<BodyAtEpoch> waiting;
    std::vector<std::uint64_t> waiting_at;
    const auto integrate_waiting = [&] {
        const BodyVerdicts outcomes = particles.judge_bodies(
            planets, mean_a_run(settings), settings.computation.threads, waiting, {});
        for (std::size_t b = 0; b < waiting.size(); ++b) {
            const double a = outcomes[b].a_mean;
            mean_a_[waiting_at[b]] = a;
            a_min_ = std::min(a_min_, a - settings.window);
            a_max_ = std::max(a_max_, a + settings.window);
        }
        waiting.clear();
        waiting_at.clear();
    };
    CountedPass pass(source);
    catalogue::CatalogueBody body;
    while (pass.next(body)) {
        if (mean) {
            mean_a_.push_back(std::numeric_limits<double>::quiet_NaN());
        }
        if (body.domain != catalogue::BodyDomain::inside) {
            facts_.skipped.push_back(
                catalogue::SkippedBody{body.name, body.line, std::string(describe(body.domain))});
            continue;
        }
        if (integrated) {
            if (const std::string missing = missing_for_integration(body); !missing.empty()) {
                throw catalogue::CatalogueError(source.name(), body.line, missing);
            }
        }
        ++inside_;
        if (!mean) {
            a_min_ = std::min(a_min_, body.a - settings.window);
            a_max_ = std::max(a_max_, body.a + settings.window);
            continue;
        }
        const BodyToIntegrate place = body_to_integrate(body);
        waiting.push_back(BodyAtEpoch{place.epoch, place.elements, {}});
        waiting_at.push_back(pass.ordinal() - 1);
        if (waiting.size() >= batch) {
            integrate_waiting();
        }
    }
    if (!waiting.empty()) {
        integrate_waiting();
    }
    facts_.bodies = pass.ordinal();
    facts_.size = pass.pass().size();
    facts_.hash = pass.pass().hash();
}

// The one enumeration that every window is cut from.
const WindowSearch& BodiesRun::search() {
    if (!search_) {
        SearchBounds bounds = settings_.search.bounds;
        bounds.a_min = inside_ > 0 ? a_min_ : 1.0;
        bounds.a_max = inside_ > 0 ? a_max_ : 1.0;
        const ResonanceKind kind = settings_.search.kind;
        std::vector<Resonance> candidates;
        if (kind != ResonanceKind::two_body) {
            candidates = enumerate_candidates(bounds, planets_).resonances;
        }
        if (kind != ResonanceKind::three_body) {
            const std::vector<Resonance> two_body =
                enumerate_two_body(two_body_bounds(bounds), planets_).resonances;
            candidates.insert(candidates.end(), two_body.begin(), two_body.end());
        }
        search_.emplace(std::move(candidates), bounds.a_min, bounds.a_max);
    }
    return *search_;
}

BodiesStart BodiesRun::start(std::size_t rows_present) {
    const WindowSearch& windows = search();
    CountedPass pass(source_);
    BodiesStart start;
    // Whether every body so far has all its rows in the file.
    bool in_file = rows_present > 0;
    catalogue::CatalogueBody body;
    while (pass.next(body)) {
        if (body.domain != catalogue::BodyDomain::inside) {
            continue;
        }
        const double a = mean_a_.empty() ? body.a : mean_a_.at(pass.ordinal() - 1);
        const std::size_t found =
            windows.search(a - settings_.window, a + settings_.window).size();
        const std::size_t rows = rows_given(found, settings_.rows);
        start.run_rows += rows;
        in_file = in_file && start.rows_kept + rows <= rows_present;
        if (in_file && rows > 0) {
            start.body = pass.ordinal();
            start.rows_kept += rows;
            start.rechecked = rows;
            start.jobs = 0;
            start.bodies = 0;
        }
        start.jobs += found;
        start.bodies += rows > 0 ? 1 : 0;
    }
    return start;
}

void BodiesRun::compute(StrengthComputation& computation, ParticleComputation& particles,
                        const BodiesStart& start, const std::function<void(ResultRow)>& row,
                        const JobDone& done) {
    const bool verify = settings_.verify.has_value();
    BodyJobs jobs(settings_, source_, search(), start.body, row, particles, planets_,
                  verify ? done : JobDone{}, mean_a_);
    compute_jobs(
        computation, planets_, settings_.computation, start.jobs,
        [&](std::size_t) { return jobs.input(); },
        [&](std::size_t, const ComputedJob& computed) { jobs.deliver(computed); },
        verify ? JobDone{} : done);
    jobs.finish();
}

}  // namespace tbres::frontend
