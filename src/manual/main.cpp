// tbres-manual KIND OUTPUT: writes the manual page (KIND man), the bash
// completion (completion) or the option reference in Markdown (options),
// each made from the command line's table of options, to the file OUTPUT,
// replacing it whole. Run by the build; exit status 2 for other arguments,
// 1 when OUTPUT cannot be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "manual/bash_completion.hpp"
#include "manual/manual_page.hpp"
#include "manual/options_reference.hpp"

namespace {

bool write_whole(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc == 3 ? argv[1] : "";
    const std::string text = kind == "man"          ? tbres::manual::manual_page(TBRES_VERSION)
                             : kind == "completion" ? tbres::manual::bash_completion()
                             : kind == "options"    ? tbres::manual::options_reference()
                                                    : std::string();
    if (text.empty()) {
        std::fputs("usage: tbres-manual man|completion|options OUTPUT\n", stderr);
        return 2;
    }
    if (!write_whole(argv[2], text)) {
        std::fprintf(stderr, "tbres-manual: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
