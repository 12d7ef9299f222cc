#include "frontend/verification_verdict.hpp"

#include "frontend/resonance_label.hpp"

namespace tbres::frontend {

VerificationVerdict judge_verification(const VerificationPlan& plan,
                                       std::span<const VerificationRow> rows) {
    VerificationVerdict verdict{};
    verdict.summary = summarise(rows);
    verdict.run_floor = plan.run_floor;
    verdict.years = plan.settings.run.years;
    const TrustFacts facts = trust_facts(plan, verdict.summary, rows);
    verdict.edge = facts.edge;
    verdict.trust = judge_trust(facts);
    verdict.widened = plan.widened;
    verdict.advice = trust_advice(verdict.trust, facts);
    return verdict;
}

std::string trust_warning(std::string_view who, std::string_view what,
                          const VerificationVerdict& verdict) {
    return std::string(who) + ": warning: " + std::string(what) + ": trust " +
           std::string(trust_name(verdict.trust)) + ": " + verdict.advice;
}

std::string resonance_words(const PlanetTable& planets, const Resonance& r) {
    if (is_two_body(r)) {
        return resonance_label(planets, r);
    }
    std::string text(1, '(');
    for (const std::int32_t k : {r.k0, r.k1, r.k2}) {
        text.append(text.size() > 1 ? ", " : "").append(std::to_string(k));
    }
    return text.append(")");
}

}  // namespace tbres::frontend
