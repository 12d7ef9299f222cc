#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tbres {

// How a critical angle sampled at regular times is judged.
//
// The criterion. The samples are first filtered by a running mean that
// removes the short-period terms: consecutive bins of samples_per_bin
// samples each give one filtered value, the direction of the mean of their
// unit vectors (cos sigma, sin sigma), so an angle that wraps through 0 is
// averaged correctly. The filtered series is unwrapped (each step taken as
// the shorter way round, in [-180, 180] degrees). The run librates when the
// unwrapped filtered angle stays within a range narrower than 360 degrees
// over the whole run: it never completes a circuit. A circulating angle
// completes one in every circulation period, so a circulation slower than
// the run cannot be told from a libration; the run must be longer than the
// slowest circulation that matters.
//
// For the fraction of the run in libration, the run's bins are cut into
// `windows` consecutive windows of (as nearly as possible) equal numbers of
// bins, and each window is judged by the same rule on its own: a temporary
// capture shows as a fraction between 0 and 1. A whole-run libration has
// fraction 1; fraction 1 with a circulating verdict means the angle slipped
// by a circuit across the windows' boundaries. Leftover samples that do not
// fill a bin are not used.
//
// The run's first half, its first (bins + 1) / 2 bins, is judged by the same
// rule as the whole run, as a run of half the length would judge it: a zone
// whose particles librate over the first half and not over the whole is
// losing them, and a longer run would find it narrower still.
struct LibrationCriterion {
    std::int32_t samples_per_bin = 20;
    std::int32_t windows = 10;
};

// The judgement of one angle over a run, in degrees.
struct AngleVerdict {
    bool librating = false;  // the whole run librates (criterion above)
    double fraction = 0.0;   // the share of the run's windows that librate
    // When some window librates (else nothing). The centre, in [0, 360): for
    // a run that librates, the middle of the range its filtered angle covers;
    // otherwise the circular mean of the middles of the librating windows'
    // ranges. The middle of the range is the centre of a symmetric libration
    // of any amplitude, where a mean of the angle would lean towards the
    // turning points the angle dwells at (about 180 degrees away near the
    // separatrix). The amplitude: the largest distance of the filtered angle
    // from the centre in the librating windows.
    std::optional<double> centre;
    std::optional<double> amplitude;
    bool librating_first_half = false;  // the run's first half librates

    friend bool operator==(const AngleVerdict&, const AngleVerdict&) = default;
};

// Judges an angle sample by sample, keeping only what the verdict needs,
// so that a long run of many particles needs no stored series.
class AngleClassifier {
public:
    // A run of `samples` samples. Throws InvalidInput unless samples_per_bin
    // and windows are at least 1 and the samples fill at least one bin per
    // window.
    AngleClassifier(const LibrationCriterion& criterion, std::int64_t samples,
                    bool keep_filtered = false);

    // The next sample, radians (any value; only its direction counts).
    void add(double radians);

    // The next sample as its direction (cos, sin) in the plane: the same as
    // add(radians) with cos and sin of the angle, without computing them.
    void add_direction(double cosine, double sine);

    // The verdict on the samples added so far. A run that stopped early (a
    // particle stopped at an encounter, say) does not librate, and the
    // windows it did not reach count as not librating.
    AngleVerdict verdict() const;

    // The filtered angle (degrees in [0, 360), one value per bin), when kept.
    const std::vector<double>& filtered() const { return filtered_; }

private:
    struct Window {
        double low;   // the unwrapped filtered angle's range in the window
        double high;
    };

    void close_bin();
    void close_window();

    std::int32_t samples_per_bin_;
    std::int64_t bins_;
    std::int64_t half_bins_;
    std::int32_t windows_;
    bool keep_filtered_;

    double bin_cos_ = 0.0;
    double bin_sin_ = 0.0;
    std::int32_t in_bin_ = 0;
    std::int64_t bins_closed_ = 0;

    double unwrapped_ = 0.0;  // the last filtered value, unwrapped
    double last_ = 0.0;       // the last filtered value, as atan2 gave it
    double run_low_ = 0.0;
    double run_high_ = 0.0;
    bool first_half_librating_ = false;
    Window current_{};
    std::int64_t current_bins_ = 0;
    std::vector<Window> librating_;
    std::int32_t windows_closed_ = 0;
    std::vector<double> filtered_;
};

// The verdict on a whole series of angles in degrees.
// Examples (1 sample a year, bins of 20, 10 windows):
//   60 + 20 sin(2 pi t / 150)         -> librating, centre 60, amplitude ~20
//   t * 360 / 5000 (one turn in 5000) -> circulating, fraction 0
AngleVerdict classify_angle(std::span<const double> degrees, const LibrationCriterion& criterion);

}  // namespace tbres
