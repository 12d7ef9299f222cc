#include "entry_points.hpp"

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>

#include "core/curve_extremes.hpp"
#include "core/resonance_search.hpp"
#include "frontend/bodies_run.hpp"
#include "catalogue/catalogue_csv.hpp"
#include "catalogue/catalogue_error.hpp"
#include "frontend/catalogue_file.hpp"
#include "frontend/chosen_system.hpp"
#include "frontend/row_completion.hpp"
#include "frontend/computed_rows.hpp"
#include "frontend/listed_bodies.hpp"
#include "frontend/parameter_rules.hpp"
#include "frontend/resonance_label.hpp"
#include "frontend/result_columns.hpp"
#include "frontend/row_order.hpp"
#include "frontend/subcommands.hpp"
#include "frontend/verification_columns.hpp"
#include "frontend/verification_run.hpp"
#include "keyword_values.hpp"
#include "python_computation.hpp"
#include "python_values.hpp"
#include "record_array.hpp"

namespace tbres::python {

namespace {

using frontend::ResultRow;

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Ctrl-C during a search: the search polls this with the GIL released.
void poll_signals() {
    const py::gil_scoped_acquire locked;
    check_signals();
}

// The jobs of a run that searches first, the search done with the GIL
// released: Ctrl-C ends it within milliseconds.
template <typename Make>
frontend::JobList searched(const Make& make) {
    const py::gil_scoped_release unlocked;
    return make(poll_signals);
}

std::vector<ResultRow> computed_rows(const PlanetTable& planets,
                                     const frontend::Computation& computation,
                                     const frontend::JobList& jobs) {
    PythonComputation engine;
    std::vector<ResultRow> rows;
    rows.reserve(jobs.count);
    frontend::compute_rows(engine, planets, computation, jobs, 0,
                           [&rows](ResultRow row) { rows.push_back(std::move(row)); });
    return rows;
}

// forecast=True and survey(verify=True): every row returned completed, after
// the strengths.
std::vector<frontend::Column<ResultRow>> completed(std::vector<ResultRow>& rows,
                                                   const frontend::RowCompletion& completion,
                                                   std::vector<frontend::Column<ResultRow>> columns,
                                                   const PlanetTable& planets, unsigned threads) {
    if (completion.any()) {
        PythonParticles particles;
        completion.complete(rows, planets, particles, threads);
    }
    return completion.columns(std::move(columns));
}

py::array rows_array(const std::vector<frontend::Column<ResultRow>>& columns,
                     const std::vector<ResultRow>& rows) {
    return record_array<ResultRow>(columns, std::span<const ResultRow>(rows));
}

// The bodies of a table given as (names, a, e, inc, argper).
std::vector<catalogue::CatalogueBody> table_bodies(py::handle table) {
    const auto columns = items_of(table);
    if (!columns || columns->size() != 8) {
        refuse_type("catalogue", "a path or a table", table);
    }
    const auto names = items_of((*columns)[0]);
    if (!names) {
        refuse_type("catalogue", "a table whose names are a sequence", (*columns)[0]);
    }
    // a, e, inc, argper, then epoch, M and node, each of which may be absent.
    using Reals = py::array_t<double, py::array::c_style | py::array::forcecast>;
    std::vector<Reals> elements;
    std::vector<bool> present;
    for (std::size_t j = 1; j < 8; ++j) {
        present.push_back(!(*columns)[j].is_none());
        if (!present.back()) {
            elements.emplace_back();
            continue;
        }
        elements.push_back(Reals::ensure((*columns)[j]));
        if (!elements.back() || elements.back().ndim() != 1 ||
            static_cast<std::size_t>(elements.back().size()) != names->size()) {
            PyErr_Clear();
            throw py::value_error("catalogue: the columns a, e, inc and argper (and epoch, M and "
                                  "node when given) must hold one real for each name");
        }
    }
    std::vector<catalogue::CatalogueBody> bodies(names->size());
    for (std::size_t j = 0; j < bodies.size(); ++j) {
        catalogue::CatalogueBody& body = bodies[j];
        body.name = value_text((*names)[j]);
        const auto at = static_cast<py::ssize_t>(j);
        body.a = elements[0].at(at);
        body.e = elements[1].at(at);
        body.inc = elements[2].at(at);
        body.argper = elements[3].at(at);
        const auto given = [&](std::size_t column) -> std::optional<double> {
            return present[column] ? std::optional<double>(elements[column].at(at))
                                   : std::nullopt;
        };
        body.epoch = given(4);
        body.mean_anomaly = given(5);
        body.node = given(6);
    }
    return bodies;
}

py::list skipped_list(const catalogue::CatalogueFacts& facts) {
    py::list skipped;
    for (const catalogue::SkippedBody& body : facts.skipped) {
        skipped.append(py::make_tuple(body.name, body.line, body.why));
    }
    return skipped;
}

// A bodies run over a file or a table, its rows ranked body by body.
py::tuple bodies_rows(const frontend::BodiesSettings& settings, const frontend::BodySource& source,
                      const PlanetTable& planets) {
    std::optional<frontend::BodiesRun> run;
    frontend::BodiesStart start;
    PythonParticles particles;
    {
        const py::gil_scoped_release unlocked;
        run.emplace(settings, source, planets, particles);
        start = run->start(0);
    }
    PythonComputation engine;
    std::vector<ResultRow> rows;
    run->compute(engine, particles, start,
                 [&rows](ResultRow row) { rows.push_back(std::move(row)); });
    // With angles, each row's series as arrays (t, sigma, a), the values
    // the angles file writes.
    py::object angles = py::none();
    if (settings.angles) {
        py::list series;
        for (const ResultRow& row : rows) {
            const frontend::AngleSeries& s = *row.body_angles;
            series.append(py::make_tuple(py::array_t<double>(s.t.size(), s.t.data()),
                                         py::array_t<double>(s.sigma.size(), s.sigma.data()),
                                         py::array_t<double>(s.a.size(), s.a.data())));
        }
        angles = series;
    }
    return py::make_tuple(rows_array(frontend::body_columns(
                                         settings.computation, settings.rows, planets,
                                         settings.verify.has_value(),
                                         settings.window_on == frontend::WindowOn::mean),
                                     rows),
                          skipped_list(run->facts()), angles);
}

py::tuple run_bodies(py::dict keywords, const PlanetTable& planets) {
    std::optional<frontend::ListedBodies> table;
    if (keywords.contains("catalogue") && !is_text(keywords["catalogue"]) &&
        !keywords["catalogue"].is_none()) {
        table.emplace("the table given", table_bodies(keywords["catalogue"]));
        keywords = py::dict(keywords);
        keywords["catalogue"] = py::str(table->name());
    }
    const frontend::BodiesSettings settings = frontend::bodies_settings(KeywordValues(keywords), planets);
    if (table) {
        return bodies_rows(settings, *table, planets);
    }
    const frontend::CatalogueFile file(settings.catalogue);
    return bodies_rows(settings, file, planets);
}

// The values of one orbit of a broadcast: e, inc, argper and a are its
// element, named by its place; the other keywords are the call's.
class OrbitElement final : public frontend::GivenValues {
public:
    OrbitElement(const KeywordValues& call, std::array<double, 4> values, bool has_a,
                 std::string place)
        : call_(call), values_(values), has_a_(has_a), place_(std::move(place)) {}

