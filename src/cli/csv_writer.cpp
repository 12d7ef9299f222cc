#include "cli/csv_writer.hpp"

#include "cli/csv_row_shape.hpp"
#include "cli/json_writer.hpp"
#include "core/value_text.hpp"
#include "frontend/system_record.hpp"

namespace tbres::cli {

namespace {

using frontend::Cell;
using frontend::CellKind;

// The cell's text, and for a run of reals each value's, separated by commas.
std::string cell_text(const Cell& cell) {
    if (const auto* text = std::get_if<std::string_view>(&cell)) {
        return csv_text_field(*text);
    }
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) {
        return std::to_string(*integer);
    }
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag ? "true" : "false";
    }
    if (const auto* reals = std::get_if<std::span<const double>>(&cell)) {
        std::string text;
        for (const double value : *reals) {
            if (!text.empty()) {
                text += ',';
            }
            text += shortest_text(value);
        }
        return text;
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
    for (const frontend::ColumnHead& column : columns_) {
        if (column.kind == CellKind::reals) {
            for (const std::string& part : column.parts) {
                fields.push_back(RowField{part, CellKind::real});
            }
        } else if (column.kind != CellKind::extremes) {
            fields.push_back(RowField{column.name, column.kind});
        }
    }
    return fields;
}

std::string CsvWriter::begin(const frontend::RunDescription& run, const PlanetTable& planets) {
    std::string text = "# tbres " TBRES_VERSION "\n# command: " + run.command + "\n";
    for (const auto& [name, value] : run.parameters.items()) {
        text += "# " + name + ": " + parameter_text(value) + "\n";
    }
    const nlohmann::ordered_json system = frontend::system_record(planets);
    text += "# system: " + parameter_text(system["name"]) + "\n";
    text += "# central_body: " + parameter_text(system["central"]) + "\n";
    text += "# companions: " + parameter_text(planets_json(planets)) + "\n";
    text += "# system_fnv1a: " + parameter_text(system["fnv1a"]) + "\n";
    for (const char* note : {"reference", "comment"}) {
        if (system.contains(note)) {
            text += "# system_" + std::string(note) + ": " + parameter_text(system[note]) + "\n";
        }
    }
    std::string header;
    for (const RowField& field : fields()) {
        header += (header.empty() ? "" : ",") + field.name;
    }
    return text + header + "\n";
}

std::string CsvWriter::row(const std::vector<Cell>& cells) {
    std::string line;
    bool first = true;
    for (std::size_t j = 0; j < columns_.size(); ++j) {
        if (columns_[j].kind == CellKind::extremes) {
            continue;
        }
        if (!first) {
            line += ',';
        }
        line += cell_text(cells[j]);
        first = false;
    }
    return line + '\n';
}

std::string CsvWriter::summary(const std::vector<frontend::ColumnHead>& heads,
                               const std::vector<Cell>& cells) {
    std::string text;
    for (std::size_t j = 0; j < heads.size(); ++j) {
        text += "# " + heads[j].name + ": " + cell_text(cells[j]) + "\n";
    }
    return text;
}

std::string CsvWriter::end() { return {}; }

}  // namespace tbres::cli
