#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "cli/row_writer.hpp"

namespace tbres::cli {

// Exactly the lines of the dialogue's results file: the 88-character header
// line and one fixed-width record per resonance (n, a, k0, k1, P1, k2, P2,
// p, q, e, i, w, Delta rho with four significant digits), nothing else, so
// that readers of that file read this one. The columns must hold the
// survey's n, a, k0, k1, p1, k2, p2, e, inc, argper and drho (else
// std::logic_error).
class DatWriter final : public RowWriter {
public:
    explicit DatWriter(const std::vector<frontend::ColumnHead>& columns);

    std::string begin(const frontend::RunDescription& run, const PlanetTable& planets) override;
    std::string row(const std::vector<frontend::Cell>& cells) override;
    // The file has no place for one: std::logic_error.
    std::string summary(const std::vector<frontend::ColumnHead>& heads,
                        const std::vector<frontend::Cell>& cells) override;
    std::string end() override;

private:
    // Where each column of the record is among the cells.
    std::array<std::size_t, 11> at_{};
};

}  // namespace tbres::cli
