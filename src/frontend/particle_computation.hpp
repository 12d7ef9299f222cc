#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "core/planets.hpp"
#include "dynamics/bodies_at_epochs.hpp"
#include "dynamics/particle_integrator.hpp"
#include "dynamics/verification_grid.hpp"

namespace tbres::frontend {

// Where the particles of a verification, and the bodies of a catalogue
// judged one by one, are integrated: on this process's threads
// (LocalParticles), spread over the processes of a cluster job, or on
// threads that let Python go on meanwhile. Each particle's row and each
// body's verdicts depend only on its start, the run and the planets, never
// on how the particles or bodies are split, so every computation gives the
// same bits.
class ParticleComputation {
public:
    using DeliverRows = std::function<void(std::span<const VerificationRow> rows)>;
    using Poll = std::function<void()>;

    virtual ~ParticleComputation() = default;

    // Integrates the particles of the settings' grid from `first` (as
    // grid_points() orders them) up to `end` (the grid's count for all the
    // rest), and hands their rows to `deliver` in that order, a part of the
    // grid at a time; poll is called now and then. All on the calling
    // thread; an exception from deliver or poll ends the computation and
    // leaves verify() with it. `threads` is the run's threads setting, 0
    // when not given. Throws InvalidInput for settings that
    // check_verification() refuses, or first > end or an end beyond the grid.
    virtual void verify(const PlanetTable& planets, const VerificationSettings& settings,
                        unsigned threads, std::size_t first, std::size_t end,
                        const DeliverRows& deliver, const Poll& poll) = 0;

    // Integrates each body from its epoch among the eight planets of
    // `planets` for the run and returns its angles' verdicts, in order
    // (BodiesAtEpochs). Called on one thread; poll is called now and then,
    // and an exception from it leaves judge_bodies() with it. `threads` as
    // for verify(). Throws InvalidInput as BodiesAtEpochs does.
    virtual BodyVerdicts judge_bodies(const PlanetTable& planets, const IntegrationSettings& run,
                                      unsigned threads, std::span<const BodyAtEpoch> bodies,
                                      const Poll& poll) = 0;

    // How many bodies one call of judge_bodies() is best given on `threads`
    // (the run's setting): enough to keep every thread, or every process,
    // busy to the end of the call.
    virtual std::size_t bodies_per_call(unsigned threads) = 0;

protected:
    ParticleComputation() = default;
    ParticleComputation(const ParticleComputation&) = default;
    ParticleComputation& operator=(const ParticleComputation&) = default;
};

// The rows of the grid's particles from `first` up to `end`, integrated on
// `integrator` in parts of equal size, at most particles_per_part() each,
// and delivered part by part, so that an output grows as the run goes and
// an interrupted run keeps its parts.
void verify_in_parts(ParticleIntegrator& integrator, const VerificationGrid& grid,
                     const VerificationSettings& settings, std::size_t first, std::size_t end,
                     const ParticleComputation::DeliverRows& deliver,
                     const ParticleComputation::Poll& poll);

// Throws InvalidInput unless first <= end <= count (a grid's particles).
void check_particle_range(std::size_t first, std::size_t end, std::size_t count);

// The most particles per part on `threads` threads: 64 for each thread, and
// never fewer than planets_once_particles. Every part integrates the
// planets once for all its particles, one thread computing each block of
// their track while the others move the particles through the block before,
// and a step of the eight planets interacting costs about 53 particle-steps
// in the lanes (0.50 us beside 9.4 ns, dynamics_bench:
// BM_SolarSystemPlanetSteps and BM_ParticleStep/solar-system/avx512 in one
// run): with 64 particles a thread the particles' share of a block takes
// longer than the planets' track, so no thread waits for it, and with 1024
// or more the planets' steps are at most about 5 % of a part's work. A
// verification with the defaults (648 particles) is one part on up to 16
// threads. The threads meet at the end of every block of steps, so a part
// also needs several groups of particles a thread for one thread's delay
// (another process taking its processor) not to hold up the others.
inline constexpr std::size_t planets_once_particles = 1024;
std::size_t particles_per_part(unsigned threads);

// The particles on this process's threads: `threads` of them (at most
// threads_per_processor per processor), or one per processor this process
// may run on when 0. The integrator is kept from one call to the next of
// the same thread count.
class LocalParticles final : public ParticleComputation {
public:
    void verify(const PlanetTable& planets, const VerificationSettings& settings,
                unsigned threads, std::size_t first, std::size_t end, const DeliverRows& deliver,
                const Poll& poll) override;

    // The bodies on the integrator of `threads` threads; the planets' fit
    // is kept for the next call of the same planets and step.
    BodyVerdicts judge_bodies(const PlanetTable& planets, const IntegrationSettings& run,
                              unsigned threads, std::span<const BodyAtEpoch> bodies,
                              const Poll& poll) override;

    // particles_per_part() of the integrator's threads.
    std::size_t bodies_per_call(unsigned threads) override;

    // The integrator of `threads` threads, made on first use.
    ParticleIntegrator& integrator(unsigned threads);

private:
    std::unique_ptr<ParticleIntegrator> integrator_;
    unsigned threads_ = 0;
    std::unique_ptr<BodiesAtEpochs> bodies_;
};

}  // namespace tbres::frontend
