// Prints the strength of Jupiter-Saturn (1, -2, -1) for e = 0.3, i = 35 deg,
// argper = 127 deg with 17 significant digits, the count of resonances the
// engine computed for a small survey, and whether a Trojan of Jupiter
// librates over 2000 years, with its centre in whole degrees; then where the
// Laplace relation (1, -3, 2) of Europa and Ganymede lies in a system read
// from a description, and in the built-in one, in km.
#include <tbres/systems/builtin_systems.hpp>
#include <tbres/systems/mass_units.hpp>
#include <tbres/dynamics/particle_integrator.hpp>
#include <tbres/core/resonance_search.hpp>
#include <tbres/core/strength.hpp>
#include <tbres/core/strength_engine.hpp>
#include <tbres/systems/system_file.hpp>

#include <cstdio>

int main() {
    const tbres::PlanetTable planets;
    const double a = *tbres::nominal_location(planets, {5, 6}, 1, -2, -1);
    const tbres::Resonance resonance{5, 6, 1, -2, -1, a};
    const tbres::Strength strength =
        tbres::compute_strength(planets, tbres::StrengthInput{resonance, a, {0.3, 35.0, 127.0}});
    std::printf("%.17g\n", strength.drho);

    const auto found =
        tbres::search_resonances(tbres::SearchBounds{8.0, 4.0, {{5, 6}}, 2.8, 3.0}, planets);
    tbres::StrengthEngine engine(2);
    std::size_t delivered = 0;
    engine.compute(
        planets, found.resonances.size(),
        [&](std::size_t job) {
            const tbres::Resonance& r = found.resonances[job];
            return tbres::StrengthInput{r, r.location, {0.3, 35.0, 127.0}};
        },
        [&](std::size_t, const tbres::StrengthInput&, const tbres::Strength&) { ++delivered; });
    std::printf("%zu\n", delivered);

    const std::int32_t jupiter[] = {5};
    const tbres::PlanetSystem system =
        tbres::PlanetSystem::circular(planets, jupiter, tbres::PlanetMotion::fixed_circles);
    const tbres::ParticleStart trojan{{5.2, 0.05, 0.1, 0.0, 0.0, 0.9}, {{1, 0, 0, {{5, -1}}}}};
    tbres::IntegrationSettings run;
    run.years = 2000.0;
    const tbres::AngleVerdict v =
        tbres::ParticleIntegrator(2).integrate(system, {&trojan, 1}, run)[0].verdicts[0];
    std::printf("%d %.0f\n", v.librating ? 1 : 0, v.centre.value_or(-1.0));

    const tbres::PlanetTable described(tbres::parse_system_file(R"({"name": "two moons",
        "central": {"name": "Jupiter", "mass": 0.9998, "mass_unit": "jupiter"},
        "companions": [{"name": "Europa", "a": 671100, "a_unit": "km", "mass": 2.5e-5,
                        "mass_unit": "jupiter"},
                       {"name": "Ganymede", "a": 1070400, "a_unit": "km", "mass": 7.8e-5,
                        "mass_unit": "jupiter"}]})"));
    const tbres::PlanetTable galilean(*tbres::builtin_system("jupiter"));
    std::printf("%.0f %.0f\n",
                *tbres::nominal_location(described, {1, 2}, 1, -3, 2) * tbres::km_per_au,
                *tbres::nominal_location(galilean, {2, 3}, 1, -3, 2) * tbres::km_per_au);
    return 0;
}
