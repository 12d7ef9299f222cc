#include "strength/fuerza3.hpp"

namespace tbres {

StrengthResult fuerza3(const PlanetTable& planets, const ResonanceArgs& args) {
    // One plan per thread, allocated on its first call and reused after.
    static thread_local StrengthPlan plan;
    plan.prepare(planets, args);
    std::array<double, sigma_samples> rho{};
    for (int j = 1; j <= sigma_samples; ++j) {
        rho[static_cast<std::size_t>(j - 1)] = plan.rho_sample(j);
    }
    return reduce_samples(rho, plan.kepler_failures());
}

}  // namespace tbres
