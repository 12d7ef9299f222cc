#include "console/driver.hpp"

#include <cstddef>

#include "console/answers.hpp"
#include "console/free_form_line.hpp"
#include "console/results_output.hpp"
#include "core/planets.hpp"
#include "core/resonance_search.hpp"
#include "core/strength_engine.hpp"

namespace tbres {

namespace {

// The dialogue keeps at most this many candidates before multiples are removed.
constexpr std::size_t candidate_capacity = 100000;

SearchBounds bounds_of(const Answers& answers) {
    return SearchBounds{answers.max_p, answers.max_q,
                        pairs_in_range(answers.initial_planet, answers.final_planet, PlanetTable()),
                        answers.a_min, answers.a_max};
}

// The candidate list was full: say so, wait for the user's answer once, and
// tell how many candidates were left out.
void report_overflow(Streams& streams, std::int64_t dropped) {
    streams.write_console_text(FreeFormLine().add_text("ERROR: TOO MUCH RESONANCES").finish());
    std::int32_t ignored = 0;
    AnswerReader& reader = streams.begin_answer();
    reader.read_integer(ignored);
    reader.end();
    streams.write_console_text(FreeFormLine()
                                   .add_text("ERROR: ")
                                   .add_integer(dropped)
                                   .add_text(" RESONANCES DROPPED")
                                   .finish());
}

void write_count_line(Streams& streams, std::int32_t kept_count) {
    streams.write_console_text(FreeFormLine()
                                   .add_text("CALCULATING ")
                                   .add_integer(kept_count)
                                   .add_text(" RESONANCES")
                                   .finish());
}

void report_kepler_failures(Streams& streams, std::int64_t failures) {
    const std::string line = FreeFormLine().add_text("ERROR IN KEPLER").finish();
    for (std::int64_t n = 0; n < failures; ++n) {
        streams.write_console_text(line);
    }
}

}  // namespace

int run_survey(Streams& streams) {
    const PlanetTable planets;
    write_banner(streams);
    const Answers answers = ask_questions(streams);
    if (const auto error = answer_error(answers)) {
        streams.write_error_line(*error);
        return 1;
    }

    const SearchResult found = search_resonances(bounds_of(answers), planets, candidate_capacity);
    if (found.dropped > 0) {
        report_overflow(streams, found.dropped);
    }
    const auto& kept = found.resonances;
    const auto kept_count = static_cast<std::int32_t>(kept.size());
    write_count_line(streams, kept_count);
    write_results_header(streams);

    const Orbit orbit{answers.e, answers.inclination, answers.argper};
    StrengthEngine engine;
    engine.compute(
        planets, kept.size(),
        [&](std::size_t job) { return StrengthInput{kept[job], kept[job].location, orbit}; },
        [&](std::size_t job, const StrengthInput&, const Strength& strength) {
            report_kepler_failures(streams, strength.kepler_failures);
            write_result(streams, static_cast<std::int32_t>(job + 1), kept_count, kept[job], orbit,
                         strength.drho);
        });
    return 0;
}

}  // namespace tbres
