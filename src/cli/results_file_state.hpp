#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_row_shape.hpp"

namespace tbres::cli {

// What an interrupted run left in its csv file: the header it wrote (its
// "# " lines and the header row) and the whole rows after it. Rows are
// written whole, one write each, so anything after the last line feed is a
// row cut off by the end of the run, which a continued run drops. "# "
// lines after the rows are a summary (verify's), which a continued run
// writes again after its rows; no row may follow them.
struct ResultsFileState {
    std::int64_t header_length = 0;  // bytes of the header
    std::size_t header_lines = 0;    // its lines
    std::size_t rows = 0;            // whole rows after it
    std::int64_t rows_end = 0;       // the byte after the last whole row
    std::int64_t size = 0;           // bytes of the file, a cut-off row included
};

// The state of the file at `path`, which a run whose csv header is `header`
// and whose rows have `fields` is to continue, or nothing when there is no
// file there or an empty one (the run then writes it from the start).
// Throws UsageError, "WHO: --resume: ...", with what stands in the way, the
// file left as it was:
//   "'out.csv' is not a csv file of tbres: its first line is not '# tbres VERSION'"
//   "'out.csv' was written by tbres 0.1.0; this is tbres 0.2.0"
//   "'out.csv' holds the rows of tbres survey, not of tbres map"
//   "'out.csv' was made with window 0.01; this run has 0.005"
//   "'out.csv' was made with the planetary system 'jupiter' (content fnv1a 4c63...); this
//    run has 'solar-system' (content fnv1a c3ef...) (the system of --system and ...)"
//   "'out.csv' has a torn header: it ends in its '# ' lines; remove it to start again"
//   "'out.csv' has CR LF line ends where tbres writes LF alone (...): convert them back ..."
//   "'out.csv' line 31 is not a row this run writes (it has 19 fields where this
//    run writes 20): ..."
// `who` starts the message ("tbres survey").
std::optional<ResultsFileState> inspect_results_file(const std::string& path,
                                                     std::string_view header,
                                                     const std::vector<RowField>& fields,
                                                     std::string_view who);

// The byte after the first `rows` whole rows of the file (rows <= state.rows).
std::int64_t end_of_rows(const std::string& path, const ResultsFileState& state,
                         std::size_t rows);

// The text of the whole rows from row `first` (counted from 0) up to the
// first `end` rows (first <= end <= state.rows), line feeds included.
std::string rows_text(const std::string& path, const ResultsFileState& state, std::size_t first,
                      std::size_t end);

}  // namespace tbres::cli
