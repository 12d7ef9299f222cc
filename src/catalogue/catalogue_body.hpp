#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tbres::catalogue {

// Where a body's elements stand with respect to the method, which needs a
// bound elliptic orbit: 0 <= e < 1, 0 < a <= semi_major_axis_limit, every
// element finite, and the inclination from 0 to 180 degrees as every front
// end takes it. A body outside is not an error of the catalogue; the
// caller skips and counts it.
enum class BodyDomain {
    inside,
    non_finite,              // an element is infinite or NaN
    negative_eccentricity,   // e < 0
    unbound,                 // e >= 1
    axis_not_positive,       // a <= 0
    axis_too_large,          // a > semi_major_axis_limit
    inclination_outside,     // inc < 0 or inc > 180
};

// One body of a catalogue, with its elements as written in the file.
struct CatalogueBody {
    std::string name;        // readable designation, or packed designation, or the name column
    double a = 0.0;          // semi-major axis, au
    double e = 0.0;          // eccentricity
    double inc = 0.0;        // inclination, degrees
    double argper = 0.0;     // argument of perihelion, degrees
    std::uint64_t line = 0;  // 1-based line of the file it was read from
    BodyDomain domain = BodyDomain::inside;
    // Where the body is on its orbit, when the catalogue says: the epoch of
    // the elements (Julian date, TT), the mean anomaly at it and the
    // longitude of the ascending node (degrees, ecliptic and equinox J2000
    // as the other angles). Only an integration of the body needs them.
    std::optional<double> epoch = std::nullopt;
    std::optional<double> mean_anomaly = std::nullopt;
    std::optional<double> node = std::nullopt;
};

// The domain of elements, checked in the order of the enumeration: a body
// with a NaN eccentricity is `non_finite`, not `unbound`.
//   (a 2.77, e 0.08) -> inside       (a 2.77, e 1.0) -> unbound
//   (a 2.77, e -0.0) -> inside       (a 0.0, e 0.5) -> axis_not_positive
BodyDomain domain_of(double a, double e, double inc, double argper);

// A short reason for a body outside the domain, e.g. "e >= 1"; "" for inside.
std::string_view describe(BodyDomain domain);

}  // namespace tbres::catalogue
