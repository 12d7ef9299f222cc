#pragma once

#include <string>
#include <vector>

namespace tbres::python {

// The program tbres with these arguments (after its name), as the
// executable runs it: the dialogue without any, a batch subcommand with
// them. Returns the exit status; the program's signals and failure reports
// end the process as they end the executable. For python -m tbres, whose
// process is the program's.
int command_line(const std::vector<std::string>& args);

}  // namespace tbres::python
