#include "command_line.hpp"

#include <pybind11/pybind11.h>

#include "cli/batch.hpp"
#include "console/dialogue.hpp"

namespace tbres::python {

int command_line(const std::vector<std::string>& args) {
    const pybind11::gil_scoped_release unlocked;
    if (args.empty()) {
        return run_dialogue();
    }
    std::vector<const char*> arguments;
    for (const std::string& arg : args) {
        arguments.push_back(arg.c_str());
    }
    return cli::run_batch("tbres", arguments);
}

}  // namespace tbres::python
