#include "core/curve_extremes.hpp"

#include "core/errors.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace tbres {

namespace {

enum class Kind { none, minimum, maximum };

// A run of equal neighbouring samples: `length` samples from `start` on, on
// the circle.
struct Run {
    std::size_t start;
    std::size_t length;
};

// The samples on the circle: index j + S is sample j again.
class Circle {
public:
    explicit Circle(std::span<const double> rho) : rho_(rho) {}

    std::size_t size() const { return rho_.size(); }
    double at(std::size_t j) const { return rho_[j % size()]; }
    double before(const Run& run) const { return at(run.start + size() - 1); }
    double after(const Run& run) const { return at(run.start + run.length); }

    // The run holding sample j; the whole circle when every sample is equal.
    Run run_through(std::size_t j) const {
        const double value = at(j);
        std::size_t start = j % size() + size();
        std::size_t length = 1;
        while (length < size() && at(start - 1) == value) {
            --start;
            ++length;
        }
        while (length < size() && at(start + length) == value) {
            ++length;
        }
        return Run{start % size(), length};
    }

    // Whether the run is a local minimum, a local maximum or neither.
    Kind kind(const Run& run) const {
        const double value = at(run.start);
        const double left = before(run);
        const double right = after(run);
        if (!std::isfinite(value) || !std::isfinite(left) || !std::isfinite(right)) {
            return Kind::none;
        }
        if (left > value && right > value) {
            return Kind::minimum;
        }
        if (left < value && right < value) {
            return Kind::maximum;
        }
        return Kind::none;
    }

    // The vertex of the parabola through the sample before the run, the run's
    // middle and the sample after it, at spacings of (length + 1)/2 steps.
    Extremum vertex(const Run& run) const {
        const double value = at(run.start);
        const double left = before(run);
        const double right = after(run);
        const double t = (left - right) / (2.0 * (left - 2.0 * value + right));
        const double middle = static_cast<double>(run.start) +
                              0.5 * static_cast<double>(run.length - 1);
        const double offset = t * 0.5 * static_cast<double>(run.length + 1);
        return Extremum{degrees_on_circle(middle + offset), value - 0.25 * (left - right) * t};
    }

    Extremum sample(std::size_t j) const {
        return Extremum{degrees_on_circle(static_cast<double>(j)), rho_[j]};
    }

private:
    // Sample position x (in steps) as sigma in [0, 360).
    double degrees_on_circle(double x) const {
        double sigma = x * 360.0 / static_cast<double>(size());
        if (sigma < 0.0) {
            sigma += 360.0;
        } else if (sigma >= 360.0) {
            sigma -= 360.0;
        }
        return sigma < 360.0 ? sigma : 0.0;
    }

    std::span<const double> rho_;
};

// The first sample at which a run starts: one that differs from (or is not
// comparable with) the sample before it; 0 when all samples are equal.
std::size_t first_run_start(const Circle& circle) {
    for (std::size_t j = 0; j < circle.size(); ++j) {
        if (!(circle.at(j) == circle.at(j + circle.size() - 1))) {
            return j;
        }
    }
    return 0;
}

bool by_sigma(const Extremum& x, const Extremum& y) { return x.sigma < y.sigma; }

// The first finite sample that `better` prefers to every other, if any.
template <class Better>
std::optional<std::size_t> first_best(std::span<const double> rho, Better better) {
    std::optional<std::size_t> best;
    for (std::size_t j = 0; j < rho.size(); ++j) {
        if (std::isfinite(rho[j]) && (!best || better(rho[j], rho[*best]))) {
            best = j;
        }
    }
    return best;
}

std::optional<Extremum> global_extremum(const Circle& circle, std::optional<std::size_t> j,
                                        Kind wanted) {
    if (!j) {
        return std::nullopt;
    }
    const Run run = circle.run_through(*j);
    return circle.kind(run) == wanted ? circle.vertex(run) : circle.sample(*j);
}

}  // namespace

CurveExtremes find_extremes(std::span<const double> rho) {
    if (rho.size() < 3) {
        throw InvalidInput("find_extremes: at least 3 samples are needed, got " +
                                    std::to_string(rho.size()));
    }
    const Circle circle(rho);
    CurveExtremes found;
    const std::size_t first = first_run_start(circle);
    for (std::size_t done = 0; done < rho.size();) {
        const Run run = circle.run_through(first + done);
        const Kind kind = circle.kind(run);
        if (kind == Kind::minimum) {
            found.minima.push_back(circle.vertex(run));
        } else if (kind == Kind::maximum) {
            found.maxima.push_back(circle.vertex(run));
        }
        done += run.length;
    }
    std::sort(found.minima.begin(), found.minima.end(), by_sigma);
    std::sort(found.maxima.begin(), found.maxima.end(), by_sigma);
    found.global_min = global_extremum(
        circle, first_best(rho, [](double x, double y) { return x < y; }), Kind::minimum);
    found.global_max = global_extremum(
        circle, first_best(rho, [](double x, double y) { return x > y; }), Kind::maximum);
    return found;
}

}  // namespace tbres
