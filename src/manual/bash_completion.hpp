#pragma once

#include <string>

namespace tbres::manual {

// The bash completion of tbres and tbres-mpi, a script that defines the
// function _tbres and registers it with `complete`: after the program's
// name it offers the subcommands, --help and --version; after a subcommand,
// its options from the command line's table (and --help); after an option
// whose value names a file (--output FILE, --system NAME|FILE), the files,
// with the built-in systems' names for --system; after an option taking
// any other value, nothing; in the place of a positional parameter (bodies'
// catalogue FILE), the files. A value may follow its option after a space
// or '='.
std::string bash_completion();

}  // namespace tbres::manual
