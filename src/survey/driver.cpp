#include "survey/driver.hpp"

#include "strength/strength_pool.hpp"
#include "survey/answers.hpp"
#include "survey/planet_table.hpp"
#include "survey/resonance_search.hpp"
#include "survey/results_output.hpp"
#include "survey/strength_args.hpp"
#include "textio/free_form_line.hpp"

namespace tbres {

namespace {

SearchBounds bounds_of(const Answers& answers) {
    return SearchBounds{answers.max_p,         max_p_integer(answers), answers.max_q,
                        answers.initial_planet, answers.final_planet,  answers.a_min,
                        answers.a_max};
}

// The resonance list is full: say so and wait for the user's answer.
void pause_on_overflow(Streams& streams) {
    streams.write_console_text(FreeFormLine().add_text("ERROR: TOO MUCH RESONANCES").finish());
    std::int32_t ignored = 0;
    AnswerReader& reader = streams.begin_answer();
    reader.read_integer(ignored);
    reader.end();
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
    const PlanetTable planets = make_planet_table();
    write_banner(streams);
    const Answers answers = ask_questions(streams);
    if (const auto error = answer_error(answers)) {
        streams.write_error_line(*error);
        return 1;
    }

    ResonanceSearch search;
    const KeptList& kept =
        search.run(bounds_of(answers), planets, [&streams] { pause_on_overflow(streams); });
    write_count_line(streams, kept.count());
    write_results_header(streams);

    StrengthPool pool;
    pool.compute(
        planets, kept.count(),
        [&](std::int32_t m) { return strength_args(m, kept[m], answers); },
        [&](std::int32_t m, const StrengthResult& strength) {
            report_kepler_failures(streams, strength.kepler_failures);
            write_result(streams, m, kept.count(), kept[m], answers, strength.drho);
        });
    return 0;
}

}  // namespace tbres
