#include "csv_text.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tbres::e2e {

std::size_t CsvText::column(const std::string& name) const {
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) {
        throw std::runtime_error("no column " + name);
    }
    return static_cast<std::size_t>(found - header.begin());
}

double CsvText::real(std::size_t row, const std::string& name) const {
    return read_double(text(row, name));
}

const std::string& CsvText::text(std::size_t row, const std::string& name) const {
    return rows.at(row).at(column(name));
}

std::string CsvText::comment(const std::string& name) const {
    for (const std::string& line : comments) {
        if (line.rfind(name + ": ", 0) == 0) {
            return line.substr(name.size() + 2);
        }
    }
    return {};
}

std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

CsvText parse_csv(const std::string& text) {
    if (!text.empty() && text.back() != '\n') {
        throw std::runtime_error("the last line has no line end");
    }
    CsvText csv;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) {
            csv.comments.push_back(line.substr(2));
        } else if (csv.header.empty()) {
            csv.header = csv_fields(line);
        } else {
            csv.rows.push_back(csv_fields(line));
            csv.lines.push_back(line);
            if (csv.rows.back().size() != csv.header.size()) {
                throw std::runtime_error("torn row: " + line);
            }
        }
    }
    return csv;
}

double read_double(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("not a number: " + text);
    }
    return value;
}

std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string spread_catalogue(int count) {
    std::string text = "name,a,e,inc,argper\n";
    for (int i = 0; i < count; ++i) {
        text += "Body " + std::to_string(i) + "," + shortest(2.8 + 0.19 * i / count) + "," +
                shortest(0.02 * (i % 10)) + "," + std::to_string(i % 17) + "," +
                std::to_string(37 * i % 360) + "\n";
    }
    return text;
}

}  // namespace tbres::e2e
