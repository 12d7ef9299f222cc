#include "core/value_text.hpp"

#include <charconv>
#include <cmath>

namespace tbres {

std::string shortest_text(double value) {
    // to_chars keeps the sign of a NaN ("-nan"); a NaN has no sign to show.
    if (std::isnan(value)) {
        return "nan";
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace tbres
