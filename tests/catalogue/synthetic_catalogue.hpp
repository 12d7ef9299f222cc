#pragma once

#include <cstdint>
#include <streambuf>
#include <string>

namespace tbres::testing {

// The text of the fields an orbit line holds; every other column is
// filled the way the export fills it.
struct OrbitFields {
    std::string designation;  // columns 1-7
    std::string argper;       // columns 38-46
    std::string inc;          // columns 60-68
    std::string e;            // columns 71-79
    std::string a;            // columns 93-103
    std::string readable;     // columns 167-194
};

// A 202-column orbit line with the fields right-aligned in their columns
// (the designation and the readable designation as given).
std::string orbit_line(const OrbitFields& fields);

// Synthetic main-belt body k (k >= 1): exact decimal texts of 2.1 <= a <
// 3.3, 0 <= e < 0.3, 0 <= inc < 30, 0 <= argper < 360, a packed
// designation ("00017", "A0000" for 100000) and the readable "(k) Synthetic".
OrbitFields synthetic_fields(std::uint64_t k);

// The same, written without allocating: the orbit line, or the CSV row
// `designation,"(k) Synthetic, k",a,e,inc,argper` (the name quoted, holding
// a comma), each with its '\n'. Returns the length written; `out` holds 256.
std::size_t write_synthetic_orbit_line(std::uint64_t k, char* out);
std::size_t write_synthetic_csv_row(std::uint64_t k, char* out);

// A stream of bodies 1..count made line by line as it is read, so that no
// part of the catalogue is held in memory: a short preamble and orbit lines,
// or a CSV header and rows.
class SyntheticCatalogue : public std::streambuf {
public:
    enum class Kind { orbit_lines, csv };

    SyntheticCatalogue(Kind kind, std::uint64_t count);

    static constexpr const char* orbit_preamble = "Synthetic orbits\n" "----------\n";
    static constexpr const char* csv_header = "designation,name,a,e,inc,argper\n";

protected:
    int_type underflow() override;

private:
    Kind kind_;
    std::uint64_t count_;
    std::uint64_t next_ = 0;  // 0: the preamble or header
    char line_[256];
};

}  // namespace tbres::testing