    bool has(std::string_view keyword) const override {
        const auto at = element(keyword);
        return at ? (*at < 3 || has_a_) : call_.has(keyword);
    }
    std::string name(std::string_view keyword) const override {
        return element(keyword) ? std::string(keyword) + place_ : call_.name(keyword);
    }
    std::string quoted(std::string_view keyword) const override {
        const auto at = element(keyword);
        return at ? value_text(py::float_(values_[*at])) : call_.quoted(keyword);
    }
    std::int64_t whole(std::string_view keyword, std::int64_t low, std::int64_t high,
                       std::string_view rule) const override {
        return call_.whole(keyword, low, high, rule);
    }
    double real(std::string_view keyword, std::string_view rule) const override {
        const auto at = element(keyword);
        if (!at) {
            return call_.real(keyword, rule);
        }
        if (!std::isfinite(values_[*at])) {
            frontend::refuse(name(keyword), quoted(keyword), rule);
        }
        return values_[*at];
    }
    std::vector<double> reals(std::string_view keyword, std::size_t count,
                              std::string_view rule) const override {
        return call_.reals(keyword, count, rule);
    }
    bool flag(std::string_view keyword) const override { return call_.flag(keyword); }
    std::string word(std::string_view keyword, std::string_view rule) const override {
        return call_.word(keyword, rule);
    }
    std::string text(std::string_view keyword) const override { return call_.text(keyword); }
    bool holds_text(std::string_view keyword) const override { return call_.holds_text(keyword); }
    std::vector<frontend::GivenPlanets> planets(std::string_view keyword, char separator,
                                                std::string_view rule, std::string_view other,
                                                const PlanetTable& table) const override {
        return call_.planets(keyword, separator, rule, other, table);
    }
    frontend::GivenSystem system(std::string_view keyword) const override {
        return call_.system(keyword);
    }
    std::vector<frontend::GivenCompanion> companions(std::string_view keyword,
                                                     std::string_view rule) const override {
        return call_.companions(keyword, rule);
    }
    std::array<std::int64_t, 3> three_whole(std::string_view keyword,
                                            std::string_view rule) const override {
        return call_.three_whole(keyword, rule);
    }
    frontend::GivenCoefficients coefficients(std::string_view keyword,
                                             std::string_view rule) const override {
        return call_.coefficients(keyword, rule);
    }
    std::int32_t one_planet(std::string_view keyword, std::string_view rule,
                            const PlanetTable& table) const override {
        return call_.one_planet(keyword, rule, table);
    }
    frontend::GivenAxis axis(std::string_view keyword, std::string_view rule) const override {
        return call_.axis(keyword, rule);
    }

private:
    static std::optional<std::size_t> element(std::string_view keyword) {
        constexpr std::array<std::string_view, 4> broadcast = {"e", "inc", "argper", "a"};
        for (std::size_t j = 0; j < broadcast.size(); ++j) {
            if (keyword == broadcast[j]) {
                return j;
            }
        }
        return std::nullopt;
    }

