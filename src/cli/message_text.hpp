#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tbres::cli {

// A message as one line of plain text, whatever the values quoted in it
// hold: a line feed, carriage return or tab becomes \n, \r or \t, any other
// control character \xNN; the rest, UTF-8 included, is kept. E.g.
//   "--e: '0.3<LF>x' is not allowed" -> "--e: '0.3\nx' is not allowed"
std::string single_line(std::string_view text);

// What a failure of the system's resources says to a user: "out of memory"
// for std::bad_alloc, "the system refused a resource: Resource temporarily
// unavailable" for a std::system_error (a thread that could not start, say),
// the exception's own words for anything else.
std::string failure_words(const std::exception& failure);

}  // namespace tbres::cli
