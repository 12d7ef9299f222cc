#include "cli/version_text.hpp"

#include "git_description.hpp"

namespace tbres::cli {

std::string version_text(std::string_view program) {
    std::string text = std::string(program) + " " + TBRES_VERSION;
    const std::string description = TBRES_GIT_DESCRIPTION;
    if (!description.empty()) {
        text += " (" + description + ")";
    }
    return text;
}

}  // namespace tbres::cli
