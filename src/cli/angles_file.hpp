#pragma once

#include <memory>
#include <string>

#include <zlib.h>

#include "cli/output_file.hpp"
#include "frontend/result_row.hpp"

namespace tbres::cli {

// bodies --verify --angles FILE: every judged row's critical angle over the
// body's run, as the verdict saw it (frontend::AngleSeries), one line a bin:
//   body,k0,k1,k2,t,sigma,a
//   (1) Ceres,1,-3,2,9.975,183.27...,2.7671...
// t in years from the body's epoch, sigma in degrees, a in au, every real
// in the shortest text that reads back as the same double; rows in the
// output's order. Compressed with gzip (no name, time 0, so the same rows
// give the same bytes) when the path ends in ".gz".
class AnglesFile {
public:
    // The file at `path`, refused when it exists unless `replace`.
    AnglesFile(const std::string& path, bool replace);
    AnglesFile(const AnglesFile&) = delete;
    AnglesFile& operator=(const AnglesFile&) = delete;
    ~AnglesFile();

    // The lines of a row that holds its series.
    void add(const frontend::ResultRow& row);

    // Flushes the compression and closes the file, reporting a failure.
    void close();

private:
    void put(const std::string& text, int flush);

    OutputFile file_;
    bool gzip_;
    std::unique_ptr<z_stream> stream_;
};

}  // namespace tbres::cli
