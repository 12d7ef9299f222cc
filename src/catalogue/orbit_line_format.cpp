/*
 * Reads fixed-column orbit lines: field() cuts out a column range, trim_blanks() strips it, and
 * the number and epoch readers turn the text into a value or throw MalformedLine naming the field
 * and its columns. read_orbit_line() checks the length first and then fills the body field by
 * field. The two remaining functions judge only the shape of a line and parse no values.
 */
#include "catalogue/orbit_line_format.hpp"

#include <optional>
#include <string>

#include "catalogue/catalogue_error.hpp"
#include "catalogue/element_number.hpp"
#include "catalogue/packed_date.hpp"

namespace tbres::catalogue {

namespace {

// A field of the line, by its 1-based inclusive columns.
struct Columns {
    const char* name;
    std::size_t first;
    std::size_t last;
};

constexpr Columns designation_columns{"designation", 1, 7};
constexpr Columns epoch_columns{"epoch", 21, 25};
constexpr Columns mean_anomaly_columns{"mean anomaly", 27, 35};
constexpr Columns argper_columns{"argument of perihelion", 38, 46};
constexpr Columns node_columns{"longitude of the ascending node", 49, 57};
constexpr Columns inc_columns{"inclination", 60, 68};
constexpr Columns e_columns{"eccentricity", 71, 79};
constexpr Columns a_columns{"semi-major axis", 93, 103};
constexpr Columns readable_columns{"readable designation", 167, 194};

// The characters of the field that the line holds (possibly fewer than its
// width, or none).
std::string_view field(std::string_view line, const Columns& columns) {
    // Without this, a line that ends well before the field would make substr throw.
    if (line.size() < columns.first) {
        return {};
    }
    // Columns 93-103 become substr(92, 11). substr stops at the end of the line, so a line of 170
    // characters gives 4 of the readable designation's 28.
    return line.substr(columns.first - 1, columns.last - columns.first + 1);
}

std::string describe_columns(const Columns& columns) {
    return std::string(columns.name) + " (columns " + std::to_string(columns.first) + '-' +
           std::to_string(columns.last) + ')';
}

double read_number(std::string_view line, const Columns& columns) {
    const std::string_view text = trim_blanks(field(line, columns));
    if (text.empty()) {
        throw MalformedLine(describe_columns(columns) + " is blank");
    }
    const std::optional<double> value = parse_element(text);
    if (!value) {
        throw MalformedLine(describe_columns(columns) + " is not a number: " + quote_found(text));
    }
    return *value;
}

// A field the line may leave blank: nothing then.
std::optional<double> read_optional_number(std::string_view line, const Columns& columns) {
    // Only a blank field counts as absent; text that is not a number still throws, through
    // read_number.
    if (trim_blanks(field(line, columns)).empty()) {
        return std::nullopt;
    }
    return read_number(line, columns);
}

std::optional<double> read_epoch(std::string_view line) {
    const std::string_view text = trim_blanks(field(line, epoch_columns));
    if (text.empty()) {
        return std::nullopt;
    }
    const std::optional<double> day = packed_date_julian_day(text);
    if (!day) {
        throw MalformedLine(describe_columns(epoch_columns) +
                            " is not a packed date (as K24AH, 2024 Oct. 17): " + quote_found(text));
    }
    return day;
}

}  // namespace

void read_orbit_line(std::string_view line, CatalogueBody& body) {
    // The required fields and the optional numbers all end by column 103, so past this check only
    // the readable designation can be cut short or missing.
    if (line.size() < a_columns.last) {
        throw MalformedLine("line too short for the orbit fields: " + std::to_string(line.size()) +
                            " characters, they end at column " + std::to_string(a_columns.last));
    }
    const std::string_view designation = trim_blanks(field(line, designation_columns));
    if (designation.empty()) {
        throw MalformedLine(describe_columns(designation_columns) + " is blank");
    }
    // Each value is stored as soon as it is read, so a throw at a later field leaves the body
    // partly overwritten.
    body.argper = read_number(line, argper_columns);
    body.inc = read_number(line, inc_columns);
    body.e = read_number(line, e_columns);
    body.a = read_number(line, a_columns);
    // Takes the four elements just stored, so it has to follow them.
    body.domain = domain_of(body.a, body.e, body.inc, body.argper);
    body.epoch = read_epoch(line);
    body.mean_anomaly = read_optional_number(line, mean_anomaly_columns);
    body.node = read_optional_number(line, node_columns);
    const std::string_view readable = trim_blanks(field(line, readable_columns));
    body.name.assign(readable.empty() ? designation : readable);
}

bool starts_like_orbit_line(std::string_view line) {
    const std::string_view designation = field(line, designation_columns);
    if (designation.empty() || designation.front() == ' ' || designation.front() == '\t') {
        return false;
    }
    // Blanks that pad a short designation up to column 7 are trimmed and allowed, but one inside
    // is not: "MINOR PLANET" is cut to "MINOR P" and refused.
    const std::string_view word = trim_blanks(designation);
    if (word.find_first_of(" \t") != std::string_view::npos) {
        return false;
    }
    // Index 7 is column 8. The size test keeps the index in range and asks for at least 9
    // characters.
    return line.size() > designation_columns.last + 1 && line[designation_columns.last] == ' ';
}

bool is_dash_line(std::string_view line) {
    constexpr std::size_t least = 10;
    const std::string_view text = trim_blanks(line);
    // Equal data pointers mean that trimming removed nothing in front, so the dashes begin in
    // column 1.
    return text.size() >= least && text.front() == '-' &&
           text.find_first_not_of('-') == std::string_view::npos && text.data() == line.data();
}

}  // namespace tbres::catalogue
