#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_body.hpp"
#include "catalogue/catalogue_csv.hpp"
#include "catalogue/line_source.hpp"

namespace tbres::catalogue {

enum class CatalogueFormat {
    orbit_lines,  // the one-line orbit format (see orbit_line_format.hpp)
    csv,          // a header row and one body a row (see catalogue_csv.hpp)
};

// "one-line orbits" or "CSV".
std::string_view describe(CatalogueFormat format);

// The bodies of an orbit catalogue, read one at a time from a stream in
// constant memory: one line buffer, one scratch string and the body the
// caller passes in are reused for every line.
//
// The format comes from the content. Blank lines, and lines that start with
// '#' before the first line that counts, are passed over. Then:
//   - a line that reads as a CSV header (catalogue_csv.hpp) starts a CSV
//     catalogue, one body a row after it;
//   - an orbit line starts a catalogue of orbit lines with no preamble;
//   - any other line starts a preamble of free text that ends at a line of
//     ten or more dashes, after which every line is an orbit line.
// Blank lines are allowed anywhere, "\r\n" line ends too, and a UTF-8 byte
// order mark at the start of the file is ignored.
//
// Errors are CatalogueError, "FILE:LINE: what is wrong", e.g.
//   "cat.csv:4: inc (column 4) is not a number: \"x\""
//   "cat.dat:12: line too short for the orbit fields: 80 characters, they end at column 103"
//   "cat.txt:1: unknown format: neither a CSV header naming name,a,e,inc,argper nor an
//    orbit line, and no line of dashes ends a preamble"
//   "cat.txt:1: no CSV header or orbit line before the end of the file"
//   "cat.txt:9: line longer than 1048576 characters"
//   "cat.txt:3: read error" (at the first line not wholly read when the stream failed)
// After an error the reader gives no more bodies.
class CatalogueReader {
public:
    // Reads as far as the format is known (the header, the end of the
    // preamble, or the first orbit line). `file_name` is for messages; the
    // stream must outlive the reader.
    CatalogueReader(std::istream& in, std::string file_name);

    CatalogueFormat format() const noexcept { return format_; }

    // Reads the next body into `body`, reusing its storage; false at the
    // end of the catalogue. A body outside the method's domain is not an
    // error: its `domain` says where it stands.
    bool next(CatalogueBody& body);

private:
    bool read_line(std::string_view& line);
    void detect_format();
    void scan_preamble(std::string_view first);
    void read_body(std::string_view line, std::uint64_t number, CatalogueBody& body);

    LineSource lines_;
    std::string file_name_;
    CatalogueFormat format_ = CatalogueFormat::orbit_lines;
    std::optional<CsvLayout> layout_;
    std::string scratch_;
    // The first orbit line of a catalogue without a preamble, read while the
    // format was found and not yet handed out.
    std::optional<std::string_view> pending_;
    std::uint64_t pending_number_ = 0;
};

// What a whole pass over a catalogue found.
struct CatalogueSummary {
    CatalogueFormat format = CatalogueFormat::orbit_lines;
    std::uint64_t bodies = 0;   // every body read, inside the domain or not
    std::uint64_t outside = 0;  // those outside the domain
};

// Reads a whole catalogue, as a check before any computation, and calls
// `on_outside` (when given) for every body outside the method's domain, in
// file order. Throws CatalogueError at the first line that cannot be read.
CatalogueSummary check_catalogue(
    std::istream& in, std::string file_name,
    const std::function<void(const CatalogueBody&)>& on_outside = nullptr);

}  // namespace tbres::catalogue
