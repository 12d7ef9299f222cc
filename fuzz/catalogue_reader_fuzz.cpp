// Fuzz entry point for the catalogue reader: the input is a catalogue file.
// Reading must end in bodies or a CatalogueError whose message has the
// "FILE:LINE: " form with a line of the file; anything else is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "catalogue/catalogue_error.hpp"
#include "catalogue/catalogue_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::istringstream in(text);
    try {
        tbres::catalogue::CatalogueReader reader(in, "f");
        tbres::catalogue::CatalogueBody body;
        std::uint64_t previous = 0;
        while (reader.next(body)) {
            const bool bad = body.name.empty() || body.line <= previous || body.line > lines ||
                             body.name.find('\n') != std::string::npos ||
                             body.domain != tbres::catalogue::domain_of(body.a, body.e, body.inc, body.argper);
            if (bad) {
                std::abort();
            }
            previous = body.line;
        }
    } catch (const tbres::catalogue::CatalogueError& error) {
        const std::string prefix = "f:" + std::to_string(error.line()) + ": ";
        if (error.line() == 0 || error.line() > lines ||
            std::string(error.what()).rfind(prefix, 0) != 0 || error.problem().empty()) {
            std::abort();
        }
    }
    return 0;
}
