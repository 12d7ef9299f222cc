#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cli/result_row.hpp"

namespace tbres::cli {

using Cell = std::variant<std::int64_t, double, bool, std::string>;

// What a column holds, in the order of Cell's alternatives.
enum class CellKind { integer, real, flag, text };

// One column of the csv and json outputs: its name, what it holds and its
// value in a row.
struct Column {
    std::string name;
    CellKind kind;
    std::function<Cell(const ResultRow&)> value;
};

// The columns of every row, in order:
//   n,a,k0,k1,p1,k2,p2,p,q,e,inc,argper,drho,rho_mean,sigma_min,sigma_max,
//   minima_count,moid1,moid2,reliable
// and with --convergence drho_2n,convergence. a is the semi-major axis the
// strength was evaluated at (au); e, inc and argper are the orbit as given
// (degrees); sigma_min and sigma_max the sigma (degrees) of the global
// minimum and maximum of rho(sigma), refined between the samples (NaN when no
// sample is finite); minima_count the number of local minima; moid1 and
// moid2 the minimum distances (au) between the orbit and the planets'
// orbits; reliable whether the grid resolves them; drho_2n drho with twice
// the samples and convergence |drho_2n - drho| / |drho_2n|.
std::vector<Column> result_columns(bool convergence);

// Columns a subcommand puts before and after the columns above (and the rho
// columns): the body of `tbres bodies`, the grid point of `tbres map`.
struct ExtraColumns {
    std::vector<Column> before;
    std::vector<Column> after;
};

// "rho_0", "rho_10", ..., "rho_350": the names of the csv's rho columns for
// `sigma_samples` samples (rho_0, rho_2.5, ... for 144).
std::vector<std::string> rho_column_names(std::int32_t sigma_samples);

}  // namespace tbres::cli
