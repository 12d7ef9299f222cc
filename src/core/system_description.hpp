#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tbres {

// A planetary system as the method sees it: a central body and the
// companions that move on circles about it in one plane. The small body
// whose resonances are searched is massless and not part of it.

// The body every companion orbits.
struct CentralBody {
    std::string name;  // "Sun", "Jupiter", "TRAPPIST-1"
    double mass;       // solar masses
};

// A planet, or a satellite about a planet.
struct Companion {
    std::string name;  // "Jupiter", "Io", "b"
    double a;          // radius of its circle, au
    double mass;       // Jupiter masses (the unit of the strength's mass product)
};

struct SystemDescription {
    std::string name;  // "solar-system", "jupiter"
    CentralBody central;
    std::vector<Companion> companions;  // in any order; numbered by increasing a
    // Where the values come from and a note on them, one line each, as a
    // description file may give them ("" when not given): outputs record
    // them beside the system; nothing computed depends on them.
    std::string reference = {};
    std::string comment = {};
};

// The most companions a system may have. The search visits
// pairs x N x (2N + 1)^2 combinations for max p N, and 32 companions make
// 496 pairs, 18 times the Solar System's 28: still seconds at max p 30.
inline constexpr std::size_t max_companions = 32;

// A companion's name is printable ASCII, no space first or last, up to
// this many characters, and never a text that reads as a number ("5",
// "1e3"), so that a text is a companion's number or its name but not both.
// It may hold the ',' and '-' that separate companions in a pair or range
// ("TOI-178 b"): a pair or range is read at the separator that leaves a
// companion on both sides.
inline constexpr std::size_t max_name_length = 40;

// A rule that a description breaks: where (the field of the central body,
// or of companion `companion` as listed in the description) and which rule.
struct SystemFault {
    std::optional<std::size_t> companion;  // nothing: the central body or the whole system
    std::string field;                     // "mass", "a", "name", "companions"
    std::string rule;                      // "must be a finite number above 0"
};

// The first rule the description breaks, checking the central body, then
// the number of companions (2 to max_companions), then each companion in
// order: an a from companion_a_floor to semi_major_axis_limit
// (parameter_bounds.hpp) that no earlier companion has, a finite mass
// above 0 and below the central body's, a name as above that no earlier
// companion has in any letter case. Nothing when it breaks none.
//   {Sun 1; Jupiter 5.2 au 1; Saturn 5.2 au 0.3} -> companion 1, "a",
//   "must differ from every other companion's a ('Jupiter' has 5.2 au)".
std::optional<SystemFault> find_system_fault(const SystemDescription& system);

// The fault as one sentence, naming the system and the companion:
//   "system 'giants': companion 'Saturn': a must differ from ...".
std::string fault_text(const SystemDescription& system, const SystemFault& fault);

}  // namespace tbres
