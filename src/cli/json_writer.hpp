#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/row_writer.hpp"

namespace tbres::cli {

// One JSON object, written as it goes:
//   {"tool":"tbres","version":"0.2.0","command":"...","parameters":{...},
//    "system":{"name":"solar-system","central":{"name":"Sun","mass":1},"fnv1a":"..."},
//    "planets":[{"number":1,"name":"Mercury","a":0.387099,...},...],
//    "resonances":[     (or "particles", with "summary":{...} after the list)
//   {"n":1,"a":2.8993...,...,"minima":[{"sigma":...,"rho":...}],...,"rho":[...]},
//   ...
//   ]}
// Every column of a row is a field of its object: a column of reals an
// array, extremes a list of {"sigma": degrees, "rho": value}. Reals read
// back as the same doubles; NaN and infinities are written as null, so the
// text is valid JSON whatever was computed. Until end() the object is not
// closed, so an output cut short never parses as complete.
// The planet table as the json's "planets" holds it, the columns of
// frontend::planet_columns(): [{"number":1,"name":"Mercury","a":...},...].
nlohmann::ordered_json planets_json(const PlanetTable& planets);

class JsonWriter final : public RowWriter {
public:
    // The rows are the list `rows` ("resonances", "particles").
    JsonWriter(std::vector<frontend::ColumnHead> columns, std::string_view rows)
        : columns_(std::move(columns)), rows_(rows) {}

    std::string begin(const frontend::RunDescription& run, const PlanetTable& planets) override;
    std::string row(const std::vector<frontend::Cell>& cells) override;
    // Closes the list of rows and adds "summary": {...} beside it.
    std::string summary(const std::vector<frontend::ColumnHead>& heads,
                        const std::vector<frontend::Cell>& cells) override;
    std::string end() override;

private:
    std::string close_rows();

    std::vector<frontend::ColumnHead> columns_;
    std::string rows_;
    bool first_row_ = true;
    bool rows_closed_ = false;
};

}  // namespace tbres::cli
