#pragma once

#include "strength/solkep.hpp"

namespace tbres {

// Kepler's equation solved step by step as the method writes it, with no
// helper functions and nothing reordered: the reference for solkep.
KeplerSolution plain_solkep(double e, double M);

}  // namespace tbres
