#include "frontend/resonance_label.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace tbres::frontend {

namespace {

// The length of the shortest prefix of `name` that begins no other name of
// the table (the whole name when every prefix is shared).
std::string short_name(const PlanetTable& planets, std::int32_t number) {
    const std::string_view name = planets.planet(number).name;
    for (std::size_t length = 1; length < name.size(); ++length) {
        bool shared = false;
        for (const Planet& other : planets.all()) {
            shared = shared || (other.number != number &&
                                other.name.substr(0, length) == name.substr(0, length));
        }
        if (!shared) {
            return std::string(name.substr(0, length));
        }
    }
    return std::string(name);
}

// A coefficient with its sign, the first one of a label with a minus only.
std::string signed_term(std::int64_t value, bool first) {
    std::string term = value < 0 || first ? "" : "+";
    term += std::to_string(value);
    return term;
}

}  // namespace

std::string resonance_label(const PlanetTable& planets, const Resonance& r) {
    if (is_two_body(r)) {
        return std::to_string(std::llabs(r.k1)) + ":" + std::to_string(r.k0) + " " +
               std::string(planets.planet(r.p1).name);
    }
    return signed_term(-std::int64_t{r.k1}, true) + short_name(planets, r.p1) +
           signed_term(-std::int64_t{r.k2}, false) + short_name(planets, r.p2) +
           signed_term(-std::int64_t{r.k0}, false);
}

std::string_view resonance_kind_word(const Resonance& r) {
    return is_two_body(r) ? "two-body" : "three-body";
}

}  // namespace tbres::frontend
