#include "frontend/body_verification.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "dynamics/critical_angle.hpp"
#include "dynamics/solar_system_ephemeris.hpp"
#include "dynamics/solar_system_fit.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/particle_computation.hpp"

namespace tbres::frontend {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    }
    return text;
}

constexpr const char* where_given =
    ": bodies --verify integrates each body from its epoch, mean anomaly and node (an orbit "
    "line's columns 21-25, 27-35 and 49-57; a CSV's columns epoch, M and node)";

}  // namespace

std::string missing_for_integration(const CatalogueBody& body) {
    std::vector<std::string> missing;
    std::vector<std::string> wrong;
    const auto check = [&](const std::optional<double>& value, const char* name) {
        if (!value) {
            missing.push_back(std::string("no ") + name);
        } else if (!std::isfinite(*value)) {
            wrong.push_back(std::string("a non-finite ") + name);
        }
    };
    check(body.epoch, "epoch");
    check(body.mean_anomaly, "mean anomaly");
    check(body.node, "node");
    if (!missing.empty() || !wrong.empty()) {
        missing.insert(missing.end(), wrong.begin(), wrong.end());
        return body.name + " has " + joined(missing) + where_given;
    }
    if (!(*body.epoch >= ephemeris_first_date && *body.epoch <= ephemeris_last_date)) {
        return body.name + " has the epoch JD " + std::to_string(*body.epoch) +
               ", outside the planets' ephemeris: JD 2086295 to 2816795 (TT), the years 1000 to "
               "3000";
    }
    return "";
}

BodyToIntegrate body_to_integrate(const CatalogueBody& body) {
    const OrbitalElements elements{body.a,
                                   body.e,
                                   body.inc * degree,
                                   wrap_angle(*body.node * degree),
                                   wrap_angle(body.argper * degree),
                                   wrap_angle(*body.mean_anomaly * degree)};
    return BodyToIntegrate{*body.epoch, elements, {}};
}

BodyVerification::BodyVerification(const PlanetTable& planets, const BodyIntegration& run,
                                   unsigned threads)
    : table_(planets),
      run_(run),
      integrator_(threads),
      batch_size_(particles_per_part(integrator_.thread_count())) {}

const PlanetSystem& BodyVerification::planets_at(double epoch) {
    if (!at_j2000_) {
        at_j2000_.emplace(fitted_solar_system(table_, j2000, run_.step));
    }
    if (!epoch_ || *epoch_ != epoch) {
        system_.emplace(moved_solar_system(*at_j2000_, epoch, run_.step));
        epoch_ = epoch;
    }
    return *system_;
}

void BodyVerification::judge(std::span<BodyToIntegrate> bodies) {
    // The epochs in the order they first come, each with its bodies.
    std::vector<std::pair<double, std::vector<BodyToIntegrate*>>> epochs;
    for (BodyToIntegrate& body : bodies) {
        auto same = std::find_if(epochs.begin(), epochs.end(),
                                 [&](const auto& group) { return group.first == body.epoch; });
        if (same == epochs.end()) {
            same = epochs.insert(epochs.end(), {body.epoch, {}});
        }
        same->second.push_back(&body);
    }
    for (const auto& [epoch, group] : epochs) {
        judge_epoch(epoch, group);
    }
}

void BodyVerification::judge_epoch(double epoch, std::span<BodyToIntegrate* const> bodies) {
    std::vector<ParticleStart> starts;
    starts.reserve(bodies.size());
    for (const BodyToIntegrate* body : bodies) {
        ParticleStart start{body->elements, {}};
        for (const ResultRow& row : body->rows) {
            start.angles.push_back(resonance_angle(row.input.resonance));
        }
        starts.push_back(std::move(start));
    }
    IntegrationSettings settings;
    settings.years = run_.years;
    settings.step_years = run_.step;
    const std::vector<ParticleOutcome> outcomes =
        integrator_.integrate(planets_at(epoch), starts, settings);
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        for (std::size_t j = 0; j < bodies[b]->rows.size(); ++j) {
            bodies[b]->rows[j].body_verdict = outcomes[b].verdicts[j];
        }
    }
}

}  // namespace tbres::frontend
