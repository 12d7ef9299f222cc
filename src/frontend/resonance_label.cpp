/*
 * Writes resonances as short labels and reads the three-body form back. A label shows the
 * coefficients with their signs reversed, so k0 = 1, k1 = -4, k2 = 2 with Jupiter and Saturn is
 * 4J-2S-1. Reading splits the text into three signed terms, matches each symbol against the planet
 * table, takes the term without a symbol as the body's, and turns the signs back. Text that does
 * not fit ends in InvalidInput. Both directions get their symbols from planet_symbol(), so a
 * change there alters what is written and what is accepted together.
 */
#include "frontend/resonance_label.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "core/errors.hpp"

namespace tbres::frontend {

namespace {

struct NamedSymbol {
    std::string_view name;
    std::string_view symbol;
};

constexpr std::array<NamedSymbol, 8> solar_system_symbols{{{"Mercury", "Me"},
                                                           {"Venus", "V"},
                                                           {"Earth", "E"},
                                                           {"Mars", "M"},
                                                           {"Jupiter", "J"},
                                                           {"Saturn", "S"},
                                                           {"Uranus", "U"},
                                                           {"Neptune", "N"}}};

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool same_letters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The term "4J", "-2S", "+1U" or "-1" of a label: its coefficient and its
// symbol, without braces ("" for the body's term).
struct Term {
    // Signed as the label shows it, which is the opposite of the sign in the resonance.
    std::int64_t coefficient;
    std::string symbol;
};

[[noreturn]] void fault(const std::string& what) { throw InvalidInput(what); }

std::string quoted(std::string_view text) {
    std::string quoted_text(1, '\'');
    quoted_text.append(text);
    quoted_text.push_back('\'');
    return quoted_text;
}

std::size_t skip_blanks(std::string_view text, std::size_t at) {
    while (at < text.size() && is_blank(text[at])) {
        ++at;
    }
    return at;
}

// Moves `at` past the symbol. Braces let a symbol hold blanks, digits or signs; without them it
// ends at the first character that is not a letter, and is empty when there is none.
std::string symbol_at(std::string_view text, std::size_t& at) {
    if (at < text.size() && text[at] == '{') {
        const std::size_t close = text.find('}', at);
        if (close == std::string_view::npos) {
            fault("a '{' is not closed by a '}'");
        }
        const std::string symbol(text.substr(at + 1, close - at - 1));
        at = close + 1;
        return symbol;
    }
    const std::size_t start = at;
    while (at < text.size() && is_letter(text[at])) {
        ++at;
    }
    return std::string(text.substr(start, at - start));
}

// One term from `at`: a sign (required after the first term), digits, and
// a symbol or none.
Term term_at(std::string_view text, std::size_t& at, bool first) {
    const std::size_t start = at;
    bool negative = false;
    // Reads text[at] without a bounds check, so the caller must pass a position inside the text,
    // as the loop of terms_of() does.
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        at = skip_blanks(text, at + 1);
    } else if (!first) {
        fault("the terms after the first begin with + or -, as 4J-2S-1");
    }
    const std::size_t digits = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    if (at == digits) {
        fault(quoted(text.substr(start)) +
              " does not begin with a term: a whole number with a planet's symbol, or alone for "
              "the body, as in 4J-2S-1");
    }
    std::int64_t magnitude = 0;
    // The range is known to hold at least one digit and nothing else, so the only failure left is
    // overflow: 9223372036854775808 is refused. The sign is applied afterwards, so no coefficient
    // is below -9223372036854775807 and each can be negated again.
    const auto read = std::from_chars(text.data() + digits, text.data() + at, magnitude);
    if (read.ec != std::errc{}) {
        fault("the coefficient " + std::string(text.substr(digits, at - digits)) +
              " is too large");
    }
    // Blanks are not skipped between the digits and the symbol. In "4 J-2S-1" the 4 becomes a term
    // without a symbol, and the J is then refused for lacking a sign.
    Term term{negative ? -magnitude : magnitude, symbol_at(text, at)};
    return term;
}

std::vector<Term> terms_of(std::string_view text) {
    std::vector<Term> terms;
    std::size_t at = skip_blanks(text, 0);
    // Each call of term_at() consumes at least one digit or throws, so the loop always advances.
    while (at < text.size()) {
        terms.push_back(term_at(text, at, terms.empty()));
        at = skip_blanks(text, at);
    }
    if (terms.size() != 3) {
        fault("it has " + std::to_string(terms.size()) +
              (terms.size() == 1 ? " term" : " terms") +
              ", not 3: two planets' and the body's, as in 4J-2S-1");
    }
    return terms;
}

std::string symbols_of(const PlanetTable& planets) {
    std::string list;
    for (const Planet& planet : planets.all()) {
        list += (list.empty() ? "" : ", ") + planet_symbol(planet);
    }
    return list;
}

// Compares without regard to case and goes through the whole table even after a match, since a
// symbol shared by two companions must be refused rather than settled by table order.
std::int32_t planet_of_symbol(const std::string& symbol, const PlanetTable& planets) {
    std::optional<std::int32_t> found;
    for (const Planet& planet : planets.all()) {
        std::string own = planet_symbol(planet);
        // symbol_at() has already dropped the braces of the text, so they are dropped here too,
        // and {J} matches as J does. planet_symbol() never returns an empty string, which front()
        // relies on.
        if (own.front() == '{') {
            own = own.substr(1, own.size() - 2);
        }
        if (same_letters(own, symbol)) {
            if (found) {
                fault(quoted(symbol) + " is the symbol of two companions of the system");
            }
            found = planet.number;
        }
    }
    if (!found) {
        fault(quoted(symbol) + " is not the symbol of a planet of the system (" +
              symbols_of(planets) + ")");
    }
    return *found;
}

}  // namespace

