#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/strength.hpp"
#include "core/strength_assessment.hpp"
#include "dynamics/libration.hpp"
#include "dynamics/verification_grid.hpp"
#include "frontend/centre_forecast.hpp"
#include "frontend/verification_verdict.hpp"
#include "frontend/two_body_neighbours.hpp"

namespace tbres::frontend {

// The catalogue body that a row of `bodies` was computed for: its name and
// its own semi-major axis (au); its e, inc and argper are the row's orbit.
struct RowBody {
    std::string name;
    double a;
    // Its mean osculating a over a short integration, when its window was
    // about that (WindowOn::mean).
    std::optional<double> mean_a = std::nullopt;

    // The a its window is about.
    double window_a() const { return mean_a.value_or(a); }
};

// One computed resonance as every front end shows it: its number n in the
// search order (1-based; it stays with the resonance when rows are sorted),
// what was computed, the result and its assessment, with convergence drho
// on the grid of twice the samples; for `bodies`, the body as well; for a
// survey that verifies its rows, the verdict of the resonance's verification;
// with forecast, the resonant term's forecast of its libration; for bodies
// that verify their rows, the body's own critical angle judged.
// A body's critical angle over its run as its verdict saw it: one value a
// bin of the filter (LibrationCriterion), at the mean time of the bin's
// samples (years from the body's epoch), the angle (degrees in [0, 360), the
// mean direction of its samples) and the body's osculating a (au, the mean
// of its samples).
struct AngleSeries {
    std::vector<double> t;
    std::vector<double> sigma;
    std::vector<double> a;
};

struct ResultRow {
    std::size_t n;
    StrengthInput input;
    Strength strength;
    StrengthAssessment assessment;
    std::optional<double> drho_2n;
    std::shared_ptr<const RowBody> body = nullptr;
    std::optional<VerificationVerdict> nbody = std::nullopt;
    std::optional<CentreForecast> forecast = std::nullopt;
    // For bodies --verify, the row's critical angle judged in the body's
    // integration among the planets.
    std::optional<AngleVerdict> body_verdict = std::nullopt;
    // And what that verdict can be taken for (body_trust()).
    std::optional<Trust> body_trust = std::nullopt;
    // With the bodies run's angles, the series the verdict was made from.
    std::shared_ptr<const AngleSeries> body_angles = nullptr;
    // With two-body rows possible beside three-body ones, the strongest
    // two-body zone the row lies in (two_body_neighbours.hpp).
    std::optional<TwoBodyNeighbour> neighbour = std::nullopt;
};

}  // namespace tbres::frontend
