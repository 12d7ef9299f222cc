#include "catalogue/catalogue_body.hpp"

#include <cmath>

#include "core/parameter_bounds.hpp"

namespace tbres::catalogue {

BodyDomain domain_of(double a, double e, double inc, double argper) {
    if (!std::isfinite(a) || !std::isfinite(e) || !std::isfinite(inc) || !std::isfinite(argper)) {
        return BodyDomain::non_finite;
    }
    if (e < 0.0) {
        return BodyDomain::negative_eccentricity;
    }
    if (e >= 1.0) {
        return BodyDomain::unbound;
    }
    if (a <= 0.0) {
        return BodyDomain::axis_not_positive;
    }
    if (a > semi_major_axis_limit) {
        return BodyDomain::axis_too_large;
    }
    if (inc < 0.0 || inc > inclination_limit) {
        return BodyDomain::inclination_outside;
    }
    return BodyDomain::inside;
}

std::string_view describe(BodyDomain domain) {
    switch (domain) {
    case BodyDomain::inside:
        return "";
    case BodyDomain::non_finite:
        return "non-finite element";
    case BodyDomain::negative_eccentricity:
        return "e < 0";
    case BodyDomain::unbound:
        return "e >= 1";
    case BodyDomain::axis_not_positive:
        return "a <= 0";
    case BodyDomain::axis_too_large:
        return "a > 1e100";
    case BodyDomain::inclination_outside:
        return "inc outside [0, 180]";
    }
    return "";
}

}  // namespace tbres::catalogue
