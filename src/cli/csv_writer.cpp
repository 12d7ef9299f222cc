#include "cli/csv_writer.hpp"

#include <cmath>

#include "cli/option_values.hpp"
#include "cli/result_columns.hpp"

namespace tbres::cli {

namespace {

// A text field as RFC 4180 has it: in double quotes, inner quotes doubled,
// when it holds a separator, a quote, a line end or '#' (which a reader
// told comment="#" would take as the start of a comment), or blanks at
// either end.
std::string text_field(const std::string& text) {
    const bool plain = text.find_first_of(",\"\r\n#") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::string cell_text(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return text_field(*text);
    }
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) {
        return std::to_string(*integer);
    }
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag ? "true" : "false";
    }
    return shortest_text(std::get<double>(cell));
}

// A parameter's value on its "# " line: a string bare when it fits on the
// line, anything else as JSON (a byte that is not UTF-8 as U+FFFD).
std::string parameter_text(const nlohmann::ordered_json& value) {
    if (value.is_string() && value.get_ref<const std::string&>().find_first_of("\r\n") ==
                                 std::string::npos) {
        return value.get<std::string>();
    }
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::vector<RowField> CsvWriter::fields() const {
    std::vector<RowField> fields;
    const auto add = [&fields](const std::vector<Column>& columns) {
        for (const Column& column : columns) {
            fields.push_back(RowField{column.name, column.kind});
        }
    };
    add(extra_.before);
    add(columns_);
    if (rho_) {
        for (std::string& name : rho_column_names(sigma_samples_)) {
            fields.push_back(RowField{std::move(name), CellKind::real});
        }
    }
    add(extra_.after);
    return fields;
}

std::string CsvWriter::begin(const RunDescription& run, const PlanetTable&) {
    std::string text = "# tbres " TBRES_VERSION "\n# command: " + run.command + "\n";
    for (const auto& [name, value] : run.parameters.items()) {
        text += "# " + name + ": " + parameter_text(value) + "\n";
    }
    std::string header;
    for (const RowField& field : fields()) {
        header += (header.empty() ? "" : ",") + field.name;
    }
    return text + header + "\n";
}

std::string CsvWriter::row(const ResultRow& row) {
    std::string line;
    const auto add_cells = [&line, &row](const std::vector<Column>& columns) {
        for (const Column& column : columns) {
            if (!line.empty()) {
                line += ',';
            }
            line += cell_text(column.value(row));
        }
    };
    add_cells(extra_.before);
    add_cells(columns_);
    if (rho_) {
        for (const double rho : row.strength.rho) {
            line += ',';
            line += shortest_text(rho);
        }
    }
    add_cells(extra_.after);
    line += '\n';
    return line;
}

std::string CsvWriter::end() { return {}; }

}  // namespace tbres::cli
