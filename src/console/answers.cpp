#include "console/answers.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "console/free_form_line.hpp"
#include "core/parameter_rules.hpp"

namespace tbres {

namespace {

constexpr std::string_view rule = "------------------------------------------------------";

constexpr std::array<std::string_view, 9> banner = {
    rule,
    " This program calculates the locations and strengths  ",
    "  corresponding to all three-body resonances in the ",
    " Solar System between (a_min,a_max) involving all the",
    "     planets, by numerically averaging the forces.",
    "          method: README.md, section Method",
    rule,
    " ",
    " ",
};

constexpr std::int32_t first_planet = 1;
constexpr std::int32_t last_planet = 8;

void write_text_line(Streams& streams, std::string_view text) {
    streams.write_console_text(FreeFormLine().add_text(text).finish());
}

void read_reals(Streams& streams, std::initializer_list<double*> targets) {
    AnswerReader& reader = streams.begin_answer();
    for (double* target : targets) {
        reader.read_real(*target);
    }
    reader.end();
}

void read_integers(Streams& streams, std::initializer_list<std::int32_t*> targets) {
    AnswerReader& reader = streams.begin_answer();
    for (std::int32_t* target : targets) {
        reader.read_integer(*target);
    }
    reader.end();
}

bool is_planet(std::int32_t planet) { return planet >= first_planet && planet <= last_planet; }

}  // namespace

void write_banner(Streams& streams) {
    for (const std::string_view line : banner) {
        write_text_line(streams, line);
    }
}

Answers ask_questions(Streams& streams) {
    Answers answers;
    write_text_line(streams, "max p = |k0| + |k1| + |k2| (less than 50)? ");
    read_reals(streams, {&answers.max_p});
    write_text_line(streams, "max order q = |k0 + k1 + k2| (less than 30)? ");
    read_reals(streams, {&answers.max_q});
    write_text_line(streams, "initial and final planet (Merc=1, Nep=8)? (ex: 2,7) ");
    read_integers(streams, {&answers.initial_planet, &answers.final_planet});
    write_text_line(streams, "interval to be analyzed: a_min,a_max? (ex: 3.1,3.3)");
    read_reals(streams, {&answers.a_min, &answers.a_max});
    write_text_line(streams, "e,i,argper for the test particle? (ex: 0.3,35,127)");
    read_reals(streams, {&answers.e, &answers.inclination, &answers.argper});
    return answers;
}

std::optional<std::string> answer_error(const Answers& answers) {
    if (answers.initial_planet < answers.final_planet &&
        !(is_planet(answers.initial_planet) && is_planet(answers.final_planet))) {
        return "ERROR: PLANETS MUST BE NUMBERED FROM 1 (MERCURY) TO 8 (NEPTUNE)";
    }
    if (!std::isfinite(answers.e) || !std::isfinite(answers.inclination) ||
        !std::isfinite(answers.argper)) {
        return "ERROR: E, I AND ARGPER MUST BE FINITE NUMBERS";
    }
    if (!(answers.e >= 0.0 && answers.e < 1.0)) {
        return "ERROR: THE ECCENTRICITY MUST BE AT LEAST 0 AND BELOW 1";
    }
    // The search's coefficients run to max p truncated toward zero, and a
    // strength takes none beyond coefficient_limit in size; the truncation of
    // a max p below -2^31-1 would not fit 32 bits.
    if (!(answers.max_p > -2147483649.0 &&
          answers.max_p < static_cast<double>(coefficient_limit) + 1.0)) {
        return "ERROR: MAX P MUST LIE BETWEEN -2147483648 AND 1000";
    }
    return std::nullopt;
}

}  // namespace tbres
