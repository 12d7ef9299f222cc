#pragma once

#include <utility>

#include "cli/result_columns.hpp"
#include "cli/row_writer.hpp"

namespace tbres::cli {

// One JSON object, written as it goes:
//   {"tool":"tbres","version":"0.2.0","command":"...","parameters":{...},
//    "planets":[{"number":1,"name":"Mercury","a":0.387099,...},...],
//    "resonances":[
//   {"n":1,"a":2.8993...,...,"rho":[...]},
//   ...
//   ]}
// Reals read back as the same doubles; NaN and infinities are written as
// null, so the text is valid JSON whatever was computed. Until end() the
// object is not closed, so an output cut short never parses as complete.
class JsonWriter final : public RowWriter {
public:
    JsonWriter(const OutputSettings& settings, ExtraColumns extra)
        : rho_(settings.rho),
          columns_(result_columns(settings.convergence)),
          extra_(std::move(extra)) {}

    std::string begin(const RunDescription& run, const PlanetTable& planets) override;
    std::string row(const ResultRow& row) override;
    std::string end() override;

private:
    bool rho_;
    std::vector<Column> columns_;
    ExtraColumns extra_;
    bool first_row_ = true;
};

}  // namespace tbres::cli
