#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_settings.hpp"
#include "core/planets.hpp"
#include "frontend/columns.hpp"
#include "frontend/run_description.hpp"

namespace tbres::cli {

// Turns a run into the text of one output format: what comes before the
// rows, each row (its cells in the columns' order), and what closes the
// output. Each piece is handed to the output whole, so an output cut short
// ends after a whole row.
class RowWriter {
public:
    virtual ~RowWriter() = default;

    virtual std::string begin(const frontend::RunDescription& run, const PlanetTable& planets) = 0;
    virtual std::string row(const std::vector<frontend::Cell>& cells) = 0;
    // What a run that sums its rows up writes after the last of them, before
    // end(): its summary's fields, in the columns' order.
    virtual std::string summary(const std::vector<frontend::ColumnHead>& heads,
                                const std::vector<frontend::Cell>& cells) = 0;
    virtual std::string end() = 0;

protected:
    RowWriter() = default;
    RowWriter(const RowWriter&) = default;
    RowWriter& operator=(const RowWriter&) = default;
};

// csv: "# " lines (tool and version, the command, every parameter), a header
// row, one row per resonance (or particle), and a summary as "# name: value"
// lines after the rows. json: one object with tool, version, command,
// parameters, planets, the rows as a list named `rows` ("resonances",
// "particles") and a summary object. dat: the results file's header line and
// fixed-width records, which hold the survey's columns n, a, k0, k1, p1, k2,
// p2, e, inc, argper and drho only, and no summary.
std::unique_ptr<RowWriter> make_row_writer(Format format,
                                           const std::vector<frontend::ColumnHead>& columns,
                                           std::string_view rows = "resonances");

}  // namespace tbres::cli
