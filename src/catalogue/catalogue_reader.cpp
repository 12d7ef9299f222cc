#include "catalogue/catalogue_reader.hpp"

#include <algorithm>
#include <utility>

#include "catalogue/catalogue_error.hpp"
#include "catalogue/element_number.hpp"
#include "catalogue/orbit_line_format.hpp"

namespace tbres::catalogue {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(std::string_view line) { return trim_blanks(line).empty(); }

bool is_orbit_line(std::string_view line) {
    CatalogueBody body;
    try {
        read_orbit_line(line, body);
    } catch (const MalformedLine&) {
        return false;
    }
    return true;
}

}  // namespace

std::string_view describe(CatalogueFormat format) {
    return format == CatalogueFormat::csv ? "CSV" : "one-line orbits";
}

CatalogueReader::CatalogueReader(std::istream& in, std::string file_name)
    : lines_(in), file_name_(std::move(file_name)) {
    detect_format();
}

bool CatalogueReader::read_line(std::string_view& line) {
    switch (lines_.next(line)) {
    case LineSource::Result::line:
        return true;
    case LineSource::Result::end:
        return false;
    case LineSource::Result::too_long:
        throw CatalogueError(file_name_, lines_.line_number(),
                             "line longer than " + std::to_string(LineSource::max_line_length) +
                                 " characters");
    case LineSource::Result::read_error:
        break;
    }
    throw CatalogueError(file_name_, lines_.line_number(), "read error");
}

void CatalogueReader::detect_format() {
    std::string_view line;
    for (;;) {
        if (!read_line(line)) {
            // At the last line of the file, or line 1 of an empty one.
            throw CatalogueError(file_name_, std::max<std::uint64_t>(lines_.line_number(), 1),
                                 "no CSV header or orbit line before the end of the file");
        }
        if (lines_.line_number() == 1 && line.substr(0, byte_order_mark.size()) == byte_order_mark) {
            line.remove_prefix(byte_order_mark.size());
        }
        if (!is_blank(line) && line.front() != '#') {
            break;
        }
    }
    if (CsvLayout::looks_like_header(line)) {
        format_ = CatalogueFormat::csv;
        try {
            layout_.emplace(line);
        } catch (const MalformedLine& problem) {
            throw CatalogueError(file_name_, lines_.line_number(), problem.what());
        }
        return;
    }
    format_ = CatalogueFormat::orbit_lines;
    if (is_orbit_line(line)) {
        pending_ = line;
        pending_number_ = lines_.line_number();
        return;
    }
    scan_preamble(line);
}

// Reads up to the line of dashes that ends the preamble starting at `first`.
// Without one, the file has no known format; if its first line was meant as
// an orbit line, what is wrong with it says more than that.
void CatalogueReader::scan_preamble(std::string_view first) {
    const std::string first_line(first);
    const std::uint64_t first_number = lines_.line_number();
    std::string_view line = first;
    while (!is_dash_line(line)) {
        if (!read_line(line)) {
            if (starts_like_orbit_line(first_line)) {
                CatalogueBody body;
                read_body(first_line, first_number, body);
            }
            throw CatalogueError(file_name_, first_number,
                                 "unknown format: neither a CSV header naming "
                                 "name,a,e,inc,argper nor an orbit line, and no line of "
                                 "dashes ends a preamble");
        }
    }
}

void CatalogueReader::read_body(std::string_view line, std::uint64_t number, CatalogueBody& body) {
    try {
        if (layout_) {
            layout_->read_row(line, body, scratch_);
        } else {
            read_orbit_line(line, body);
        }
    } catch (const MalformedLine& problem) {
        throw CatalogueError(file_name_, number, problem.what());
    }
    body.line = number;
}

bool CatalogueReader::next(CatalogueBody& body) {
    if (pending_) {
        const std::string_view line = *pending_;
        pending_.reset();
        read_body(line, pending_number_, body);
        return true;
    }
    std::string_view line;
    do {
        if (!read_line(line)) {
            return false;
        }
    } while (is_blank(line));
    read_body(line, lines_.line_number(), body);
    return true;
}

CatalogueSummary check_catalogue(std::istream& in, std::string file_name,
                                 const std::function<void(const CatalogueBody&)>& on_outside) {
    CatalogueReader reader(in, std::move(file_name));
    CatalogueSummary summary;
    summary.format = reader.format();
    CatalogueBody body;
    // Room for any designation the one-line format can hold, so that the
    // name's storage is not regrown as names get longer.
    body.name.reserve(64);
    while (reader.next(body)) {
        ++summary.bodies;
        if (body.domain != BodyDomain::inside) {
            ++summary.outside;
            if (on_outside) {
                on_outside(body);
            }
        }
    }
    return summary;
}

}  // namespace tbres::catalogue
