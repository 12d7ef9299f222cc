/*
 * Settles which planets a run computes with and writes down the command-line words that would
 * choose them again. chosen_system() first gets a base system from given_system(), which tries the
 * default, a JSON description, a built-in name and a file path in that order, then puts the added
 * companions into it one after another. The words and the file's path are gathered along the way
 * through reference parameters. Faults found by the parser or by add_companion() come out as
 * refusals that name the parameter at fault.
 */
#include "frontend/chosen_system.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errors.hpp"
#include "core/value_text.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/run_description.hpp"
#include "systems/added_companion.hpp"
#include "systems/builtin_systems.hpp"
#include "systems/system_file.hpp"

namespace tbres::frontend {

namespace {

// "sys.json:3:7: RULE" for text that is not JSON (where is LINE:COLUMN),
// "sys.json: /companions/1/a: RULE" for a value, "sys.json: RULE" for the
// whole file.
std::string file_fault(const std::string& origin, const SystemFileError& error) {
    const std::string& where = error.where();
    if (where.empty()) {
        return origin + ": " + error.rule();
    }
    // front() needs a non-empty string, which the return above ensures.
    return origin + (where.front() == '/' ? ": " : ":") + where + ": " + error.rule();
}

SystemDescription parsed(const std::string& name, const std::string& origin,
                         const std::string& text) {
    try {
        return parse_system_file(text);
    } catch (const SystemFileError& error) {
        throw InvalidInput(name + ": " + file_fault(origin, error));
    }
}

// The description in the file at `path`, a text that names no built-in
// system; a path that is missing, not a regular file or unreadable is
// refused.
SystemDescription described_in_file(const std::string& name, const std::string& path) {
    // The error_code form does not throw. A path whose status cannot be found out, say for want of
    // permission on a directory, also counts as not existing below, and the message then gives
    // that reason.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        throw InvalidInput(name + ": '" + path + "' is neither a built-in system (" +
                           builtin_system_names() + ") nor a file: " +
                           std::strerror(error ? error.value() : ENOENT));
    }
    // status() follows symbolic links, so a link to a regular file passes. A pipe is stopped here,
    // before an open that could wait for a writer.
    if (!std::filesystem::is_regular_file(status)) {
        throw InvalidInput(name + ": '" + path +
                           "' is not a regular file: give a system description file (JSON)");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail state of `text`, not of `in`, so it goes on to the parser as
    // empty text.
    text << in.rdbuf();
    if (!in) {
        throw InvalidInput(name + ": cannot read '" + path + "': " + std::strerror(errno));
    }
    return parsed(name, path, text.str());
}

// The system given, the words of the command line that give it and the
// file it was read from.
SystemDescription given_system(const GivenValues& given, std::string& arguments,
                               std::optional<std::string>& file) {
    if (!given.has("system")) {
        return solar_system();
    }
    const GivenSystem system = given.system("system");
    const std::string name = given.name("system");
    if (system.is_description) {
        arguments += " --system " + shell_word(system.text);
        return parsed(name, "the description given", system.text);
    }
    if (auto builtin = builtin_system(system.text)) {
        // The first built-in adds no words, just as when no system is given. This relies on the
        // list starting with the system that solar_system() returns.
        if (system.text != builtin_systems().front().name) {
            arguments += " --system " + system.text;
        }
        return std::move(*builtin);
    }
    // Built-in names are tried first, so a file that bears one is not reached by that bare name.
    arguments += " --system " + shell_word(system.text);
    file = system.text;
    return described_in_file(name, system.text);
}

}  // namespace

ChosenSystem chosen_system(const GivenValues& given) {
    std::string arguments;
    std::optional<std::string> file;
    SystemDescription system = given_system(given, arguments, file);
    if (given.has("add_planet")) {
        for (const GivenCompanion& added : given.companions("add_planet", rule::added_companion)) {
            try {
                // Each companion joins the system as left by the ones before it, so their order on
                // the command line counts.
                system = add_companion(system, added.name, added.a, added.mass);
            } catch (const InvalidInput& fault) {
                refuse(given.name("add_planet"), added.quoted, fault.what());
            }
            // Written from the numbers read, not the text typed, so different spellings of one
            // value give the same words.
            arguments += " --add-planet " + shell_word(added.name + "," + shortest_text(added.a) +
                                                       "," + shortest_text(added.mass));
        }
    }
    return ChosenSystem{PlanetTable(system), arguments, file};
}

std::string builtin_system_names() {
    std::string text;
    const auto systems = builtin_systems();
    for (std::size_t j = 0; j < systems.size(); ++j) {
        // With three names the separators are "", ", " and " or "; with two, "" and " or ".
        text += (j == 0 ? "" : j + 1 == systems.size() ? " or " : ", ") + std::string(systems[j].name);
    }
    return text;
}

}  // namespace tbres::frontend
