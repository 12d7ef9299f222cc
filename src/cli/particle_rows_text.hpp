#pragma once

#include <string_view>
#include <vector>

#include "dynamics/verification_grid.hpp"

namespace tbres::cli {

// The particles' rows that verify wrote as csv, read back (lines of the
// columns of frontend::particle_columns(), each with its line feed): every
// real is in the shortest form that reads back as the same double, so each
// row is the one written, bit for bit, and a continued run sums them up
// with the rows it computes. The text must hold rows of that shape (a
// continued file's rows are checked before they are read): anything else
// is a std::logic_error.
std::vector<VerificationRow> particle_rows_of(std::string_view text);

}  // namespace tbres::cli
