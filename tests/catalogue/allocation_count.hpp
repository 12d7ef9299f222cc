#pragma once

#include <cstddef>

namespace tbres::testing {

// How many times the program has called operator new so far. Linking
// allocation_count.cpp replaces the global operator new and delete of the
// whole program, so a test program that links it holds no other tests.
std::size_t allocation_count();

}  // namespace tbres::testing
