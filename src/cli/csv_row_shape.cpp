#include "cli/csv_row_shape.hpp"

#include <charconv>

#include "core/value_text.hpp"
#include "frontend/option_text.hpp"

namespace tbres::cli {

namespace {

using frontend::CellKind;

// A quoted field from just after its opening quote; `at` ends after the
// closing quote. Nothing when the field has no closing quote.
std::optional<std::string> quoted_field(std::string_view line, std::size_t& at) {
    std::string field;
    while (at < line.size()) {
        const char c = line[at++];
        if (c != '"') {
            field += c;
        } else if (at < line.size() && line[at] == '"') {
            field += '"';
            ++at;
        } else {
            return field;
        }
    }
    return std::nullopt;
}

bool is_whole_number_text(const std::string& text) {
    const auto value = frontend::parse_integer(text);
    return value && std::to_string(*value) == text;
}

bool is_real_text(const std::string& text) {
    if (text == "nan" || text == "inf" || text == "-inf") {
        return true;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() &&
           shortest_text(value) == text;
}

bool holds(const std::string& text, CellKind kind) {
    switch (kind) {
        case CellKind::integer: return is_whole_number_text(text);
        case CellKind::real: return is_real_text(text);
        case CellKind::flag: return text == "true" || text == "false";
        case CellKind::text: return true;
        default: return false;
    }
}

const char* kind_words(CellKind kind) {
    switch (kind) {
        case CellKind::integer: return "a whole number";
        case CellKind::real: return "a number";
        case CellKind::flag: return "true or false";
        case CellKind::text: return "text";
        default: return "";
    }
}

}  // namespace

std::string csv_text_field(std::string_view text) {
    const bool plain = text.find_first_of(",\"\r\n#") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::optional<std::vector<std::string>> csv_fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        if (at < line.size() && line[at] == '"') {
            ++at;
            auto field = quoted_field(line, at);
            if (!field || (at < line.size() && line[at] != ',')) {
                return std::nullopt;
            }
            fields.push_back(std::move(*field));
        } else {
            const std::size_t end = std::min(line.find(',', at), line.size());
            const std::string_view field = line.substr(at, end - at);
            if (field.find('"') != std::string_view::npos) {
                return std::nullopt;
            }
            fields.emplace_back(field);
            at = end;
        }
        if (at == line.size()) {
            return fields;
        }
        ++at;  // the comma
    }
}

std::optional<std::string> row_shape_fault(std::string_view line,
                                           const std::vector<RowField>& fields) {
    const auto found = csv_fields(line);
    if (!found) {
        return "it has a quote out of place";
    }
    if (found->size() != fields.size()) {
        return "it has " + std::to_string(found->size()) + " fields where this run writes " +
               std::to_string(fields.size());
    }
    std::size_t at = 0;  // where field j starts in the line
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const std::string& field = (*found)[j];
        if (!holds(field, fields[j].kind)) {
            return "its field " + fields[j].name + " is '" + field + "', which is not " +
                   kind_words(fields[j].kind) + " as this run writes them";
        }
        const std::string written =
            fields[j].kind == CellKind::text ? csv_text_field(field) : field;
        if (line.compare(at, written.size(), written) != 0) {
            return "its field " + fields[j].name + " is not quoted as this run quotes it (" +
                   written + ")";
        }
        at += written.size() + 1;
    }
    return std::nullopt;
}

}  // namespace tbres::cli
