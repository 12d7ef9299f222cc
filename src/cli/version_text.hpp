#pragma once

#include <string>
#include <string_view>

namespace tbres::cli {

// "tbres 0.2.0", and the checkout's git description in parentheses when the
// program was built from one: "tbres 0.2.0 (v0.2.0-14-gbcaa4d9-dirty)".
std::string version_text(std::string_view program);

}  // namespace tbres::cli
