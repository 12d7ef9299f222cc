// tbres bodies: three passes over the catalogue, each in constant memory.
//   1. Check every line (a malformed one ends the run before anything is
//      written), hash the file, list the bodies outside the method's domain
//      and find the interval that the bodies' windows span.
//   2. Count the resonances of every body's window: the number of strengths
//      to compute, and for a continued run the body its file stops in.
//   3. Compute, reading the bodies again as the computation asks for their
//      jobs, and write each body's rows once all of them are known.
#include <algorithm>
#include <deque>
#include <istream>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "cli/catalogue_error.hpp"
#include "cli/catalogue_reader.hpp"
#include "cli/catalogue_source.hpp"
#include "cli/commands.hpp"
#include "cli/extra_columns.hpp"
#include "cli/hashed_file.hpp"
#include "cli/message_text.hpp"
#include "cli/usage_error.hpp"
#include "core/window_search.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

// The most skipped bodies named on standard error; the output names them all.
constexpr std::size_t skipped_named_limit = 10;

// A pass over the catalogue, body by body, with the reader's errors as
// usage errors (FILE:LINE: what is wrong).
class CataloguePass {
public:
    explicit CataloguePass(const CatalogueSource& source) try
        : file_(source.descriptor()), in_(&file_), reader_(in_, source.display_name()) {
    } catch (const CatalogueError& error) {
        throw UsageError(error.what());
    }

    // The next body, or false at the end.
    bool next(CatalogueBody& body) {
        try {
            if (!reader_.next(body)) {
                return false;
            }
        } catch (const CatalogueError& error) {
            throw UsageError(error.what());
        }
        ++ordinal_;
        return true;
    }

    // The number of the body last read, from 1.
    std::uint64_t ordinal() const { return ordinal_; }
    const HashedFile& file() const { return file_; }

private:
    HashedFile file_;
    std::istream in_;
    CatalogueReader reader_;
    std::uint64_t ordinal_ = 0;
};

// What the first pass found.
struct CheckedCatalogue {
    CatalogueFacts facts;
    std::uint64_t inside = 0;  // bodies inside the domain
    double a_min = std::numeric_limits<double>::infinity();  // of every window
    double a_max = -std::numeric_limits<double>::infinity();
};

std::string who(const RunContext& context) { return std::string(context.program) + " bodies"; }

CheckedCatalogue check_catalogue(const BodiesSettings& settings, const CatalogueSource& source) {
    CataloguePass pass(source);
    CheckedCatalogue checked;
    CatalogueBody body;
    while (pass.next(body)) {
        if (body.domain != BodyDomain::inside) {
            checked.facts.skipped.push_back(
                SkippedBody{body.name, body.line, std::string(describe(body.domain))});
            continue;
        }
        ++checked.inside;
        checked.a_min = std::min(checked.a_min, body.a - settings.window);
        checked.a_max = std::max(checked.a_max, body.a + settings.window);
    }
    checked.facts.bodies = pass.ordinal();
    checked.facts.size = pass.file().size();
    checked.facts.hash = pass.file().hash_text();
    return checked;
}

std::size_t row_count(std::size_t found, const OutputSettings& settings) {
    return settings.top ? std::min(found, static_cast<std::size_t>(*settings.top)) : found;
}

// Where the computation starts: the last body (by its number in the
// catalogue, from 1) whose rows the file holds in full, computed again to be
// compared with them, or the first body when there is none; the rows kept,
// the last body's among them, and the strengths from the start on.
struct Start {
    std::uint64_t body = 1;
    std::size_t rows_kept = 0;
    std::size_t rechecked = 0;
    std::size_t jobs = 0;
    std::size_t run_rows = 0;  // of every body
};

Start find_start(const BodiesSettings& settings, const CatalogueSource& source,
                 const WindowSearch& search, std::size_t rows_present) {
    CataloguePass pass(source);
    Start start;
    // Whether every body so far has all its rows in the file.
    bool in_file = rows_present > 0;
    CatalogueBody body;
    while (pass.next(body)) {
        if (body.domain != BodyDomain::inside) {
            continue;
        }
        const std::size_t found =
            search.search(body.a - settings.window, body.a + settings.window).size();
        const std::size_t rows = row_count(found, settings.output);
        start.run_rows += rows;
        in_file = in_file && start.rows_kept + rows <= rows_present;
        if (in_file && rows > 0) {
            start.body = pass.ordinal();
            start.rows_kept += rows;
            start.rechecked = rows;
            start.jobs = 0;
        }
        start.jobs += found;
    }
    return start;
}

// A body whose strengths are being computed.
struct BodyInWork {
    std::shared_ptr<const RowBody> body;
    Orbit orbit;
    std::vector<Resonance> resonances;
    std::vector<ResultRow> rows;
};

