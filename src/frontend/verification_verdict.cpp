#include "frontend/verification_verdict.hpp"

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

std::string resonance_words(const Resonance& r) {
    return "(" + std::to_string(r.k0) + ", " + std::to_string(r.k1) + ", " + std::to_string(r.k2) +
           ")";
}

}  // namespace tbres::frontend
