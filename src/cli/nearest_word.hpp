#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tbres::cli {

// The known word a mistyped one most likely meant, or nothing when none is
// near: the same word but for '_' written for '-' ("max_p" -> "max-p"), a
// word that one of the two begins ("ecc" -> "e", "planet" -> "planets"), or
// one within a few letters typed wrong, left out, added or swapped
// ("threds" -> "threads", "fromat" -> "format"); of several, the one with
// the fewest changes, the first given among equals.
std::optional<std::string> nearest_word(std::string_view typed,
                                        const std::vector<std::string>& known);

}  // namespace tbres::cli