// The jobs of the bodies from `start` on, read from the catalogue as the
// computation asks for them (in job order), and the rows of each body
// written, ranked, once its last strength is delivered.
class BodyJobs {
public:
    BodyJobs(const BodiesSettings& settings, const CatalogueSource& source,
             const WindowSearch& search, std::uint64_t start, ResultOutput& output)
        : settings_(settings), search_(search), pass_(source), output_(output) {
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
        order_rows(work.rows, SortOrder::strength, settings_.output.top);
        for (ResultRow& row : work.rows) {
            output_.add(std::move(row));
        }
        in_work_.pop_front();
    }

private:
    // The next body with a resonance in its window becomes the last in work.
    void read_body() {
        while (pass_.next(body_)) {
            if (body_.domain != BodyDomain::inside) {
                continue;
            }
            std::vector<Resonance> found =
                search_.search(body_.a - settings_.window, body_.a + settings_.window);
            if (found.empty()) {
                continue;
            }
            in_work_.push_back(BodyInWork{std::make_shared<const RowBody>(RowBody{body_.name, body_.a}),
                                          Orbit{body_.e, body_.inc, body_.argper},
                                          std::move(found), {}});
            handed_ = 0;
            return;
        }
        throw ComputationError("the catalogue '" + settings_.catalogue +
                               "' changed while the run read it: it ended early");
    }

    const BodiesSettings& settings_;
    const WindowSearch& search_;
    CataloguePass pass_;
    ResultOutput& output_;
    CatalogueBody body_;
    std::deque<BodyInWork> in_work_;
    std::size_t handed_ = 0;  // resonances of the last body in work handed out
};

void report_skipped(const RunContext& context, const CatalogueFacts& facts) {
    if (facts.skipped.empty()) {
        return;
    }
    std::string text = std::string(context.program) + " bodies: " +
                       std::to_string(facts.skipped.size()) + " of " +
                       std::to_string(facts.bodies) +
                       " bodies skipped, outside the method's domain (all named in the output's "
                       "# lines):";
    for (std::size_t i = 0; i < facts.skipped.size() && i < skipped_named_limit; ++i) {
        const SkippedBody& body = facts.skipped[i];
        text += (i == 0 ? " " : ", ") + body.name + " (line " + std::to_string(body.line) + ", " +
                body.why + ")";
    }
    text = single_line(text) + (facts.skipped.size() > skipped_named_limit ? ", ...\n" : "\n");
    const std::lock_guard hold(context.output_lock);
    static_cast<void>(write_all(2, text));
}

// The bounds of the one enumeration that every window is cut from.
SearchBounds spanned_bounds(const BodiesSettings& settings, const CheckedCatalogue& checked) {
    SearchBounds bounds = settings.bounds;
    bounds.a_min = checked.inside > 0 ? checked.a_min : 1.0;
    bounds.a_max = checked.inside > 0 ? checked.a_max : 1.0;
    return bounds;
}

}  // namespace

void run_bodies(const BodiesSettings& settings, const RunContext& context) {
    const CatalogueSource source(settings.catalogue, who(context));
    if (settings.output.path && source.is_file(*settings.output.path)) {
        throw UsageError(who(context) + ": --output: '" + *settings.output.path +
                         "' is the catalogue '" + settings.catalogue +
                         "': the results would replace it; choose another file");
    }
    const CheckedCatalogue checked = check_catalogue(settings, source);
    const PlanetTable planets;
    const RunDescription run = describe(described_program, settings, checked.facts);
    // Each body's rows are ranked and cut here; the output streams them.
    OutputSettings streamed = settings.output;
    streamed.sort = SortOrder::search;
    streamed.top.reset();
    const ExtraColumns columns = body_columns();
    OpenedOutput opened = open_output(context, "bodies", streamed,
                                      ResultOutput::header(streamed, run, planets, columns),
                                      ResultOutput::csv_fields(streamed, columns));
    const WindowSearch search(spanned_bounds(settings, checked), planets);
    const Start start = find_start(settings, source, search, opened.state ? opened.state->rows : 0);
    std::optional<ResultOutput::Continuation> continuation;
    if (opened.state) {
        continuation = continuation_of(context, "bodies", streamed, *opened.state, start.rows_kept,
                                       start.rechecked, start.run_rows);
    }
    ResultOutput output(std::move(opened.file), streamed, run, planets, context.output_lock,
                        columns, std::move(continuation));
    BodyJobs jobs(settings, source, search, start.body, output);
    compute_jobs(
        context, planets, settings.output, start.jobs, [&](std::size_t) { return jobs.input(); },
        [&](std::size_t, const ComputedJob& computed) { jobs.deliver(computed); });
    output.finish();
    report_skipped(context, checked.facts);
}

}  // namespace tbres::cli
