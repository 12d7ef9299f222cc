#include "frontend/system_record.hpp"

#include "core/value_text.hpp"
#include "catalogue/fnv1a.hpp"

namespace tbres::frontend {

namespace {

nlohmann::ordered_json central_json(const CentralBody& central) {
    return nlohmann::ordered_json{{"name", central.name}, {"mass", central.mass}};
}

}  // namespace

std::uint64_t content_fnv1a(const PlanetTable& planets) {
    const SystemDescription& system = planets.system();
    // One field a line, so that no name can run into the next field.
    std::string content = system.central.name + "\n" + shortest_text(system.central.mass) + "\n";
    for (const Companion& companion : system.companions) {
        content += companion.name + "\n" + shortest_text(companion.a) + "\n" +
                   shortest_text(companion.mass) + "\n";
    }
    return catalogue::fnv1a(content);
}

std::string content_hash(const PlanetTable& planets) { return catalogue::hash_text(content_fnv1a(planets)); }

nlohmann::ordered_json system_record(const PlanetTable& planets) {
    const SystemDescription& system = planets.system();
    nlohmann::ordered_json record{{"name", system.name},
                                  {"central", central_json(system.central)},
                                  {"fnv1a", content_hash(planets)}};
    if (!system.reference.empty()) {
        record["reference"] = system.reference;
    }
    if (!system.comment.empty()) {
        record["comment"] = system.comment;
    }
    return record;
}

}  // namespace tbres::frontend
