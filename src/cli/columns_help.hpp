#pragma once

#include <string>

#include "frontend/subcommands.hpp"

namespace tbres::cli {

// The end of a subcommand's --help: the columns of its csv with their
// units, every option that adds some given, e.g.
//   "Columns of the csv (drho_2n and convergence with --convergence, rho_*
//    with --rho): n, a [au], k0, ..."
// verify's names its particle columns and the summary written after them.
std::string columns_text(const frontend::Subcommand& subcommand);

}  // namespace tbres::cli
