#include "manual/bash_completion.hpp"

#include "cli/command_options.hpp"
#include "manual/option_words.hpp"
#include "systems/builtin_systems.hpp"

namespace tbres::manual {

namespace {

// How the word after an option, or in a positional parameter's place, is
// completed: "positional" (files, in the place of bodies' FILE), "flag" (the
// option takes no value: the options again), "system" (NAME|FILE: the
// built-in systems' names and the files), "file" (another value name with
// FILE: the files) or "value" (not completed).
std::string completion_kind(const frontend::Parameter& parameter) {
    if (parameter.positional) {
        return "positional";
    }
    if (parameter.value_name.empty()) {
        return "flag";
    }
    if (parameter.value_name.find("NAME|FILE") != std::string::npos) {
        return "system";
    }
    return parameter.value_name.find("FILE") != std::string::npos ? "file" : "value";
}

std::string subcommand_words() {
    std::string words;
    for (const cli::CommandOptions& command : cli::command_options()) {
        words += command.name + " ";
    }
    return words + "--help --version";
}

std::string system_words() {
    std::string words;
    for (const BuiltinSystem& system : builtin_systems()) {
        words += words.empty() ? "" : " ";
        words += system.name;
    }
    return words;
}

// _tbres_options SUBCOMMAND: the options it takes, --help last.
std::string options_function() {
    std::string text = "_tbres_options() {\n    case $1 in\n";
    for (const cli::CommandOptions& command : cli::command_options()) {
        std::string words;
        for (const frontend::Parameter& parameter : command.parameters) {
            if (!parameter.positional) {
                words += typed_name(parameter) + " ";
            }
        }
        text += "        " + command.name + ") echo \"" + words + "--help\" ;;\n";
    }
    return text + "    esac\n}\n";
}

// _tbres_value SUBCOMMAND OPTION: the completion kind of the subcommand's
// option (OPTION "": of its positional parameter); value for the options
// whose values are not completed and for those it does not have.
std::string value_function() {
    std::string text = "_tbres_value() {\n    case \"$1 $2\" in\n";
    for (const cli::CommandOptions& command : cli::command_options()) {
        for (const frontend::Parameter& parameter : command.parameters) {
            const std::string kind = completion_kind(parameter);
            if (kind != "value") {
                const std::string option = parameter.positional ? "" : typed_name(parameter);
                text += "        \"" + command.name + " " + option + "\") echo " + kind + " ;;\n";
            }
        }
    }
    return text + "        *) echo value ;;\n    esac\n}\n";
}

}  // namespace

std::string bash_completion() {
    return "# bash completion of tbres and tbres-mpi: the subcommands, their options and the\n"
           "# files or built-in systems their values name. Made by the build from the command\n"
           "# line's table of options (tbres-manual); do not edit.\n\n" +
           options_function() + "\n" + value_function() +
           "\n"
           "_tbres() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option=\n"
           "    COMPREPLY=()\n"
           "    if ((COMP_CWORD == 1)); then\n"
           "        COMPREPLY=($(compgen -W \"" + subcommand_words() + "\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    local command=${COMP_WORDS[1]}\n"
           "    # The option whose value is typed: --output FILE or --output=FILE.\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur= option=$prev\n"
           "    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then\n"
           "        option=${COMP_WORDS[COMP_CWORD-2]}\n"
           "    elif [[ $prev == --* ]]; then\n"
           "        option=$prev\n"
           "    fi\n"
           "    local kind=flag\n"
           "    [[ -n $option ]] && kind=$(_tbres_value \"$command\" \"$option\")\n"
           "    if [[ $kind == flag && $cur != -* &&\n"
           "          $(_tbres_value \"$command\" \"\") == positional ]]; then\n"
           "        kind=positional\n"
           "    fi\n"
           "    case $kind in\n"
           "        file | positional)\n"
           "            compopt -o filenames 2>/dev/null\n"
           "            COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
           "        system)\n"
           "            compopt -o filenames 2>/dev/null\n"
           "            COMPREPLY=($(compgen -W \"" + system_words() + "\" -- \"$cur\")"
           " $(compgen -f -- \"$cur\")) ;;\n"
           "        flag) COMPREPLY=($(compgen -W \"$(_tbres_options \"$command\")\" -- \"$cur\")) ;;\n"
           "    esac\n"
           "}\n"
           "complete -F _tbres tbres tbres-mpi\n";
}

}  // namespace tbres::manual
