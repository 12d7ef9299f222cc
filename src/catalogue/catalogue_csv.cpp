#include "catalogue/catalogue_csv.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "catalogue/catalogue_error.hpp"
#include "catalogue/element_number.hpp"

namespace tbres::catalogue {

namespace {

// One field of a row: its text (quotes removed, doubled quotes undone) and
// whether it ends the row.
struct CsvField {
    std::string_view text;
    bool last;
};

std::string field_label(std::size_t index) { return "field " + std::to_string(index + 1); }

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
        ++pos;
    }
    return pos;
}

// The quoted field whose opening quote is at `open`; `pos` is left after
// the comma that ends it. The text is a view into the line unless the field
// doubles a quote, when it is written into `scratch`.
CsvField split_quoted(std::string_view line, std::size_t open, std::size_t& pos, std::size_t index,
                      std::string& scratch) {
    bool doubled = false;
    std::size_t search = open + 1;
    std::size_t close = std::string_view::npos;
    for (;;) {
        close = line.find('"', search);
        if (close == std::string_view::npos) {
            throw MalformedLine(field_label(index) + " has no closing quote: " +
                                quote_found(line.substr(open)));
        }
        if (close + 1 < line.size() && line[close + 1] == '"') {
            doubled = true;
            search = close + 2;
            continue;
        }
        break;
    }
    std::string_view text = line.substr(open + 1, close - open - 1);
    if (doubled) {
        scratch.clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
            scratch += text[i];
            if (text[i] == '"') {
                ++i;
            }
        }
        text = scratch;
    }
    const std::size_t after = skip_blanks(line, close + 1);
    if (after == line.size()) {
        pos = after;
        return {text, true};
    }
    if (line[after] != ',') {
        throw MalformedLine(field_label(index) + " has text after its closing quote: " +
                            quote_found(line.substr(open)));
    }
    pos = after + 1;
    return {text, false};
}

// The field that starts at `pos`, which is left after the comma that ends
// it (index is the field's 0-based column, for messages).
CsvField split_field(std::string_view line, std::size_t& pos, std::size_t index,
                     std::string& scratch) {
    const std::size_t start = skip_blanks(line, pos);
    if (start < line.size() && line[start] == '"') {
        return split_quoted(line, start, pos, index, scratch);
    }
    const std::size_t comma = line.find(',', pos);
    const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
    const std::string_view text = line.substr(pos, stop - pos);
    if (text.find('"') != std::string_view::npos) {
        throw MalformedLine(field_label(index) + " has a quote but does not start with one: " +
                            quote_found(text));
    }
    pos = stop + 1;
    return {text, comma == std::string_view::npos};
}

constexpr std::array<std::string_view, 5> required_titles{"name", "a", "e", "inc", "argper"};

// The columns a catalogue may have for an integration of its bodies, in the
// order of their roles after the required ones.
constexpr std::array<std::string_view, 3> optional_titles{"epoch", "M", "node"};

// Titles are the same whatever the letter case: "Name", "A", "INC".
bool same_title(std::string_view x, std::string_view y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
        return std::tolower(static_cast<unsigned char>(c)) ==
               std::tolower(static_cast<unsigned char>(d));
    });
}

}  // namespace

std::array<std::size_t, 5> required_columns(const std::vector<std::string>& titles,
                                            std::string_view table) {
    std::array<std::size_t, 5> found{};
    for (std::size_t r = 0; r < required_titles.size(); ++r) {
        std::optional<std::size_t> at;
        for (std::size_t c = 0; c < titles.size(); ++c) {
            if (!same_title(trim_blanks(titles[c]), required_titles[r])) {
                continue;
            }
            if (at) {
                throw MalformedLine(std::string(table) + " has column \"" +
                                    std::string(required_titles[r]) + "\" twice (columns " +
                                    std::to_string(*at + 1) + " and " + std::to_string(c + 1) +
                                    ')');
            }
            at = c;
        }
        if (!at) {
            throw MalformedLine(std::string(table) + " has no column \"" +
                                std::string(required_titles[r]) + '"');
        }
        found[r] = *at;
    }
    return found;
}

