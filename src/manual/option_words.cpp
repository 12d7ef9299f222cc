#include "manual/option_words.hpp"

#include "cli/option_texts.hpp"

namespace tbres::manual {

std::string typed_name(const frontend::Parameter& parameter) {
    return parameter.positional ? parameter.value_name : cli::option_name(parameter.keyword);
}

std::string option_with_value(const frontend::Parameter& parameter) {
    if (parameter.positional || parameter.value_name.empty()) {
        return typed_name(parameter);
    }
    return typed_name(parameter) + " " + parameter.value_name;
}

std::string described(const frontend::Parameter& parameter) {
    std::string text = parameter.help;
    if (parameter.required && !parameter.positional) {
        text += " (required)";
    }
    if (!parameter.excludes.empty()) {
        text += " (not with ";
        text += cli::option_name(parameter.excludes);
        text += ')';
    }
    return text;
}

std::string capitalised(const std::string& text) {
    std::string sentence = text;
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') {
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    }
    return sentence;
}

std::vector<std::string> usage_words(const cli::CommandOptions& command) {
    std::vector<std::string> words = {command.name};
    for (const frontend::Parameter& parameter : command.parameters) {
        if (parameter.required || parameter.positional) {
            words.push_back(option_with_value(parameter));
        }
    }
    words.emplace_back("[OPTIONS]");
    return words;
}

}  // namespace tbres::manual