std::string planet_symbol(const Planet& planet) {
    for (const NamedSymbol& named : solar_system_symbols) {
        if (planet.name == named.name) {
            return std::string(named.symbol);
        }
    }
    // A name made of letters alone can stand bare in a label. Another name, such as "Planet Nine",
    // is put in braces so that symbol_at() finds where it ends.
    if (!planet.name.empty() && std::all_of(planet.name.begin(), planet.name.end(), is_letter)) {
        return std::string(planet.name);
    }
    std::string braced(1, '{');
    braced.append(planet.name);
    braced.push_back('}');
    return braced;
}

std::string resonance_label(const PlanetTable& planets, const Resonance& resonance) {
    if (is_two_body(resonance)) {
        // Widened before the sign is changed, so that the lowest value of a narrower type does not
        // overflow. With k0 = 2, k1 = -3 and Jupiter the label is "3:2 Jupiter", a form that
        // read_resonance_label() does not accept.
        std::string label = std::to_string(-static_cast<std::int64_t>(resonance.k1));
        label += ':';
        label += std::to_string(resonance.k0);
        label += ' ';
        label += planets.planet(resonance.p1).name;
        return label;
    }
    // Only the first term may go without a sign when it is positive; the later ones need their +
    // because term_at() insists on a sign there.
    const auto signed_text = [](std::int64_t value, bool first) {
        std::string text = value < 0 ? "-" : first ? "" : "+";
        text.append(std::to_string(value < 0 ? -value : value));
        return text;
    };
    return signed_text(-static_cast<std::int64_t>(resonance.k1), true) +
           planet_symbol(planets.planet(resonance.p1)) +
           signed_text(-static_cast<std::int64_t>(resonance.k2), false) +
           planet_symbol(planets.planet(resonance.p2)) +
           signed_text(-static_cast<std::int64_t>(resonance.k0), false);
}

std::string_view resonance_kind_word(const Resonance& resonance) {
    return is_two_body(resonance) ? "two-body" : "three-body";
}

// Tells a label from plain numbers such as 1,-2,-1 or 3:2, which hold no letter or brace. It does
// not check the form, so text that passes can still be refused by read_resonance_label().
bool looks_like_label(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return is_letter(c) || c == '{'; });
}

LabelledResonance read_resonance_label(std::string_view text, const PlanetTable& planets) {
    const std::vector<Term> terms = terms_of(text);
    std::vector<std::pair<std::int32_t, std::int64_t>> planet_terms;
    std::optional<std::int64_t> body;
    for (const Term& term : terms) {
        if (term.symbol.empty()) {
            if (body) {
                fault("it has two terms without a planet: the body's is the one number alone");
            }
            body = term.coefficient;
        } else {
            planet_terms.emplace_back(planet_of_symbol(term.symbol, planets), term.coefficient);
        }
    }
    if (!body) {
        fault("it has no term for the body: the body's coefficient is the number alone, "
              "as the -1 of 4J-2S-1");
    }
    // Indexing is valid here because there are three terms and exactly one was the body's: a
    // second one or none has already thrown.
    if (planet_terms[0].first == planet_terms[1].first) {
        fault("it names " + std::string(planets.planet(planet_terms[0].first).name) + " twice");
    }
    // Puts the lower planet number first, so -2S+4J-1 reads the same as 4J-2S-1. The numbers
    // differ by now, so the coefficients never decide the order.
    std::sort(planet_terms.begin(), planet_terms.end());
    return LabelledResonance{planet_terms[0].first, planet_terms[1].first, -*body,
                             -planet_terms[0].second, -planet_terms[1].second};
}

}  // namespace tbres::frontend
