#include "cli/json_writer.hpp"

#include "frontend/result_columns.hpp"
#include "frontend/system_record.hpp"

namespace tbres::cli {

namespace {

using Json = nlohmann::ordered_json;
using frontend::Cell;

// Extremes of rho(sigma) as [{"sigma": degrees, "rho": value}, ...].
Json extrema_json(std::span<const Extremum> extrema) {
    Json list = Json::array();
    for (const Extremum& e : extrema) {
        list.push_back(Json{{"sigma", e.sigma}, {"rho", e.rho}});
    }
    return list;
}

Json cell_json(const Cell& cell) {
    return std::visit(
        [](auto value) -> Json {
            using T = decltype(value);
            if constexpr (std::is_same_v<T, std::string_view>) {
                return Json(std::string(value));
            } else if constexpr (std::is_same_v<T, std::span<const double>>) {
                return Json(std::vector<double>(value.begin(), value.end()));
            } else if constexpr (std::is_same_v<T, std::span<const Extremum>>) {
                return extrema_json(value);
            } else {
                return Json(value);
            }
        },
        cell);
}

// The object of one row of a table.
Json object_of(const std::vector<frontend::ColumnHead>& heads, const std::vector<Cell>& cells) {
    Json object = Json::object();
    for (std::size_t j = 0; j < heads.size(); ++j) {
        object[heads[j].name] = cell_json(cells[j]);
    }
    return object;
}

// Names and paths come from files and command lines and need not be valid
// UTF-8; a byte that is not is written as U+FFFD rather than failing.
std::string json_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Json planets_json(const PlanetTable& planets) {
    const auto& columns = frontend::planet_columns();
    const auto heads = frontend::heads_of(columns);
    Json list = Json::array();
    for (const Planet& planet : planets.all()) {
        list.push_back(object_of(heads, frontend::cells_of(columns, planet)));
    }
    return list;
}

std::string JsonWriter::begin(const frontend::RunDescription& run, const PlanetTable& planets) {
    const Json head{{"tool", "tbres"},
                    {"version", TBRES_VERSION},
                    {"command", run.command},
                    {"parameters", run.parameters},
                    {"system", frontend::system_record(planets)},
                    {"planets", planets_json(planets)}};
    // The object stays open for the resonances that follow.
    std::string text = json_text(head);
    text.pop_back();
    return text + ",\"" + rows_ + "\":[\n";
}

std::string JsonWriter::row(const std::vector<Cell>& cells) {
    const std::string separator = first_row_ ? "" : ",\n";
    first_row_ = false;
    return separator + json_text(object_of(columns_, cells));
}

std::string JsonWriter::close_rows() {
    if (rows_closed_) {
        return {};
    }
    rows_closed_ = true;
    return first_row_ ? "]" : "\n]";
}

std::string JsonWriter::summary(const std::vector<frontend::ColumnHead>& heads,
                                const std::vector<Cell>& cells) {
    return close_rows() + ",\"summary\":" + json_text(object_of(heads, cells));
}

std::string JsonWriter::end() { return close_rows() + "}\n"; }

}  // namespace tbres::cli
