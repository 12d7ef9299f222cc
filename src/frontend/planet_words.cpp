#include "frontend/planet_words.hpp"

#include <algorithm>
#include <cctype>

namespace tbres::frontend {

namespace {

std::string lower_case(std::string_view name) {
    std::string text(name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The two heaviest companions in the table's order (Jupiter and Saturn of
// the Solar System), the most telling pair of any system. A table has at
// least two companions.
std::pair<const Planet*, const Planet*> heaviest_two(const PlanetTable& planets) {
    std::vector<const Planet*> by_mass;
    for (const Planet& planet : planets.all()) {
        by_mass.push_back(&planet);
    }
    std::stable_sort(by_mass.begin(), by_mass.end(),
                     [](const Planet* x, const Planet* y) { return x->mass > y->mass; });
    const Planet* first = by_mass[0];
    const Planet* second = by_mass[1];
    return first->number < second->number ? std::pair{first, second} : std::pair{second, first};
}

// "5<separator>6 ... jupiter<separator>saturn": the heaviest two by number and by name.
std::pair<std::string, std::string> example_pair(const PlanetTable& planets, char separator) {
    const auto [first, second] = heaviest_two(planets);
    return {std::to_string(first->number) + separator + std::to_string(second->number),
            lower_case(first->name) + separator + lower_case(second->name)};
}

}  // namespace

std::string planet_rule(const PlanetTable& planets) {
    const auto [first, second] = heaviest_two(planets);
    const Planet* heaviest = first->mass >= second->mass ? first : second;
    return "a planet is a number " + planets.numbering() + " or a name such as " +
           lower_case(heaviest->name);
}

std::string planet_range_rule(const PlanetTable& planets) {
    const auto [numbers, names] = example_pair(planets, '-');
    const std::int32_t count = planets.count();
    // A second range wider than the first, inside the table: 2-7 of eight.
    const std::string wider = count >= 4 ? ", 2-" + std::to_string(count - 1) : "";
    return "FIRST-LAST with the first planet below the last, such as " + numbers + wider + " or " +
           names;
}

std::string planet_pair_rule(const PlanetTable& planets) {
    const auto [numbers, names] = example_pair(planets, ',');
    return "P1,P2 with the first planet below the second, such as " + numbers + " or " + names;
}

}  // namespace tbres::frontend
