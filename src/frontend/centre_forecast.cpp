#include "frontend/centre_forecast.hpp"

#include <cmath>

#include "core/errors.hpp"
#include "core/two_body_forecast.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/result_row.hpp"

namespace tbres::frontend {

namespace {

// The system with every mass divided by the central mass: its central mass
// is one solar mass, its distances the same.
PlanetTable about_one_solar_mass(const PlanetTable& planets) {
    SystemDescription scaled = planets.system();
    const double m = scaled.central.mass;
    scaled.central.mass = 1.0;
    for (Companion& companion : scaled.companions) {
        companion.mass /= m;
    }
    return PlanetTable(scaled);
}

// A forecast about one solar mass carried to a central mass of m: the
// centre and width stay, the energy scales as m and the period as 1/sqrt(m).
LibrationForecast scaled(LibrationForecast f, double m) {
    f.half_range *= m;
    f.period /= std::sqrt(m);
    return f;
}

}  // namespace

CentreForecast centre_forecast(const PlanetTable& planets, const StrengthInput& input) {
    if (is_two_body(input.resonance)) {
        // One planet: its own motion on its circle is the whole problem.
        const LibrationForecast pendulum = forecast_two_body_libration(planets, input);
        return {pendulum, pendulum};
    }
    const double m = planets.central_mass();
    if (m == 1.0) {
        const ResonantTerm term = compute_resonant_term(planets, input);
        return {forecast_libration(term, PlanetCoupling::interacting),
                forecast_libration(term, PlanetCoupling::fixed_circles)};
    }
    const ResonantTerm term = compute_resonant_term(about_one_solar_mass(planets), input);
    return {scaled(forecast_libration(term, PlanetCoupling::interacting), m),
            scaled(forecast_libration(term, PlanetCoupling::fixed_circles), m)};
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