    const KeywordValues& call_;
    std::array<double, 4> values_;
    bool has_a_;
    std::string place_;
};

// An array of reals from a number or an array of them; a TypeError names
// the type of anything else.
py::array real_array(const char* name, py::handle value) {
    const py::array array = py::module_::import("numpy").attr("asarray")(value);
    const char kind = array.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u') {
        throw py::type_error(std::string(name) + " must be real numbers, not an array of dtype " +
                             std::string(py::str(array.dtype())));
    }
    return array;
}

// "[1, 2]": the place of element `flat` of an array of this shape.
std::string place_of(std::size_t flat, const std::vector<py::ssize_t>& shape) {
    std::vector<std::size_t> index(shape.size());
    for (std::size_t d = shape.size(); d-- > 0;) {
        const auto extent = static_cast<std::size_t>(shape[d]);
        index[d] = flat % extent;
        flat /= extent;
    }
    std::string text;
    for (const std::size_t i : index) {
        text += (text.empty() ? "[" : ", ") + std::to_string(i);
    }
    return text + "]";
}

}  // namespace

py::array planets(py::dict keywords) {
    const PlanetTable table = frontend::chosen_system(KeywordValues(keywords)).planets;
    return record_array<Planet>(frontend::planet_columns(), table.all());
}

py::array search(py::dict keywords) {
    const KeywordValues given(keywords);
    const PlanetTable table = frontend::chosen_system(given).planets;
    const frontend::SearchChoice choice = frontend::search_settings(given, table);
    std::vector<Resonance> found;
    {
        const py::gil_scoped_release unlocked;
        found = frontend::searched(choice, table, poll_signals);
    }
    return record_array<Resonance>(frontend::resonance_columns(),
                                   std::span<const Resonance>(found));
}

