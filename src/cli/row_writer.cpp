#include "cli/row_writer.hpp"

#include "cli/csv_writer.hpp"
#include "cli/dat_writer.hpp"
#include "cli/json_writer.hpp"

namespace tbres::cli {

std::unique_ptr<RowWriter> make_row_writer(Format format,
                                           const std::vector<frontend::ColumnHead>& columns,
                                           std::string_view rows) {
    switch (format) {
        case Format::json: return std::make_unique<JsonWriter>(columns, rows);
        case Format::dat: return std::make_unique<DatWriter>(columns);
        default: return std::make_unique<CsvWriter>(columns);
    }
}

}  // namespace tbres::cli
