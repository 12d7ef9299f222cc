#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tbres::e2e {

// A csv output of the tool read back: its "# " lines, header and rows, each
// row both as its line and as its fields (RFC 4180 quoting undone).
struct CsvText {
    std::vector<std::string> comments;  // without the leading "# "
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines;     // the rows' lines, without their line ends

    // The index of the named column; throws when there is none.
    std::size_t column(const std::string& name) const;
    // The cell of row `row` in the named column, as a double (exact) or text.
    double real(std::size_t row, const std::string& name) const;
    const std::string& text(std::size_t row, const std::string& name) const;
    // The value of the "# name: value" line, "" when there is none.
    std::string comment(const std::string& name) const;
};

// Splits the text; throws std::runtime_error for a row whose field count
// differs from the header's or a last line without its line end.
CsvText parse_csv(const std::string& text);

// The fields of one csv line, quotes undone.
std::vector<std::string> csv_fields(const std::string& line);

// The double a decimal text reads back as, locale-free ("nan" and "inf"
// included); throws for anything else.
double read_double(const std::string& text);

// The shortest text that reads back as the same double, as the tool writes it.
std::string shortest(double value);

// A csv catalogue of `count` made-up bodies spread over 2.80 to 2.99 au (so
// that most windows hold a few resonances), e and inc varied.
std::string spread_catalogue(int count);

}  // namespace tbres::e2e
