#include "survey/driver.hpp"

#include <cmath>

#include "strength/strength_pool.hpp"
#include "survey/answers.hpp"
#include "survey/planet_table.hpp"
#include "survey/resonance_search.hpp"
#include "survey/results_output.hpp"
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

ResonanceArgs strength_args(std::int32_t m, const KeptResonance& resonance, const Answers& answers,
                            double degree) {
    return ResonanceArgs{m,
                         resonance.semi,
                         resonance.nnpla1,
                         resonance.nnpla2,
                         static_cast<double>(resonance.nkast),
                         static_cast<double>(resonance.nkpla1),
                         static_cast<double>(resonance.nkpla2),
                         answers.argper * degree,
                         answers.inclination * degree,
                         answers.e};
}

void report_kepler_failures(Streams& streams, std::int64_t failures) {
    const std::string line = FreeFormLine().add_text("ERROR IN KEPLER").finish();
    for (std::int64_t n = 0; n < failures; ++n) {
        streams.write_console_text(line);
    }
}

}  // namespace

int run_survey(Streams& streams) {
    const double degree = std::atan(1.0) * 8.0 * 0.5 / 180.0;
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
        [&](std::int32_t m) { return strength_args(m, kept[m], answers, degree); },
        [&](std::int32_t m, const StrengthResult& strength) {
            report_kepler_failures(streams, strength.kepler_failures);
            write_result(streams, m, kept.count(), kept[m], answers, strength.drho);
        });
    return 0;
}

}  // namespace tbres
