#pragma once

#include <utility>
#include <vector>

#include "cli/csv_row_shape.hpp"
#include "cli/row_writer.hpp"

namespace tbres::cli {

// Comma-separated values that pandas reads with comment="#": "# " lines
// first, then the header row and one row per resonance, a column of reals
// as one column per value, the extremes left out. Every real is in the
// shortest form that reads back as the same double, locale-free; NaN and
// infinities are "nan", "inf" and "-inf". Text (a body's name) is quoted as
// RFC 4180 has it when it holds a comma, a quote, a line end or '#'. The
// last "# " lines name the planetary system and its content, with its hash
// (frontend/system_record.hpp), so that the rows say which system made them,
// and a description file's reference and comment when it gives them
// ("# system_reference: ...", "# system_comment: ...").
//   # tbres 0.2.0
//   # command: tbres strength --pair 5,6 --k 1,-2,-1 --e 0.3 --inc 35 --argper 127
//   # pair: [5,6]
//   ...
//   # system: solar-system
//   # central_body: {"name":"Sun","mass":1.0}
//   # companions: [{"number":1,"name":"Mercury","a":0.387099,...},...]
//   # system_fnv1a: c3ef90c554480ac8
//   n,a,k0,k1,p1,k2,p2,p,q,e,inc,argper,drho,rho_mean,sigma_min,sigma_max
//   1,2.8993...,1,-2,5,-1,6,4,2,0.3,35,127,0.0013389666695620582,...,190,340
// A run with a summary (verify) ends with it as "# name: value" lines
// after the rows, written once every row is there.
class CsvWriter final : public RowWriter {
public:
    explicit CsvWriter(std::vector<frontend::ColumnHead> columns) : columns_(std::move(columns)) {}

    // The fields of every row, in order.
    std::vector<RowField> fields() const;

    std::string begin(const frontend::RunDescription& run, const PlanetTable& planets) override;
    std::string row(const std::vector<frontend::Cell>& cells) override;
    // "# name: value" lines, which pandas passes over with comment="#".
    std::string summary(const std::vector<frontend::ColumnHead>& heads,
                        const std::vector<frontend::Cell>& cells) override;
    std::string end() override;

private:
    std::vector<frontend::ColumnHead> columns_;
};

}  // namespace tbres::cli