py::tuple run(const std::string& subcommand, py::dict keywords) {
    const PlanetTable planets = frontend::chosen_system(KeywordValues(keywords)).planets;
    if (subcommand == "bodies") {
        return run_bodies(keywords, planets);
    }
    const frontend::Subcommand* command = frontend::find_subcommand(subcommand);
    if (command == nullptr) {
        throw py::value_error("no subcommand " + subcommand);
    }
    const frontend::AnySettings settings = command->settings(KeywordValues(keywords), planets);
    const py::list none;
    return std::visit(
        Overloaded{
            [&](const frontend::SurveySettings& s) {
                const frontend::JobList jobs = searched([&](const auto& poll) {
                    return frontend::survey_jobs(s, planets, poll);
                });
                std::vector<ResultRow> rows = computed_rows(planets, s.computation, jobs);
                frontend::order_rows(rows, s.rows.sort, s.rows.top);
                const auto columns =
                    completed(rows, frontend::survey_completion(s),
                              frontend::result_columns(s.computation, s.rows, planets), planets,
                              s.computation.threads);
                return py::make_tuple(rows_array(columns, rows), none);
            },
            [&](const frontend::StrengthSettings& s) {
                auto rows = computed_rows(planets, s.computation, frontend::strength_jobs(s));
                const auto columns =
                    completed(rows, {s.rows.forecast, std::nullopt},
                              frontend::result_columns(s.computation, s.rows, planets), planets,
                              s.computation.threads);
                return py::make_tuple(rows_array(columns, rows), none);
            },
            [&](const frontend::MapSettings& s) {
                const frontend::JobList jobs = searched([&](const auto& poll) {
                    return frontend::map_jobs(s, planets, poll);
                });
                const auto rows = computed_rows(planets, s.computation, jobs);
                return py::make_tuple(
                    rows_array(frontend::grid_columns(s.computation, s.rows, planets), rows), none);
            },
            [&](const frontend::BodiesSettings&) -> py::tuple {
                throw std::logic_error("bodies runs from run_bodies");
            },
            [&](const frontend::VerifySettings&) -> py::tuple {
                throw std::logic_error("verify runs from verify");
            }},
        settings);
}

py::array strengths(py::dict keywords) {
    const py::object numpy = py::module_::import("numpy");
    const bool has_a = keywords.contains("a") && !keywords["a"].is_none();
    py::list arrays;
    for (const char* name : {"e", "inc", "argper"}) {
        arrays.append(real_array(name, keywords[name]));
    }
    arrays.append(has_a ? real_array("a", keywords["a"]) : py::array(py::float_(0.0)));
    const py::list broadcast = numpy.attr("broadcast_arrays")(*arrays);
    const py::array first = broadcast[0];
    const std::vector<py::ssize_t> shape(first.shape(), first.shape() + first.ndim());
    using Reals = py::array_t<double, py::array::c_style | py::array::forcecast>;
    std::vector<Reals> flat;
    for (const py::handle array : broadcast) {
        flat.push_back(Reals::ensure(numpy.attr("ravel")(array)));
    }
    const KeywordValues call(keywords);
    const PlanetTable planets = frontend::chosen_system(call).planets;
    const auto count = static_cast<std::size_t>(first.size());
    std::vector<frontend::Job> jobs;
    jobs.reserve(count);
    frontend::StrengthSettings settings{};
    for (std::size_t j = 0; j < count; ++j) {
        const auto at = static_cast<py::ssize_t>(j);
        const OrbitElement orbit(call, {flat[0].at(at), flat[1].at(at), flat[2].at(at),
                                        flat[3].at(at)},
                                 has_a, place_of(j, shape));
        settings = frontend::strength_settings(orbit, planets);
        jobs.push_back(frontend::Job{j + 1, frontend::strength_jobs(settings).at(0).input});
    }
    if (count == 0) {
        settings = frontend::strength_settings(
            OrbitElement(call, {0.0, 0.0, 0.0, 1.0}, has_a, "[]"), planets);
    }
    const frontend::JobList list{count, [&jobs](std::size_t j) { return jobs[j]; }};
    const auto rows = computed_rows(planets, settings.computation, list);
    return rows_array(frontend::result_columns(settings.computation, settings.rows, planets), rows);
}

std::vector<std::optional<std::size_t>> catalogue_columns(const std::vector<std::string>& titles) {
    try {
        const auto columns = catalogue::required_columns(titles, "the table");
        const auto optional = catalogue::optional_columns(titles, "the table");
        std::vector<std::optional<std::size_t>> found(columns.begin(), columns.end());
        found.insert(found.end(), optional.begin(), optional.end());
        return found;
    } catch (const catalogue::MalformedLine& problem) {
        throw py::value_error(std::string("catalogue: ") + problem.what());
    }
}

