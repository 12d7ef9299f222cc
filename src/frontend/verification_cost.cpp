/*
 * Prices a verification before it runs, in time and in memory. The grid's steps divided by a
 * measured rate give the seconds, and the memory check multiplies the particles by the bytes each
 * one holds and refuses too large a grid by throwing. The functions keep no state and need no
 * order of calls.
 */
#include "frontend/verification_cost.hpp"

#include <cmath>
#include <cstdio>

#include "core/errors.hpp"

namespace tbres::frontend {

namespace {

std::string gigabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
    return text;
}

}  // namespace

double particle_steps_per_second(PlanetModel model) {
    return model == PlanetModel::circular ? 8.7e6 : 6.6e6;
}

double particle_steps(const VerificationSettings& settings) {
    const double particles =
        static_cast<double>(settings.a_points) * static_cast<double>(settings.sigma_points);
    // Dividing by the run's years turns the three trial runs into a share of one full run: 500
    // years of calibration against 1e5 years give 0.015, so 1.5 percent more steps.
    const double trials = settings.starting_a == StartingA::mean
                              ? 3.0 * settings.calibration_years / settings.run.years
                              : 0.0;
    return particles * (settings.run.years / settings.run.step_years) * (1.0 + trials);
}

double estimated_seconds(const VerificationSettings& settings, unsigned threads) {
    return particle_steps(settings) /
           (particle_steps_per_second(settings.model) * static_cast<double>(threads));
}

std::string duration_text(double seconds) {
    char text[48];
    // A larger unit takes over at two of itself: 7199 seconds read 120 min, 7200 read 2.0 hours.
    if (seconds < 2.0 * 3600.0) {
        std::snprintf(text, sizeof text, "%.0f min", seconds / 60.0);
    } else if (seconds < 2.0 * 86400.0) {
        std::snprintf(text, sizeof text, "%.1f hours", seconds / 3600.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f days", seconds / 86400.0);
    }
    return text;
}

void check_grid_memory(std::uint64_t particles, std::uint64_t memory, const std::string& grid) {
    // Multiplied as doubles, because a 64-bit integer product could wrap and let a huge grid pass.
    const double needed = static_cast<double>(particles) * static_cast<double>(bytes_per_particle);
    if (memory == 0 || needed <= static_cast<double>(memory)) {
        return;
    }
    throw InvalidInput(grid + " make " + std::to_string(particles) +
                       " particles, whose rows would need " + gigabytes(needed) +
                       ", more than this machine's " + gigabytes(static_cast<double>(memory)) +
                       ": at most " + std::to_string(memory / bytes_per_particle) +
                       " particles here");
}

}  // namespace tbres::frontend
