#pragma once

#include <vector>

#include "core/planets.hpp"
#include "core/resonant_term.hpp"
#include "core/strength.hpp"
#include "frontend/columns.hpp"

namespace tbres::frontend {

struct ResultRow;

// What the resonant term (core/resonant_term.hpp) forecasts of a libration
// in the row's resonance at its orbit: with the planets moving each other,
// the motion real bodies feel, and with the planets on fixed circles, the
// motion of verify's circular model. Against N-body grids of the main
// belt's strongest Jupiter-Saturn resonances its centre was the measured
// centre within 30 degrees in 12 of 14 zones on fixed circles, 14 of 15
// with the planets interacting on circles and 9 of 10 in the solar system,
// where sigma_min was in 10, 2 and 2 (docs/studies/verification.md).
struct CentreForecast {
    LibrationForecast interacting;
    LibrationForecast fixed_circles;
};

// The forecast of `input` (at its a). A two-body resonance's is
// forecast_two_body_libration()'s in both, about any central mass. About a
// central mass M other than the Sun's a three-body term is computed for the
// same system with every mass divided by M (so one solar mass in the
// middle), and carried back by the scale law of the averaged motion
// (README: The strength about another central mass): with every mass times
// M the term's energy is M times, its K'' = -3 k0^2 / a^2 the same at fixed a
// and its momentum J = sqrt(M a) / k0 sqrt(M) times, so the pendulum's
// centre and width in a stay and its period is 1/sqrt(M) times.
// Throws InvalidInput for an input the strength refuses.
CentreForecast centre_forecast(const PlanetTable& planets, const StrengthInput& input);

// The columns a row's forecast adds:
//   forecast_centre, forecast_width    (degrees, au: planets interacting)
//   forecast_centre_circles, forecast_width_circles   (planets on circles)
std::vector<Column<ResultRow>> forecast_columns();

}  // namespace tbres::frontend
