#pragma once

#include "core/kepler.hpp"

namespace tbres {

// Kepler's equation solved step by step as the method writes it, with no
// helper functions and nothing reordered: the reference for solve_kepler.
KeplerSolution plain_kepler(double e, double M);

}  // namespace tbres
