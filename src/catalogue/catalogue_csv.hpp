#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_body.hpp"

namespace tbres::catalogue {

// Where a table's columns, named by `titles`, hold each of name, a, e, inc
// and argper, in that order. Titles are matched without regard to letter
// case or blanks at either end; each of the five must be there once, else
// MalformedLine, e.g. (`table` "the CSV header")
//   "the CSV header has no column \"argper\""
//   "the CSV header has column \"a\" twice (columns 2 and 6)"
std::array<std::size_t, 5> required_columns(const std::vector<std::string>& titles,
                                            std::string_view table);

// Where the titles hold each of the columns an integration of the bodies
// needs, epoch, M and node, in that order, matched as required_columns()
// matches; nothing for a column that is not there. A title found twice is a
// MalformedLine, e.g. "the CSV header has column \"node\" twice (columns 6
// and 7)".
std::array<std::optional<std::size_t>, 3> optional_columns(const std::vector<std::string>& titles,
                                                           std::string_view table);

// The columns of a CSV catalogue (RFC 4180 fields: separated by commas, a
// field in double quotes may hold commas and doubled quotes), as its header
// row names them. The header must name each of `name`, `a`, `e`, `inc` and
// `argper` once, in any order and letter case ("Name,A,E,Inc,ArgPer"), and
// may name each of `epoch` (Julian date, TT), `M` (mean anomaly, degrees)
// and `node` (longitude of the ascending node, degrees) once, which a blank
// field leaves absent for its row; other columns are read past. Blanks around a
// header name, a quoted field or a value are ignored. A quoted field ends on
// its own line: a row is one line.
//   header "id,argper,inc,e,a,name,H", row "7,72.4,10.6,0.0786,2.77,\"Ceres, (1)\",3.34"
//     -> {name "Ceres, (1)", a 2.77, e 0.0786, inc 10.6, argper 72.4}
class CsvLayout {
public:
    // Whether the line reads as a header: two fields or more, of which at
    // least two are among the required names. A line that does is then
    // taken as a header, so that a missing column is reported as such.
    static bool looks_like_header(std::string_view line);

    // The layout a header line gives. Throws MalformedLine, e.g.
    //   "the CSV header has no column \"argper\""
    //   "the CSV header has column \"a\" twice (columns 2 and 6)"
    explicit CsvLayout(std::string_view header);

    // Reads one row into `body` (name, elements, domain; not the line),
    // reusing body's and scratch's storage. Throws MalformedLine naming the
    // column and the text found, e.g.
    //   "e (column 3) is not a number: \"abc\""
    //   "name (column 1) is blank"
    //   "argper (column 5) is missing: the row has 4 fields, the header 5"
    //   "the row has 6 fields, the header 5: field 6 is \"x\""
    //   "field 2 has no closing quote: \"\\\"Ceres\""
    void read_row(std::string_view line, CatalogueBody& body, std::string& scratch) const;

private:
    enum class Role { other, name, a, e, inc, argper, epoch, mean_anomaly, node };

    std::string describe_column(std::size_t index) const;

    std::vector<Role> roles_;          // one per header column
    std::vector<std::string> titles_;  // the header's names, trimmed
};

}  // namespace tbres::catalogue
