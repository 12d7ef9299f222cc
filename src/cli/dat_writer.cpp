#include "cli/dat_writer.hpp"

#include <stdexcept>
#include <string_view>

#include "textio/results_lines.hpp"

namespace tbres::cli {

namespace {

// The columns a record is made of, in the order of DatWriter::at_.
constexpr std::array<std::string_view, 11> record_columns = {
    "n", "a", "k0", "k1", "p1", "k2", "p2", "e", "inc", "argper", "drho"};

// Collects the lines the renderer hands over.
class TextSink final : public LineSink {
public:
    void begin_line(std::string_view) override {}
    void write_line(std::string_view line) override { text.append(line); }

    std::string text;
};

}  // namespace

DatWriter::DatWriter(const std::vector<frontend::ColumnHead>& columns) {
    for (std::size_t r = 0; r < record_columns.size(); ++r) {
        std::size_t j = 0;
        while (j < columns.size() && columns[j].name != record_columns[r]) {
            ++j;
        }
        if (j == columns.size()) {
            throw std::logic_error("the dat format needs the column " +
                                   std::string(record_columns[r]));
        }
        at_[r] = j;
    }
}

std::string DatWriter::begin(const frontend::RunDescription&, const PlanetTable&) {
    TextSink sink;
    render_results_header(sink);
    return sink.text;
}

std::string DatWriter::row(const std::vector<frontend::Cell>& cells) {
    const auto whole = [&](std::size_t r) {
        return static_cast<std::int32_t>(std::get<std::int64_t>(cells[at_[r]]));
    };
    const auto real = [&](std::size_t r) { return std::get<double>(cells[at_[r]]); };
    const Resonance resonance{whole(4), whole(6), whole(2), whole(3), whole(5), real(1)};
    TextSink sink;
    render_results_record(sink, whole(0), resonance, real(1), Orbit{real(7), real(8), real(9)},
                          real(10));
    return sink.text;
}

std::string DatWriter::end() { return {}; }

std::string DatWriter::summary(const std::vector<frontend::ColumnHead>&,
                               const std::vector<frontend::Cell>&) {
    throw std::logic_error("the dialogue's results file has no summary");
}

}  // namespace tbres::cli
