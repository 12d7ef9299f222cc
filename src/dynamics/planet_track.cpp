#include "dynamics/planet_track.hpp"

#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "dynamics/orbital_elements.hpp"

namespace tbres {

namespace {

void put(double* at, const Vector3& v) {
    at[0] = v.x;
    at[1] = v.y;
    at[2] = v.z;
}

Vector3 circle_position(const SystemPlanet& p, double time) {
    const double theta = p.longitude + p.mean_motion * time;
    return {p.radius * std::cos(theta), p.radius * std::sin(theta), 0.0};
}

}  // namespace

PlanetTrack::PlanetTrack(const PlanetSystem& system, double step, std::int64_t sample_every,
                         LanePath path)
    : system_(system), step_(step), sample_every_(sample_every), kernels_(lane_kernels(path)) {
    if (!std::isfinite(step) || step == 0.0) {
        throw InvalidInput("the step must be a finite time other than 0");
    }
    if (sample_every < 1) {
        throw InvalidInput("samples must be at least one step apart");
    }
    const TrackLayout layout = this->layout();
    if (system_.motion() == PlanetMotion::interacting) {
        // Barycentric velocities from heliocentric ones: less the velocity of
        // the barycentre, sum m_i v_i / (1 + sum m_i).
        Vector3 momentum;
        double mass = 1.0;
        for (const SystemPlanet& p : system_.planets()) {
            momentum += p.gm * p.start.velocity;
            mass += p.gm;
        }
        const Vector3 barycentre = (1.0 / mass) * momentum;
        for (const SystemPlanet& p : system_.planets()) {
            states_.push_back({p.start.position, p.start.velocity - barycentre});
        }
        accelerations_.resize(states_.size());
        mutual_accelerations();
        lanes_.resize((states_.size() + lane_group_size - 1) / lane_group_size);
    }
    start_step_.assign(layout.step_stride(), 0.0);
    start_sample_.assign(layout.sample_stride(), 0.0);
    write_positions(start_step_.data());
    write_sample(start_sample_.data());
}

void PlanetTrack::write_positions(double* entry) const {
    const std::span<const SystemPlanet> planets = system_.planets();
    const TrackLayout layout = this->layout();
    Vector3 indirect;
    for (std::size_t j = 0; j < planets.size(); ++j) {
        if (system_.motion() == PlanetMotion::fixed_circles) {
            const double time = static_cast<double>(steps_taken_) * step_;
            const Vector3 r = circle_position(planets[j], time);
            const double a = planets[j].radius;
            indirect += (planets[j].gm / (a * a * a)) * r;
            put(entry + 3 * j, r);
        } else {
            put(entry + 3 * j, states_[j].position);
        }
    }
    put(entry + layout.indirect(), indirect);
}

void PlanetTrack::write_sample(double* entry) const {
    const std::span<const SystemPlanet> planets = system_.planets();
    const TrackLayout layout = this->layout();
    if (system_.motion() == PlanetMotion::fixed_circles) {
        const double time = static_cast<double>(steps_taken_) * step_;
        for (std::size_t j = 0; j < planets.size(); ++j) {
            entry[j] = wrap_angle(planets[j].longitude + planets[j].mean_motion * time);
        }
        put(entry + layout.sun_offset(), Vector3{});
        return;
    }
    const Vector3 offset = momentum();
    for (std::size_t j = 0; j < planets.size(); ++j) {
        const StateVector heliocentric{states_[j].position, states_[j].velocity + offset};
        entry[j] = orbit_angles(1.0 + planets[j].gm, heliocentric).mean_longitude;
    }
    put(entry + layout.sun_offset(), offset);
}

Vector3 PlanetTrack::momentum() const {
    Vector3 total;
    const std::span<const SystemPlanet> planets = system_.planets();
    for (std::size_t j = 0; j < planets.size(); ++j) {
        total += planets[j].gm * states_[j].velocity;
    }
    return total;
}

void PlanetTrack::mutual_accelerations() {
    const std::span<const SystemPlanet> planets = system_.planets();
    for (Vector3& a : accelerations_) {
        a = Vector3{};
    }
    for (std::size_t i = 0; i < planets.size(); ++i) {
        for (std::size_t j = i + 1; j < planets.size(); ++j) {
            const Vector3 d = states_[j].position - states_[i].position;
            const double r2 = dot(d, d);
            const double inverse_cube = 1.0 / (r2 * std::sqrt(r2));
            accelerations_[i] += (planets[j].gm * inverse_cube) * d;
            accelerations_[j] -= (planets[i].gm * inverse_cube) * d;
        }
    }
}

void PlanetTrack::fill(TrackBlock& block, std::int64_t steps) {
    const TrackLayout layout = this->layout();
    block.first_step = steps_taken_;
    block.steps = steps;
    block.first_sample = steps_taken_ / sample_every_ + 1;
    block.samples = (steps_taken_ + steps) / sample_every_ + 1 - block.first_sample;
    block.step_data.resize(static_cast<std::size_t>(steps) * layout.step_stride());
    block.sample_data.resize(static_cast<std::size_t>(block.samples) * layout.sample_stride());
    if (system_.motion() == PlanetMotion::fixed_circles) {
        fill_circles(block);
    } else {
        fill_interacting(block);
    }
}

void PlanetTrack::fill_circles(TrackBlock& block) {
    const TrackLayout layout = this->layout();
    double* sample = block.sample_data.data();
    for (std::int64_t k = 0; k < block.steps; ++k) {
        ++steps_taken_;
        double* entry = block.step_data.data() + static_cast<std::size_t>(k) * layout.step_stride();
        write_positions(entry);
        put(entry + layout.jump_before(), Vector3{});
        put(entry + layout.jump_after(), Vector3{});
        if (steps_taken_ % sample_every_ == 0) {
            write_sample(sample);
            sample += layout.sample_stride();
        }
    }
}

void PlanetTrack::fill_interacting(TrackBlock& block) {
    const TrackLayout layout = this->layout();
    const double half = 0.5 * step_;
    double* sample = block.sample_data.data();
    for (std::int64_t k = 0; k < block.steps; ++k) {
        for (std::size_t j = 0; j < states_.size(); ++j) {
            states_[j].velocity += half * accelerations_[j];
        }
        const Vector3 before = half * momentum();
        for (StateVector& s : states_) {
            s.position += before;
        }
        drift_planets();
        const Vector3 after = half * momentum();
        for (StateVector& s : states_) {
            s.position += after;
        }
        mutual_accelerations();
        for (std::size_t j = 0; j < states_.size(); ++j) {
            states_[j].velocity += half * accelerations_[j];
        }
        ++steps_taken_;
        double* entry = block.step_data.data() + static_cast<std::size_t>(k) * layout.step_stride();
        write_positions(entry);
        put(entry + layout.jump_before(), before);
        put(entry + layout.jump_after(), after);
        if (steps_taken_ % sample_every_ == 0) {
            write_sample(sample);
            sample += layout.sample_stride();
        }
    }
}

// Each planet's Kepler drift about the Sun (gm = 1) by one step, the
// planets in lanes lane_group_size at a time.
void PlanetTrack::drift_planets() {
    for (std::size_t g = 0; g < lanes_.size(); ++g) {
        LaneGroup& group = lanes_[g];
        for (int lane = 0; lane < lane_group_size; ++lane) {
            const std::size_t j = g * lane_group_size + static_cast<std::size_t>(lane);
            const StateVector& s = states_[j < states_.size() ? j : g * lane_group_size];
            put_state(group, lane, s);
            group.live[lane] = j < states_.size() ? 1.0 : 0.0;
        }
        double bound[lane_group_size];
        kernels_.drift(group, 1.0, step_, bound);
        for (int lane = 0; lane < lane_group_size; ++lane) {
            const std::size_t j = g * lane_group_size + static_cast<std::size_t>(lane);
            if (j >= states_.size()) {
                break;
            }
            if (bound[lane] == 0.0) {
                throw InvalidInput("planet " + std::to_string(system_.numbers()[j]) +
                                   " left its bound orbit about the Sun");
            }
            states_[j] = {{group.x[lane], group.y[lane], group.z[lane]},
                          {group.vx[lane], group.vy[lane], group.vz[lane]}};
        }
    }
}

double PlanetTrack::energy() const {
    if (system_.motion() == PlanetMotion::fixed_circles) {
        return 0.0;
    }
    const std::span<const SystemPlanet> planets = system_.planets();
    double energy = 0.5 * dot(momentum(), momentum());
    for (std::size_t i = 0; i < planets.size(); ++i) {
        const StateVector& s = states_[i];
        energy += planets[i].gm * (0.5 * dot(s.velocity, s.velocity) - 1.0 / norm(s.position));
        for (std::size_t j = i + 1; j < planets.size(); ++j) {
            energy -= planets[i].gm * planets[j].gm / norm(states_[j].position - s.position);
        }
    }
    return energy;
}

Vector3 PlanetTrack::sun_offset() const {
    return system_.motion() == PlanetMotion::interacting ? momentum() : Vector3{};
}

std::vector<StateVector> PlanetTrack::heliocentric_states() const {
    std::vector<StateVector> states;
    const std::span<const SystemPlanet> planets = system_.planets();
    if (system_.motion() == PlanetMotion::fixed_circles) {
        const double time = static_cast<double>(steps_taken_) * step_;
        for (const SystemPlanet& p : planets) {
            const Vector3 r = circle_position(p, time);
            states.push_back({r, (p.mean_motion) * Vector3{-r.y, r.x, 0.0}});
        }
        return states;
    }
    const Vector3 offset = momentum();
    for (const StateVector& s : states_) {
        states.push_back({s.position, s.velocity + offset});
    }
    return states;
}

}  // namespace tbres
