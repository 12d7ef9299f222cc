#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dynamics/verdict_trust.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/verification_plan.hpp"

namespace tbres::frontend {

// What a verification's rows say together and how far that can be taken:
// the summary of the rows (summarise()), the run's floor and length, the
// librating particles at the grid's first or last a, the trust of the
// verdict (judge_trust()) and, for anything but measured, one line saying
// what to change (trust_advice()).
struct VerificationVerdict {
    VerificationSummary summary;
    double run_floor;     // au
    double years;         // the run's
    std::int64_t edge;
    Trust trust;
    bool widened;         // the span was doubled once for librators at the edge
    std::string advice;   // "" when measured
};

// The verdict on all the rows of the plan's grid, in any order.
VerificationVerdict judge_verification(const VerificationPlan& plan,
                                       std::span<const VerificationRow> rows);

// The warning a front end prints for a verdict that is not measured:
//   "tbres verify: warning: (1, -3, 2): trust short: the run of ... "
// `who` names the program and subcommand, `what` the resonance.
std::string trust_warning(std::string_view who, std::string_view what,
                          const VerificationVerdict& verdict);

// "(2, 1, -3)" of a three-body resonance, its label ("3:2 Jupiter") of a
// two-body one, for warnings.
std::string resonance_words(const PlanetTable& planets, const Resonance& resonance);

}  // namespace tbres::frontend
