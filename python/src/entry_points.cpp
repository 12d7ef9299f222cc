#include "entry_points.hpp"

#include <vector>

#include "arguments.hpp"
#include "core/errors.hpp"
#include "core/parameter_rules.hpp"
#include "core/resonance_search.hpp"
#include "core/curve_extremes.hpp"
#include "core/sample_sigma.hpp"
#include "result_fields.hpp"
#include "sample_grid.hpp"
#include "strength_runs.hpp"

namespace tbres::python {

namespace {

// The planet pairs of planets= or pairs=: exactly one of them is given.
std::vector<PlanetPair> pairs_of(py::handle planets, py::handle pairs) {
    const bool range_given = !planets.is_none();
    const bool pairs_given = !pairs.is_none();
    if (range_given && pairs_given) {
        throw py::type_error("planets excludes pairs: give one of them");
    }
    std::vector<PlanetPair> chosen;
    if (range_given) {
        chosen = planet_range("planets", planets);
    } else if (pairs_given) {
        chosen = planet_pairs("pairs", pairs);
    }
    if (chosen.empty()) {
        throw py::type_error("planets or pairs is required");
    }
    return chosen;
}

SearchBounds bounds_of(py::handle max_p, py::handle max_q, py::handle planets, py::handle pairs,
                       py::handle a_range) {
    SearchBounds bounds;
    bounds.max_p = static_cast<double>(whole_number("max_p", max_p, 1, max_p_limit, rule::max_p));
    bounds.max_q = static_cast<double>(whole_number("max_q", max_q, 0, max_q_limit, rule::max_q));
    bounds.pairs = pairs_of(planets, pairs);
    const auto range = finite_reals("a_range", a_range, 2, rule::a_range);
    bounds.a_min = range[0];
    bounds.a_max = range[1];
    if (!(bounds.a_min < bounds.a_max) || !(bounds.a_min > 0.0)) {
        refuse("a_range", value_text(a_range), rule::a_range);
    }
    return bounds;
}

Orbit orbit_of(py::handle e, py::handle inc, py::handle argper) {
    const double eccentricity = finite_real("e", e, rule::eccentricity);
    if (!(eccentricity >= 0.0 && eccentricity < 1.0)) {
        refuse("e", value_text(e), rule::eccentricity);
    }
    return Orbit{eccentricity, finite_real("inc", inc, rule::angle),
                 finite_real("argper", argper, rule::angle)};
}

// The search with the GIL released, taken back at each of its polls only to
// run the pending signal handlers: Ctrl-C ends it within milliseconds.
SearchResult searched(const SearchBounds& bounds, const PlanetTable& table) {
    const py::gil_scoped_release unlocked;
    return search_resonances(bounds, table, std::nullopt, [] {
        const py::gil_scoped_acquire locked;
        check_signals();
    });
}

// How the strengths of a call are computed: on which grid, on how many
// threads, and whether again with twice the samples.
struct Computation {
    StrengthGrid grid;
    unsigned threads;
    bool convergence;
};

py::array result_array(const std::vector<StrengthInput>& inputs, bool with_rho,
                       const Computation& how) {
    const PlanetTable table;
    const std::vector<Strength> strengths = compute_strengths(table, inputs, how.threads, how.grid);
    std::vector<Strength> doubled;
    if (how.convergence) {
        doubled = compute_strengths(table, inputs, how.threads,
                                    StrengthGrid{2 * how.grid.samples, how.grid.sigma_samples});
    }
    std::vector<ResultRow> rows;
    rows.reserve(inputs.size());
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        rows.push_back(ResultRow{j + 1, inputs[j], strengths[j],
                                 assess_strength(table, inputs[j], strengths[j], how.grid),
                                 how.convergence ? std::optional(doubled[j].drho) : std::nullopt});
    }
    const RealsField<ResultRow> rho = rho_field(static_cast<std::size_t>(how.grid.sigma_samples));
    return record_array<ResultRow>(result_fields(how.convergence), rows,
                                   with_rho ? &rho : nullptr);
}

Computation computation_of(py::handle threads, py::handle sigma_step, py::handle samples,
                           py::handle convergence) {
    const bool again = flag("convergence", convergence);
    const unsigned thread_total = thread_count("threads", threads);
    return Computation{sample_grid(sigma_step, samples, again), thread_total, again};
}

}  // namespace

