#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/planets.hpp"
#include "frontend/given_values.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// One parameter of a run, as every front end takes it: its keyword ("max_p",
// the Python keyword; the command line's option is "--max-p"), the name of
// its value in a usage text ("N"; none for a flag), what it means, and how
// it is given: required, repeatable (each time one more value), positional
// (the command line's argument without an option), or excluding another.
struct Parameter {
    std::string keyword;
    std::string value_name;
    std::string help;
    bool required = false;
    bool repeatable = false;
    bool positional = false;
    std::string excludes = {};
};

// The checked settings of one run, of whichever subcommand.
using AnySettings =
    std::variant<SurveySettings, StrengthSettings, BodiesSettings, MapSettings, VerifySettings>;

// A subcommand: its name, what it does, its parameters in the order of its
// usage text, and the check that turns the values given into its settings.
struct Subcommand {
    std::string name;
    std::string summary;
    std::vector<Parameter> parameters;
    AnySettings (*settings)(const GivenValues& given, const PlanetTable& planets);
};

// survey, strength, bodies, map and verify. A new subcommand is one more entry here
// (subcommands.cpp), with its settings (run_settings.hpp), its columns
// (result_columns.hpp) and its run (computed_rows.hpp), and one more
// alternative of AnySettings, which every front end then runs.
const std::vector<Subcommand>& subcommands();

// The subcommand of that name, or nullptr.
const Subcommand* find_subcommand(std::string_view name);

}  // namespace tbres::frontend
