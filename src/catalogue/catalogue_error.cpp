#include "catalogue/catalogue_error.hpp"

namespace tbres::catalogue {

std::string printable(std::string_view text) {
    constexpr std::size_t shown = 40;
    std::string result;
    for (std::size_t i = 0; i < text.size() && i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        result += (c < 0x20 || c == 0x7f) ? '?' : text[i];
    }
    if (text.size() > shown) {
        result += "...";
    }
    return result;
}

std::string quote_found(std::string_view text) { return '"' + printable(text) + '"'; }

}  // namespace tbres::catalogue
