#include "cli/results_file_state.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cli/usage_error.hpp"

namespace tbres::cli {

namespace {

constexpr std::size_t block_size = std::size_t{1} << 16;

// The lines of a text, each with its line feed (the last one without, when
// the text does not end in one).
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::string without_line_feed(const std::string& line) {
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// The first `count` lines of the file, fewer when it has fewer.
std::vector<std::string> first_lines(std::ifstream& in, std::size_t count) {
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < count && std::getline(in, line)) {
        lines.push_back(in.eof() ? line : line + '\n');
    }
    return lines;
}

// "# name: value" -> "name"; "" for another line.
std::string parameter_name(const std::string& line) {
    const std::size_t colon = line.find(": ");
    return line.rfind("# ", 0) == 0 && colon != std::string::npos ? line.substr(2, colon - 2)
                                                                  : std::string();
}

std::string parameter_value(const std::string& line) {
    return without_line_feed(line.substr(line.find(": ") + 2));
}

// The subcommand a "# command: tbres NAME ..." line names.
std::string subcommand_of(const std::string& line) {
    const std::size_t start = line.find(' ', std::strlen("# command: "));
    if (line.rfind("# command: ", 0) != 0 || start == std::string::npos) {
        return {};
    }
    const std::size_t end = line.find_first_of(" \n", start + 1);
    return line.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

// The value of the "# NAME: VALUE" line of that name, "" when there is none.
std::string named_value(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& line : lines) {
        if (parameter_name(line) == name) {
            return parameter_value(line);
        }
    }
    return {};
}

// Whether a "# " line is one of those that name the planetary system.
bool names_system(const std::string& name) {
    return name == "system" || name == "central_body" || name == "companions" ||
           name == "system_fnv1a";
}

// "'giants' (content fnv1a 3c5a...)".
std::string system_words(const std::vector<std::string>& lines) {
    const std::string hash = named_value(lines, "system_fnv1a");
    std::string words = "'";
    words += named_value(lines, "system");
    words += "'";
    if (!hash.empty()) {
        words += " (content fnv1a " + hash + ")";
    }
    return words;
}

// A header row without the resonance's label and planets' names, which
// earlier builds of tbres wrote.
std::string without_named_columns(std::string header) {
    const std::string named = ",label,p1_name,p2_name";
    const std::size_t at = header.find(named);
    return at == std::string::npos ? std::string() : header.erase(at, named.size());
}

// What differs between the header the file has and the one the run writes
// (both split in lines), in the words a user acts on.
std::string difference(const std::vector<std::string>& file, const std::vector<std::string>& run) {
    if (file.front().rfind("# tbres ", 0) != 0) {
        return "is not a csv file of tbres: its first line is not '# tbres VERSION'";
    }
    if (file.front() != run.front()) {
        return "was written by " + without_line_feed(file.front().substr(2)) + "; this is " +
               without_line_feed(run.front().substr(2));
    }
    if (file.size() > 1 && subcommand_of(file[1]) != subcommand_of(run[1])) {
        return "holds the rows of tbres " + subcommand_of(file[1]) + ", not of tbres " +
               subcommand_of(run[1]);
    }
    for (std::size_t i = 2; i + 1 < run.size(); ++i) {
        const std::string name = parameter_name(run[i]);
        const std::string found = i < file.size() ? file[i] : std::string();
        if (found == run[i]) {
            continue;
        }
        if (names_system(name)) {
            return "was made with the planetary system " + system_words(file) +
                   "; this run has " + system_words(run) +
                   " (the system of --system and --add-planet)";
        }
        if (parameter_name(found) != name) {
            return "has no '" + name + "' line where this run has '" + without_line_feed(run[i]) +
                   "'";
        }
        return "was made with " + name + " " + parameter_value(found) + "; this run has " +
               parameter_value(run[i]);
    }
    if (file.size() > 1 && file[1] != run[1]) {
        return "was made by '" + without_line_feed(file[1].substr(std::strlen("# command: "))) +
               "'; this run is '" + without_line_feed(run[1].substr(std::strlen("# command: "))) +
               "'";
    }
    if (without_named_columns(without_line_feed(run.back())) == without_line_feed(file.back())) {
        return "was written before the columns label, p1_name and p2_name: continue it with the "
               "tbres that began it, or start it again";
    }
    return "has the columns '" + without_line_feed(file.back()) + "'; this run writes '" +
           without_line_feed(run.back()) + "'";
}

// Whether the file is the start of the run's header, cut short: the file
// ended within it.
bool is_torn(const std::vector<std::string>& file, std::string_view header) {
    std::string text;
    for (const std::string& line : file) {
        text += line;
    }
    return text.size() < header.size() && header.substr(0, text.size()) == text;
}

}  // namespace

std::optional<ResultsFileState> inspect_results_file(const std::string& path,
                                                     std::string_view header,
                                                     const std::vector<RowField>& fields,
                                                     std::string_view who) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing) || std::filesystem::is_empty(path, missing)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw UsageError(std::string(who) + ": --resume: cannot read '" + path +
                         "': " + std::strerror(errno));
    }
    const std::vector<std::string> run = lines_of(header);
    const std::vector<std::string> file = first_lines(in, run.size());
    const auto refuse = [&](const std::string& why) {
        throw UsageError(std::string(who) + ": --resume: '" + path + "' " + why);
    };
    if (!file.empty() && file.front().size() >= 2 &&
        file.front().compare(file.front().size() - 2, 2, "\r\n") == 0) {
        refuse("has CR LF line ends where tbres writes LF alone (the file was converted after "
               "its run): convert them back, e.g. with dos2unix, to continue");
    }
    if (is_torn(file, header)) {
        refuse("has a torn header: it ends within its first lines; remove it to start again");
    }
    if (file != run) {
        refuse(difference(file, run));
    }
    ResultsFileState state;
    state.header_length = static_cast<std::int64_t>(header.size());
    state.header_lines = run.size();
    state.rows_end = state.header_length;
    std::int64_t offset = state.header_length;
    std::string line;
    std::size_t summary_lines = 0;
    while (std::getline(in, line)) {
        offset += static_cast<std::int64_t>(line.size());
        if (in.eof()) {
            break;  // a row cut off, which the run drops
        }
        ++offset;
        // A summary's "# " lines (verify's) end the rows; the run writes
        // them again once its rows are there.
        if (line.rfind("# ", 0) == 0) {
            ++summary_lines;
            continue;
        }
        if (summary_lines > 0) {
            refuse("line " + std::to_string(state.header_lines + state.rows + summary_lines + 1) +
                   " is a row after the summary's # lines: the file was changed after its run; "
                   "remove that line and the lines after it to continue");
        }
        ++state.rows;
        state.rows_end = offset;
        if (const auto fault = row_shape_fault(line, fields)) {
            refuse("line " + std::to_string(state.header_lines + state.rows) +
                   " is not a row this run writes (" + *fault +
                   "): the file was changed after its run; remove that line and the lines after "
                   "it to continue");
        }
    }
    if (in.bad()) {
        throw UsageError(std::string(who) + ": --resume: cannot read '" + path + "'");
    }
    state.size = offset;
    return state;
}

std::int64_t end_of_rows(const std::string& path, const ResultsFileState& state,
                         std::size_t rows) {
    if (rows == 0) {
        return state.header_length;
    }
    if (rows >= state.rows) {
        return state.rows_end;
    }
    std::ifstream in(path, std::ios::binary);
    in.seekg(state.header_length);
    std::int64_t offset = state.header_length;
    std::size_t seen = 0;
    std::vector<char> block(block_size);
    while ((in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)) {
        const auto count = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < count; ++i) {
            if (block[i] == '\n' && ++seen == rows) {
                return offset + static_cast<std::int64_t>(i) + 1;
            }
        }
        offset += static_cast<std::int64_t>(count);
    }
    return state.rows_end;
}

std::string rows_text(const std::string& path, const ResultsFileState& state, std::size_t first,
                      std::size_t end) {
    const std::int64_t from = end_of_rows(path, state, first);
    const std::int64_t to = end_of_rows(path, state, end);
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    std::string text(static_cast<std::size_t>(to - from), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace tbres::cli
