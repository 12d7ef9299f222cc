#include "manual/options_reference.hpp"

#include "cli/columns_help.hpp"
#include "cli/command_options.hpp"
#include "manual/option_words.hpp"

namespace tbres::manual {

namespace {

std::string code(const std::string& text) { return "`" + text + "`"; }

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

std::string option_row(const frontend::Parameter& parameter) {
    return "| " + table_cell(code(option_with_value(parameter))) + " | " +
           table_cell(described(parameter)) + " |\n";
}

std::string command_section(const cli::CommandOptions& command) {
    std::string text = "## " + command.name + "\n\n" + table_cell(capitalised(command.summary)) +
                       ".\n\n" +
                       code("tbres " + joined(usage_words(command))) + "\n\n" +
                       "| option | meaning |\n|---|---|\n";
    for (const frontend::Parameter& parameter : command.parameters) {
        text += option_row(parameter);
    }
    if (command.subcommand != nullptr) {
        text += '\n';
        text += table_cell(cli::columns_text(*command.subcommand));
        text += '\n';
    }
    return text + "\n";
}

bool is_word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An underscore between two letters or digits (drho_2n) is never emphasis.
bool inside_word(const std::string& text, std::size_t j) {
    return j > 0 && j + 1 < text.size() && is_word_character(text[j - 1]) &&
           is_word_character(text[j + 1]);
}

}  // namespace

std::string table_cell(const std::string& text) {
    std::string cell;
    bool in_code = false;
    for (std::size_t j = 0; j < text.size(); ++j) {
        const char c = text[j];
        in_code = c == '`' ? !in_code : in_code;
        const bool markup = c == '*' || c == '<' || (c == '_' && !inside_word(text, j));
        if (c == '|' || (!in_code && markup)) {
            cell += '\\';
        }
        cell += c;
    }
    return cell;
}

std::string options_reference() {
    std::string text =
        "# Command-line options\n\n"
        "<!-- Made from the command line's table of options by the build (tbres-manual); "
        "do not edit: regenerate with cmake --build BUILD --target options_reference -->\n\n"
        "Without arguments `tbres` asks its five questions; with a subcommand it runs from "
        "the command line alone:\n\n"
        "| command | what it does |\n|---|---|\n";
    for (const cli::CommandOptions& command : cli::command_options()) {
        text += "| [" + code("tbres " + command.name) + "](#" + command.name + ") | " +
                table_cell(command.summary) + " |\n";
    }
    text += "| `tbres --help` | " + std::string(cli::help_option_help) +
            "; `tbres SUBCOMMAND --help`: its options |\n"
            "| `tbres --version` | " + std::string(cli::version_option_help) + " |\n\n"
            "An option is written `--name VALUE` or `--name=VALUE`.\n\n";
    for (const cli::CommandOptions& command : cli::command_options()) {
        text += command_section(command);
    }
    text.pop_back();  // the file ends with one line end, not a blank line
    return text;
}

}  // namespace tbres::manual
