#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tbres::catalogue {

// A line of a catalogue that cannot be read, or a catalogue of no known
// format. what() is "FILE:LINE: what is wrong", e.g.
//   "mpcorb.dat:7: eccentricity (columns 71-79) is not a number: \"0.07x5\""
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(const std::string& file, std::uint64_t line, const std::string& problem)
        : std::runtime_error(file + ':' + std::to_string(line) + ": " + problem),
          file_(file), line_(line), problem_(problem) {}

    const std::string& file() const noexcept { return file_; }
    std::uint64_t line() const noexcept { return line_; }
    // The part after "FILE:LINE: ".
    const std::string& problem() const noexcept { return problem_; }

private:
    std::string file_;
    std::uint64_t line_;
    std::string problem_;
};

// What is wrong with one line, before the reader adds the file and line.
class MalformedLine : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text from the file as an error message shows it: control characters as
// '?', and cut after 40 characters with "...".
//   "a\tb" -> "a?b"
std::string printable(std::string_view text);

// The text found in a field, printable and in double quotes.
//   "0.07x5" -> "\"0.07x5\""
std::string quote_found(std::string_view text);

}  // namespace tbres::catalogue