std::array<std::optional<std::size_t>, 3> optional_columns(const std::vector<std::string>& titles,
                                                           std::string_view table) {
    std::array<std::optional<std::size_t>, 3> found{};
    for (std::size_t r = 0; r < optional_titles.size(); ++r) {
        for (std::size_t c = 0; c < titles.size(); ++c) {
            if (!same_title(trim_blanks(titles[c]), optional_titles[r])) {
                continue;
            }
            if (found[r]) {
                throw MalformedLine(std::string(table) + " has column \"" +
                                    std::string(optional_titles[r]) + "\" twice (columns " +
                                    std::to_string(*found[r] + 1) + " and " +
                                    std::to_string(c + 1) + ')');
            }
            found[r] = c;
        }
    }
    return found;
}

bool CsvLayout::looks_like_header(std::string_view line) {
    std::string scratch;
    std::size_t pos = 0;
    std::size_t fields = 0;
    std::size_t known = 0;
    try {
        for (bool last = false; !last; ++fields) {
            const CsvField field = split_field(line, pos, fields, scratch);
            last = field.last;
            const std::string_view title = trim_blanks(field.text);
            for (const std::string_view required : required_titles) {
                known += same_title(title, required) ? 1 : 0;
            }
        }
    } catch (const MalformedLine&) {
        return false;
    }
    return fields >= 2 && known >= 2;
}

CsvLayout::CsvLayout(std::string_view header) {
    std::string scratch;
    std::size_t pos = 0;
    for (bool last = false; !last;) {
        const CsvField field = split_field(header, pos, titles_.size(), scratch);
        last = field.last;
        titles_.emplace_back(trim_blanks(field.text));
        roles_.push_back(Role::other);
    }
    const std::array<std::size_t, 5> columns = required_columns(titles_, "the CSV header");
    for (std::size_t r = 0; r < columns.size(); ++r) {
        roles_[columns[r]] = static_cast<Role>(r + 1);
    }
    const auto optional = optional_columns(titles_, "the CSV header");
    for (std::size_t r = 0; r < optional.size(); ++r) {
        if (optional[r]) {
            roles_[*optional[r]] =
                static_cast<Role>(static_cast<std::size_t>(Role::epoch) + r);
        }
    }
}

std::string CsvLayout::describe_column(std::size_t index) const {
    const std::string column = "column " + std::to_string(index + 1);
    return titles_[index].empty() ? column : printable(titles_[index]) + " (" + column + ')';
}

void CsvLayout::read_row(std::string_view line, CatalogueBody& body, std::string& scratch) const {
    body.epoch.reset();
    body.mean_anomaly.reset();
    body.node.reset();
    std::size_t pos = 0;
    std::size_t index = 0;
    for (bool last = false; !last; ++index) {
        const CsvField field = split_field(line, pos, index, scratch);
        last = field.last;
        if (index >= roles_.size()) {
            const std::string extra = quote_found(field.text);
            std::size_t fields = index + 1;
            for (bool end = last; !end; ++fields) {
                end = split_field(line, pos, fields, scratch).last;
            }
            throw MalformedLine("the row has " + std::to_string(fields) + " fields, the header " +
                                std::to_string(roles_.size()) + ": " + field_label(index) +
                                " is " + extra);
        }
        const Role role = roles_[index];
        if (role == Role::other) {
            continue;
        }
        const std::string_view text = trim_blanks(field.text);
        const bool optional = role == Role::epoch || role == Role::mean_anomaly || role == Role::node;
        if (text.empty() && optional) {
            continue;
        }
        if (text.empty()) {
            throw MalformedLine(describe_column(index) + " is blank");
        }
        if (role == Role::name) {
            body.name.assign(text);
            continue;
        }
        const std::optional<double> value = parse_element(text);
        if (!value) {
            throw MalformedLine(describe_column(index) + " is not a number: " + quote_found(text));
        }
        switch (role) {
        case Role::a:
            body.a = *value;
            break;
        case Role::e:
            body.e = *value;
            break;
        case Role::inc:
            body.inc = *value;
            break;
        case Role::epoch:
            body.epoch = *value;
            break;
        case Role::mean_anomaly:
            body.mean_anomaly = *value;
            break;
        case Role::node:
            body.node = *value;
            break;
        default:
            body.argper = *value;
            break;
        }
    }
    if (index < roles_.size()) {
        throw MalformedLine(describe_column(index) + " is missing: the row has " +
                            std::to_string(index) + " fields, the header " +
                            std::to_string(roles_.size()));
    }
    body.domain = domain_of(body.a, body.e, body.inc, body.argper);
}

}  // namespace tbres::catalogue
