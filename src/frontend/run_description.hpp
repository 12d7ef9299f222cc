#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "catalogue/catalogue_facts.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/run_settings.hpp"
#include "frontend/verification_plan.hpp"

namespace tbres::frontend {

// What a results file says about the run that made it: the normalised
// command and every parameter that can change a number in it. Parameters
// that cannot (threads, and the output's path, format and progress line)
// are left out, so the same computation always gives the same bytes.
struct RunDescription {
    std::string command;                  // "tbres survey --max-p 8 --max-q 4 --planets 5-6 ..."
    nlohmann::ordered_json parameters;    // {"max_p": 8, "max_q": 4, "pairs": [[5, 6]], ...}
};

RunDescription describe(std::string_view program, const SurveySettings& settings);
RunDescription describe(std::string_view program, const StrengthSettings& settings);

// A bodies run names its catalogue by path, size and hash, so that a
// continued run can tell a changed catalogue, and lists the bodies skipped.
RunDescription describe(std::string_view program, const BodiesSettings& settings,
                        const catalogue::CatalogueFacts& catalogue);
RunDescription describe(std::string_view program, const MapSettings& settings);

// The run with the options that choose its planetary system after the
// subcommand's name (ChosenSystem::arguments, "" for the Solar System):
//   "tbres survey --max-p 8 ..." -> "tbres survey --system jupiter --max-p 8 ...".
RunDescription with_system(RunDescription run, std::string_view system_arguments);

// A verification names every setting of its particles' runs as its plan
// made them (given or chosen, with the reason of each choice), and what its
// verdict is judged against (the forecast and the run's floor).
RunDescription describe(std::string_view program, const VerifySettings& settings,
                        const VerificationPlan& plan);

// A word of a command line as a POSIX shell reads it back: bare when it
// holds only letters, digits and "%+,-./:=@_", else in single quotes.
//   "cat.dat" -> cat.dat     "my cat.dat" -> 'my cat.dat'     "it's" -> 'it'\''s'
std::string shell_word(std::string_view word);

}  // namespace tbres::frontend
