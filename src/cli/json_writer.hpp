#pragma once

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/row_writer.hpp"

namespace tbres::cli {

// One JSON object, written as it goes:
//   {"tool":"tbres","version":"0.2.0","command":"...","parameters":{...},
//    "system":{"name":"solar-system","central":{"name":"Sun","mass":1},"fnv1a":"..."},
//    "planets":[{"number":1,"name":"Mercury","a":0.387099,...},...],
//    "resonances":[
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
    explicit JsonWriter(std::vector<frontend::ColumnHead> columns)
        : columns_(std::move(columns)) {}

    std::string begin(const frontend::RunDescription& run, const PlanetTable& planets) override;
    std::string row(const std::vector<frontend::Cell>& cells) override;
    std::string end() override;

private:
    std::vector<frontend::ColumnHead> columns_;
    bool first_row_ = true;
};

}  // namespace tbres::cli
