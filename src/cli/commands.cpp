#include "cli/commands.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "cli/result_output.hpp"
#include "cli/run_description.hpp"
#include "cli/usage_error.hpp"
#include "core/parameter_rules.hpp"
#include "core/resonance_search.hpp"

namespace tbres::cli {

namespace {

// Computes the inputs from the first one the output lacks, and hands the
// rows to the output in order.
void compute_rows(const RunContext& context, const PlanetTable& planets,
                  const std::vector<StrengthInput>& inputs, const OutputSettings& settings,
                  ResultOutput& output) {
    const std::size_t first = output.streams() ? output.first_row() : 0;
    compute_jobs(
        context, planets, settings, inputs.size() - first,
        [&](std::size_t job) { return inputs[first + job]; },
        [&](std::size_t job, const ComputedJob& c) {
            output.add(ResultRow{first + job + 1, inputs[first + job], c.strength, c.assessment,
                                 c.drho_2n});
        });
    output.finish();
}

// The rows a survey of `found` resonances writes.
std::size_t survey_rows(std::size_t found, const OutputSettings& settings) {
    return settings.top ? std::min(found, static_cast<std::size_t>(*settings.top)) : found;
}

}  // namespace

void run_survey(const SurveySettings& settings, const RunContext& context) {
    const PlanetTable planets;
    const RunDescription run = describe(described_program, settings);
    OpenedOutput opened =
        open_output(context, "survey", settings.output,
                    ResultOutput::header(settings.output, run, planets),
                    ResultOutput::csv_fields(settings.output));
    const SearchResult found = search_resonances(settings.bounds, planets);
    std::vector<StrengthInput> inputs;
    inputs.reserve(found.resonances.size());
    for (const Resonance& resonance : found.resonances) {
        inputs.push_back(StrengthInput{resonance, resonance.location, settings.orbit});
    }
    ResultOutput output(std::move(opened.file), settings.output, run, planets,
                        context.output_lock, {},
                        continuation_of_rows(context, "survey", settings.output, opened.state,
                                             survey_rows(inputs.size(), settings.output)));
    compute_rows(context, planets, inputs, settings.output, output);
}

void run_strength(const StrengthSettings& settings, const RunContext& context) {
    const PlanetTable planets;
    const auto location =
        nominal_location(planets, settings.pair, settings.k0, settings.k1, settings.k2);
    if (!location) {
        throw UsageError(std::string(context.program) + " strength: --k: '" +
                         std::to_string(settings.k0) + "," + std::to_string(settings.k1) + "," +
                         std::to_string(settings.k2) +
                         "' is not allowed: " + std::string(rule::located));
    }
    const Resonance resonance{settings.pair.first, settings.pair.second, settings.k0,
                              settings.k1,         settings.k2,          *location};
    ResultOutput output(open_output(context, "strength", settings.output, {}, {}).file,
                        settings.output, describe(described_program, settings), planets,
                        context.output_lock);
    compute_rows(context, planets,
                 {StrengthInput{resonance, settings.a.value_or(*location), settings.orbit}},
                 settings.output, output);
}

}  // namespace tbres::cli
