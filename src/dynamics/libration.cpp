#include "dynamics/libration.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "core/errors.hpp"
#include "dynamics/orbital_elements.hpp"
#include "dynamics/shorter_turn.hpp"

namespace tbres {

AngleClassifier::AngleClassifier(const LibrationCriterion& criterion, std::int64_t samples,
                                 bool keep_filtered)
    : samples_per_bin_(criterion.samples_per_bin),
      bins_(criterion.samples_per_bin > 0 ? samples / criterion.samples_per_bin : 0),
      half_bins_((bins_ + 1) / 2),
      windows_(criterion.windows),
      keep_filtered_(keep_filtered) {
    if (criterion.samples_per_bin < 1 || criterion.windows < 1) {
        throw InvalidInput("libration criterion: samples per bin and windows must be at least 1");
    }
    if (bins_ < windows_) {
        throw InvalidInput("libration criterion: " + std::to_string(samples) +
                           " samples make " + std::to_string(bins_) + " bins of " +
                           std::to_string(samples_per_bin_) + ", fewer than the " +
                           std::to_string(windows_) + " windows");
    }
    librating_.reserve(static_cast<std::size_t>(windows_));
    if (keep_filtered_) {
        filtered_.reserve(static_cast<std::size_t>(bins_));
    }
}

void AngleClassifier::add(double radians) {
    if (bins_closed_ == bins_) {
        return;
    }
    add_direction(std::cos(radians), std::sin(radians));
}

void AngleClassifier::add_direction(double cosine, double sine) {
    if (bins_closed_ == bins_) {
        return;
    }
    bin_cos_ += cosine;
    bin_sin_ += sine;
    if (++in_bin_ == samples_per_bin_) {
        close_bin();
    }
}

void AngleClassifier::close_bin() {
    const double value = std::atan2(bin_sin_, bin_cos_);
    bin_cos_ = 0.0;
    bin_sin_ = 0.0;
    in_bin_ = 0;
    if (bins_closed_ == 0) {
        unwrapped_ = value;
        run_low_ = value;
        run_high_ = value;
    } else {
        unwrapped_ += shorter_turn(last_, value);
        run_low_ = std::min(run_low_, unwrapped_);
        run_high_ = std::max(run_high_, unwrapped_);
    }
    last_ = value;
    if (current_bins_ == 0) {
        current_ = {unwrapped_, unwrapped_};
    } else {
        current_.low = std::min(current_.low, unwrapped_);
        current_.high = std::max(current_.high, unwrapped_);
    }
    ++current_bins_;
    ++bins_closed_;
    if (bins_closed_ == half_bins_) {
        first_half_librating_ = run_high_ - run_low_ < two_pi;
    }
    if (keep_filtered_) {
        filtered_.push_back(wrap_degrees(value / degree));
    }
    if (bins_closed_ == (windows_closed_ + 1) * bins_ / windows_) {
        close_window();
    }
}

void AngleClassifier::close_window() {
    if (current_.high - current_.low < two_pi) {
        librating_.push_back(current_);
    }
    ++windows_closed_;
    current_bins_ = 0;
}

AngleVerdict AngleClassifier::verdict() const {
    AngleVerdict v;
    v.librating = bins_closed_ == bins_ && run_high_ - run_low_ < two_pi;
    v.librating_first_half = first_half_librating_;
    v.fraction = static_cast<double>(librating_.size()) / static_cast<double>(windows_);
    if (librating_.empty()) {
        return v;
    }
    double centre = 0.5 * (run_low_ + run_high_);
    if (!v.librating) {
        double sum_cos = 0.0;
        double sum_sin = 0.0;
        for (const Window& w : librating_) {
            const double middle = 0.5 * (w.low + w.high);
            sum_cos += std::cos(middle);
            sum_sin += std::sin(middle);
        }
        centre = std::atan2(sum_sin, sum_cos);
    }
    double amplitude = 0.0;
    for (const Window& w : librating_) {
        const double middle = 0.5 * (w.low + w.high);
        const double near = centre + two_pi * std::nearbyint((middle - centre) / two_pi);
        amplitude = std::max({amplitude, w.high - near, near - w.low});
    }
    v.centre = wrap_degrees(centre / degree);
    v.amplitude = amplitude / degree;
    return v;
}

AngleVerdict classify_angle(std::span<const double> degrees, const LibrationCriterion& criterion) {
    AngleClassifier classifier(criterion, static_cast<std::int64_t>(degrees.size()));
    for (const double d : degrees) {
        classifier.add(d * degree);
    }
    return classifier.verdict();
}

}  // namespace tbres