py::tuple extremes(py::handle rho) {
    using Samples = py::array_t<double, py::array::c_style | py::array::forcecast>;
    const Samples array = rho.is_none() ? Samples() : Samples::ensure(rho);
    if (!array || array.ndim() != 1) {
        PyErr_Clear();
        throw py::type_error("rho must be a sequence of numbers, the samples of rho(sigma), not " +
                             type_name(rho));
    }
    const std::vector<double> samples(array.data(), array.data() + array.size());
    if (samples.size() < 3) {
        frontend::refuse("rho", value_text(rho), "at least 3 samples of rho(sigma)");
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

py::tuple verify(py::dict keywords) {
    const PlanetTable planets = frontend::chosen_system(KeywordValues(keywords)).planets;
    const frontend::VerifySettings settings =
        frontend::verify_settings(KeywordValues(keywords), planets);
    std::optional<frontend::VerificationPlan> plan;
    {
        const py::gil_scoped_release unlocked;
        plan = frontend::plan_verification(planets, settings);
    }
    PythonParticles particles;
    const frontend::VerifiedResonance done =
        frontend::verify_resonance(particles, planets, *plan, settings.computation.threads);
    py::dict summary;
    for (const auto& column : frontend::summary_columns(settings.resonance.k2 == 0)) {
        const frontend::Cell cell = column.value(done.verdict);
        if (const auto* count = std::get_if<std::int64_t>(&cell)) {
            summary[column.name.c_str()] = *count;
        } else if (const auto* text = std::get_if<std::string_view>(&cell)) {
            summary[column.name.c_str()] = std::string(*text);
        } else {
            summary[column.name.c_str()] = std::get<double>(cell);
        }
    }
    summary["a_span"] = done.plan.settings.a_span;
    summary["a_points"] = done.plan.settings.a_points;
    summary["years"] = done.plan.settings.run.years;
    summary["step"] = done.plan.settings.run.step_years;
    summary["widened"] = done.plan.widened;
    summary["advice"] = done.verdict.advice;
    summary["location"] = done.plan.settings.resonance.location;
    if (done.verdict.trust != Trust::measured) {
        const py::object warnings = py::module_::import("warnings");
        warnings.attr("warn")(frontend::trust_warning("tbres.verify",
                                                     frontend::resonance_words(
                                                         planets, done.plan.settings.resonance),
                                                     done.verdict),
                              py::module_::import("builtins").attr("UserWarning"), 2);
    }
    return py::make_tuple(record_array<VerificationRow>(frontend::particle_columns(),
                                                        std::span<const VerificationRow>(done.rows)),
                          summary);
}

py::tuple filtered_angle(py::dict keywords, double a0, double sigma0, double a0_osculating) {
    const PlanetTable planets = frontend::chosen_system(KeywordValues(keywords)).planets;
    const frontend::VerifySettings settings =
        frontend::verify_settings(KeywordValues(keywords), planets);
    PythonParticles particles;
    std::vector<double> series;
    double bin_years = 0.0;
    {
        const py::gil_scoped_release unlocked;
        const VerificationSettings used = frontend::plan_verification(planets, settings).settings;
        bin_years = static_cast<double>(plan_run(used.run).criterion.samples_per_bin) *
                    used.run.sample_years;
        VerificationRow row{};
        row.a0 = a0;
        row.sigma0 = sigma0;
        row.a0_osculating = a0_osculating;
        series = frontend::filtered_angle(particles.integrator(settings.computation.threads),
                                          planets, used, row, [] { poll_signals(); });
    }
    // Bin j holds the samples from j * bin_years on: its middle.
    py::array_t<double> years(static_cast<py::ssize_t>(series.size()));
    for (std::size_t j = 0; j < series.size(); ++j) {
        years.mutable_at(static_cast<py::ssize_t>(j)) =
            (static_cast<double>(j) + 0.5) * bin_years;
    }
    return py::make_tuple(years,
                          py::array_t<double>(static_cast<py::ssize_t>(series.size()),
                                              series.data()));
}

py::tuple resonance_names(py::dict keywords) {
    const KeywordValues call(keywords);
    const PlanetTable planets = frontend::chosen_system(call).planets;
    const frontend::OneResonance one = frontend::strength_settings(call, planets).resonance;
    const Resonance resonance{one.pair.first, one.pair.second, one.k0, one.k1, one.k2,
                              one.location};
    return py::make_tuple(frontend::resonance_label(planets, resonance),
                          std::string(planets.planet(one.pair.first).name),
                          std::string(planets.planet(one.pair.second).name));
}

std::string resonance_label(py::dict keywords, std::int32_t p1, std::int32_t p2, std::int32_t k0,
                            std::int32_t k1, std::int32_t k2) {
    const PlanetTable planets = frontend::chosen_system(KeywordValues(keywords)).planets;
    return frontend::resonance_label(planets, Resonance{p1, p2, k0, k1, k2, 0.0});
}

std::vector<std::string> rho_column_names(std::int32_t count) {
    return frontend::rho_column_names(count);
}

}  // namespace tbres::python
