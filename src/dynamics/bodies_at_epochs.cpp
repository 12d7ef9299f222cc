#include "dynamics/bodies_at_epochs.hpp"

#include <algorithm>
#include <utility>

#include "core/errors.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres {

BodiesAtEpochs::BodiesAtEpochs(const PlanetTable& planets, double step_years)
    : table_(planets),
      step_years_(step_years),
      at_j2000_(fitted_solar_system(planets, j2000, step_years)) {}

bool BodiesAtEpochs::fits(const PlanetTable& planets, double step_years) const {
    const auto same = [](const Planet& one, const Planet& other) {
        return one.number == other.number && one.a == other.a && one.mass == other.mass;
    };
    return step_years == step_years_ && planets.central_mass() == table_.central_mass() &&
           std::ranges::equal(planets.all(), table_.all(), same);
}

const PlanetSystem& BodiesAtEpochs::planets_at(double epoch) {
    if (!epoch_ || *epoch_ != epoch) {
        at_epoch_.emplace(moved_solar_system(at_j2000_, epoch, step_years_));
        epoch_ = epoch;
    }
    return *at_epoch_;
}

BodyVerdicts BodiesAtEpochs::judge(ParticleIntegrator& integrator,
                                   std::span<const BodyAtEpoch> bodies,
                                   const IntegrationSettings& settings,
                                   const ParticleIntegrator::Poll& poll) {
    if (settings.step_years != step_years_) {
        throw InvalidInput("the bodies are integrated in steps of the planets' fit");
    }
    // The epochs in the order they first come, each with its bodies.
    std::vector<std::pair<double, std::vector<std::size_t>>> epochs;
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        auto same = std::find_if(epochs.begin(), epochs.end(),
                                 [&](const auto& group) { return group.first == bodies[b].epoch; });
        if (same == epochs.end()) {
            same = epochs.insert(epochs.end(), {bodies[b].epoch, {}});
        }
        same->second.push_back(b);
    }
    BodyVerdicts verdicts(bodies.size());
    for (const auto& [epoch, members] : epochs) {
        std::vector<ParticleStart> starts;
        starts.reserve(members.size());
        for (const std::size_t b : members) {
            starts.push_back(ParticleStart{bodies[b].elements, bodies[b].angles});
        }
        std::vector<ParticleOutcome> outcomes =
            integrator.integrate(planets_at(epoch), starts, settings, poll);
        for (std::size_t j = 0; j < members.size(); ++j) {
            ParticleOutcome& o = outcomes[j];
            verdicts[members[j]] = BodyOutcome{std::move(o.verdicts), o.a_mean,
                                               std::move(o.filtered), std::move(o.filtered_a)};
        }
    }
    return verdicts;
}

}  // namespace tbres
