#include "systems/added_companion.hpp"

#include "core/errors.hpp"
#include "systems/mass_units.hpp"

namespace tbres {

SystemDescription add_companion(const SystemDescription& system, const std::string& name, double a,
                                double mass) {
    SystemDescription bigger = system;
    bigger.companions.push_back(Companion{name, a, mass * jupiters_per_sun});
    if (const auto fault = find_system_fault(bigger)) {
        // A rule between two companions is reported at the later one, so a
        // fault elsewhere is the system's own, or its number of companions.
        if (!fault->companion || *fault->companion + 1 != bigger.companions.size()) {
            throw InvalidInput(fault_text(bigger, *fault));
        }
        const std::string field = fault->field == "mass" ? "mass (solar masses)" : fault->field;
        throw InvalidInput("the companion added, '" + name + "': " + field + " " + fault->rule);
    }
    return bigger;
}

}  // namespace tbres
