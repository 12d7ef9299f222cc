#pragma once

#include <optional>
#include <string>

namespace tbres::cli {

enum class Format { csv, json, dat };
enum class ProgressMode { automatic, always, never };

// Where and how a batch run writes its rows: the format, the file (standard
// output when absent), whether an existing file may be replaced, the
// progress line, and with `resume` the rows missing from an interrupted
// run's file added to it. None of these changes a number of the output.
struct OutputSettings {
    Format format = Format::csv;
    std::optional<std::string> path;
    bool force = false;
    ProgressMode progress = ProgressMode::automatic;
    bool resume = false;
    // bodies --verify --angles: the file of the rows' angles (angles_file.hpp).
    std::optional<std::string> angles;
};

}  // namespace tbres::cli
