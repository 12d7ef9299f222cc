// tbres map: the strengths of one resonance, or of a survey's resonances,
// at every point of a grid of orbits. Job j is resonance j mod R at grid
// point j / R (R resonances); the points run with e slowest and argper
// fastest, so the rows are in that order too.
#include <utility>
#include <vector>

#include "cli/commands.hpp"
#include "cli/extra_columns.hpp"
#include "cli/usage_error.hpp"
#include "core/parameter_rules.hpp"
#include "core/resonance_search.hpp"

namespace tbres::cli {

namespace {

// The resonances mapped and the a each is evaluated at.
struct Mapped {
    std::vector<Resonance> resonances;
    std::vector<double> a;
};

Mapped one_resonance(const MapResonance& one, const PlanetTable& planets,
                     const RunContext& context) {
    const auto location = nominal_location(planets, one.pair, one.k0, one.k1, one.k2);
    if (!location) {
        throw UsageError(std::string(context.program) + " map: --k: '" + std::to_string(one.k0) +
                         "," + std::to_string(one.k1) + "," + std::to_string(one.k2) +
                         "' is not allowed: " + std::string(rule::located));
    }
    return Mapped{{Resonance{one.pair.first, one.pair.second, one.k0, one.k1, one.k2, *location}},
                  {one.a.value_or(*location)}};
}

Mapped survey_resonances(const MapSurvey& survey, const PlanetTable& planets) {
    Mapped mapped;
    mapped.resonances = search_resonances(survey.bounds, planets).resonances;
    for (const Resonance& resonance : mapped.resonances) {
        mapped.a.push_back(resonance.location);
    }
    return mapped;
}

// The orbit of grid point `point` (e slowest, argper fastest).
Orbit grid_orbit(const MapSettings& settings, std::size_t point) {
    const std::size_t w = point % settings.argper.count;
    const std::size_t rest = point / settings.argper.count;
    const std::size_t i = rest % settings.inc.count;
    const std::size_t e = rest / settings.inc.count;
    return Orbit{settings.e.value(e), settings.inc.value(i), settings.argper.value(w)};
}

}  // namespace

void run_map(const MapSettings& settings, const RunContext& context) {
    const PlanetTable planets;
    const Mapped mapped = settings.resonance ? one_resonance(*settings.resonance, planets, context)
                                             : survey_resonances(*settings.survey, planets);
    const RunDescription run = describe(described_program, settings);
    const ExtraColumns columns = grid_columns();
    OpenedOutput opened =
        open_output(context, "map", settings.output,
                    ResultOutput::header(settings.output, run, planets, columns),
                    ResultOutput::csv_fields(settings.output, columns));
    const std::size_t per_point = mapped.resonances.size();
    const std::size_t total =
        settings.e.count * settings.inc.count * settings.argper.count * per_point;
    ResultOutput output(std::move(opened.file), settings.output, run, planets,
                        context.output_lock, columns,
                        continuation_of_rows(context, "map", settings.output, opened.state, total));
    const std::size_t first = output.first_row();
    const auto input_of = [&](std::size_t job) {
        const std::size_t r = job % per_point;
        return StrengthInput{mapped.resonances[r], mapped.a[r], grid_orbit(settings, job / per_point)};
    };
    compute_jobs(
        context, planets, settings.output, total - first,
        [&](std::size_t job) { return input_of(first + job); },
        [&](std::size_t job, const ComputedJob& c) {
            const std::size_t index = first + job;
            output.add(ResultRow{index % per_point + 1, input_of(index), c.strength, c.assessment,
                                 c.drho_2n});
        });
    output.finish();
}

}  // namespace tbres::cli
