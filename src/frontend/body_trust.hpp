#pragma once

#include <optional>
#include <string_view>

#include "core/resonant_term.hpp"
#include "dynamics/libration.hpp"
#include "dynamics/verdict_trust.hpp"

namespace tbres::frontend {

// What a body's critical angle did over its run: librated throughout
// (whole-run libration, fraction 1), librated in some of the run's windows
// (a temporary capture or release), or librated in none.
enum class AngleKind { libration, transient, circulation };

// "libration", "transient", "circulation".
std::string_view angle_kind_name(AngleKind kind);

AngleKind angle_kind(const AngleVerdict& verdict);

// The libration period (years) at amplitude `amplitude` (degrees) of a
// pendulum whose small-amplitude period is `small_period`:
// small_period (2/pi) K(sin(amplitude/2)), K the complete elliptic integral
// of the first kind; unbounded at 180 degrees.
//   (1000 years, 90 degrees) -> 1180.34 years
double libration_period_at(double small_period, double amplitude);

// The trust of a body's verdict on one row, a run of `run_years` of a body
// at `a` au about one solar mass: short where the run is shorter than 20
// orbits or three libration periods (at the measured amplitude where it
// librates, else the forecast's small-amplitude period; none without a
// forecast), else measured.
Trust body_trust(const AngleVerdict& verdict, const std::optional<LibrationForecast>& forecast,
                 double a, double run_years);

}  // namespace tbres::frontend
