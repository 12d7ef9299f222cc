#include "frontend/centre_forecast.hpp"

#include "core/errors.hpp"
#include "core/two_body_forecast.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/result_row.hpp"

namespace tbres::frontend {

CentreForecast centre_forecast(const PlanetTable& planets, const StrengthInput& input) {
    if (is_two_body(input.resonance)) {
        // One planet: its own motion on its circle is the whole problem.
        const LibrationForecast pendulum = forecast_two_body_libration(planets, input);
        return {pendulum, pendulum};
    }
    if (planets.central_mass() != 1.0) {
        throw InvalidInput("the centre forecast is made about one solar mass, not the " +
                           planets.system().name + " system's central mass");
    }
    const ResonantTerm term = compute_resonant_term(planets, input);
    return {forecast_libration(term, PlanetCoupling::interacting),
            forecast_libration(term, PlanetCoupling::fixed_circles)};
}

std::vector<Column<ResultRow>> forecast_columns() {
    using Row = ResultRow;
    return {
        {"forecast_centre", CellKind::real, degrees,
         [](const Row& r) { return Cell{r.forecast.value().interacting.centre}; }},
        {"forecast_width", CellKind::real, au,
         [](const Row& r) { return Cell{r.forecast.value().interacting.width}; }},
        {"forecast_centre_circles", CellKind::real, degrees,
         [](const Row& r) { return Cell{r.forecast.value().fixed_circles.centre}; }},
        {"forecast_width_circles", CellKind::real, au,
         [](const Row& r) { return Cell{r.forecast.value().fixed_circles.width}; }},
    };
}

}  // namespace tbres::frontend
