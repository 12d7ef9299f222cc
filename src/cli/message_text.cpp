#include "cli/message_text.hpp"

#include <cstdio>
#include <new>
#include <system_error>

namespace tbres::cli {

std::string single_line(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    return line;
}

std::string failure_words(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return "out of memory";
    }
    if (const auto* refused = dynamic_cast<const std::system_error*>(&failure)) {
        return "the system refused a resource: " + refused->code().message();
    }
    return failure.what();
}

}  // namespace tbres::cli