py::tuple extremes(py::handle rho) {
    using Samples = py::array_t<double, py::array::c_style | py::array::forcecast>;
    const Samples array = rho.is_none() ? Samples() : Samples::ensure(rho);
    if (!array || array.ndim() != 1) {
        PyErr_Clear();
        throw py::type_error("rho: a sequence of numbers is needed, the samples of rho(sigma)");
    }
    const std::vector<double> samples(array.data(), array.data() + array.size());
    if (samples.size() < 3) {
        refuse("rho", value_text(rho), "at least 3 samples of rho(sigma)");
    }
    const CurveExtremes found = find_extremes(samples);
    const auto table = [](const std::vector<Extremum>& list) {
        py::array_t<double> rows({static_cast<py::ssize_t>(list.size()), py::ssize_t{2}});
        for (std::size_t j = 0; j < list.size(); ++j) {
            rows.mutable_at(static_cast<py::ssize_t>(j), 0) = list[j].sigma;
            rows.mutable_at(static_cast<py::ssize_t>(j), 1) = list[j].rho;
        }
        return rows;
    };
    return py::make_tuple(table(found.minima), table(found.maxima));
}

py::array planets() {
    const PlanetTable table;
    return record_array<Planet>(planet_fields(), table.all());
}

py::array search(py::handle max_p, py::handle max_q, py::handle planets, py::handle pairs,
                 py::handle a_range) {
    const SearchBounds bounds = bounds_of(max_p, max_q, planets, pairs, a_range);
    const PlanetTable table;
    const SearchResult found = searched(bounds, table);
    return record_array<Resonance>(resonance_fields(), found.resonances);
}

py::array survey(py::handle max_p, py::handle max_q, py::handle planets, py::handle pairs,
                 py::handle a_range, py::handle e, py::handle inc, py::handle argper,
                 py::handle rho, py::handle threads, py::handle sigma_step,
                 py::handle samples, py::handle convergence) {
    const SearchBounds bounds = bounds_of(max_p, max_q, planets, pairs, a_range);
    const Orbit orbit = orbit_of(e, inc, argper);
    const bool with_rho = flag("rho", rho);
    const Computation how = computation_of(threads, sigma_step, samples, convergence);
    const PlanetTable table;
    const SearchResult found = searched(bounds, table);
    std::vector<StrengthInput> inputs;
    inputs.reserve(found.resonances.size());
    for (const Resonance& resonance : found.resonances) {
        inputs.push_back(StrengthInput{resonance, resonance.location, orbit});
    }
    return result_array(inputs, with_rho, how);
}

py::tuple strength(py::handle pair, py::handle k, py::handle a, py::handle e, py::handle inc,
                   py::handle argper, py::handle threads, py::handle sigma_step,
                   py::handle samples, py::handle convergence) {
    const PlanetPair planets = planet_pair("pair", pair);
    const auto [k0, k1, k2] = coefficients("k", k);
    std::optional<double> at;
    if (!a.is_none()) {
        at = finite_real("a", a, rule::semi_major_axis);
        if (!(*at > 0.0 && *at <= semi_major_axis_limit)) {
            refuse("a", value_text(a), rule::semi_major_axis);
        }
    }
    const Orbit orbit = orbit_of(e, inc, argper);
    const Computation how = computation_of(threads, sigma_step, samples, convergence);
    const PlanetTable table;
    const auto location = nominal_location(table, planets, k0, k1, k2);
    if (!location) {
        refuse("k", value_text(k), rule::located);
    }
    const Resonance resonance{planets.first, planets.second, k0, k1, k2, *location};
    const StrengthInput input{resonance, at.value_or(*location), orbit};
    const py::array row = result_array({input}, true, how);
    const auto count = static_cast<std::size_t>(how.grid.sigma_samples);
    py::array_t<double> sigma(static_cast<py::ssize_t>(count));
    for (std::size_t j = 0; j < count; ++j) {
        sigma.mutable_at(static_cast<py::ssize_t>(j)) = sample_sigma(j, count);
    }
    return py::make_tuple(row, sigma);
}

}  // namespace tbres::python
