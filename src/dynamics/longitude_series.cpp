#include "dynamics/longitude_series.hpp"

#include <algorithm>
#include <cmath>

#include "core/constants.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/shorter_turn.hpp"

namespace tbres {

std::vector<std::vector<double>> track_longitudes(PlanetTrack& track, std::int64_t steps) {
    const TrackLayout layout = track.layout();
    std::vector<std::vector<double>> longitudes(layout.planets);
    const auto add = [&](std::size_t j, const double* position) {
        const double angle = std::atan2(position[1], position[0]);
        std::vector<double>& series = longitudes[j];
        series.push_back(series.empty() ? angle
                                        : series.back() + shorter_turn(series.back(), angle));
    };
    for (std::size_t j = 0; j < layout.planets; ++j) {
        longitudes[j].reserve(static_cast<std::size_t>(steps) + 1);
        add(j, track.start_step().data() + 3 * j);
    }
    TrackBlock block;
    for (std::int64_t done = 0; done < steps; done += ParticleIntegrator::block_steps) {
        track.fill(block, std::min(ParticleIntegrator::block_steps, steps - done));
        for (std::int64_t k = 0; k < block.steps; ++k) {
            const double* entry =
                block.step_data.data() + static_cast<std::size_t>(k) * layout.step_stride();
            for (std::size_t j = 0; j < layout.planets; ++j) {
                add(j, entry + 3 * j);
            }
        }
    }
    return longitudes;
}

double least_squares_slope(std::span<const double> y) {
    const double count = static_cast<double>(y.size());
    const double t_mean = 0.5 * (count - 1.0);
    double y_mean = 0.0;
    for (const double v : y) {
        y_mean += v;
    }
    y_mean /= count;
    double covariance = 0.0;
    double variance = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double dt = static_cast<double>(i) - t_mean;
        covariance += dt * (y[i] - y_mean);
        variance += dt * dt;
    }
    return covariance / variance;
}

}  // namespace tbres
