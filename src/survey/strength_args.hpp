#pragma once

#include <cstdint>

#include "strength/resonance_args.hpp"
#include "survey/answers.hpp"
#include "survey/resonance_search.hpp"

namespace tbres {

// The arguments of the strength of kept resonance m: its location, planets
// and coefficients, and the particle's answers with the angles turned from
// degrees into radians by atan(1) * 8 * 0.5 / 180.
ResonanceArgs strength_args(std::int32_t m, const KeptResonance& resonance, const Answers& answers);

}  // namespace tbres
