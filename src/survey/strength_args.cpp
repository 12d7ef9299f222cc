/*
 * Packs a kept resonance and the particle's answers into the arguments of the strength
 * calculation, with the angles in radians.
 */
#include "survey/strength_args.hpp"

#include <cmath>

namespace tbres {

namespace {

// atan(1) is a quarter of pi, so this is pi / 180: 90 degrees become about 1.5708.
const double degree = std::atan(1.0) * 8.0 * 0.5 / 180.0;

}  // namespace

ResonanceArgs strength_args(std::int32_t m, const KeptResonance& resonance, const Answers& answers) {
    // The list is positional, with argper before inclination; swapping the two would still
    // compile.
    return ResonanceArgs{m,
                         resonance.semi,
                         resonance.nnpla1,
                         resonance.nnpla2,
                         static_cast<double>(resonance.nkast),
                         static_cast<double>(resonance.nkpla1),
                         static_cast<double>(resonance.nkpla2),
                         answers.argper * degree,
                         answers.inclination * degree,
                         answers.e};
}

}  // namespace tbres
