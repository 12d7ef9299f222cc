#include "frontend/body_verification.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "core/constants.hpp"
#include "dynamics/critical_angle.hpp"
#include "dynamics/solar_system_ephemeris.hpp"

namespace tbres::frontend {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    }
    return text;
}

constexpr const char* where_given =
    ": bodies --verify integrates each body from its epoch, mean anomaly and node (an orbit "
    "line's columns 21-25, 27-35 and 49-57; a CSV's columns epoch, M and node)";

// A Julian date as written, in its shortest decimals below 1e16 (2451545.5),
// in the shortest exponent form beyond (1e+300, not 301 digits).
std::string date_text(double jd) {
    char text[32];
    const auto format = std::fabs(jd) < 1e16 ? std::chars_format::fixed : std::chars_format::general;
    return std::string(text, std::to_chars(text, text + sizeof text, jd, format).ptr);
}

}  // namespace

std::string missing_for_integration(const catalogue::CatalogueBody& body) {
    std::vector<std::string> missing;
    std::vector<std::string> wrong;
    const auto check = [&](const std::optional<double>& value, const char* name) {
        if (!value) {
            missing.push_back(std::string("no ") + name);
        } else if (!std::isfinite(*value)) {
            wrong.push_back(std::string("a non-finite ") + name);
        }
    };
    check(body.epoch, "epoch");
    check(body.mean_anomaly, "mean anomaly");
    check(body.node, "node");
    if (!missing.empty() || !wrong.empty()) {
        missing.insert(missing.end(), wrong.begin(), wrong.end());
        return body.name + " has " + joined(missing) + where_given;
    }
    if (!(*body.epoch >= ephemeris_first_date && *body.epoch <= ephemeris_last_date)) {
        return body.name + " has the epoch JD " + date_text(*body.epoch) +
               ", outside the planets' ephemeris: JD 2086295 to 2816795 (TT), the years 1000 to "
               "3000";
    }
    return "";
}

BodyToIntegrate body_to_integrate(const catalogue::CatalogueBody& body) {
    const OrbitalElements elements{body.a,
                                   body.e,
                                   body.inc * degree,
                                   wrap_angle(*body.node * degree),
                                   wrap_angle(body.argper * degree),
                                   wrap_angle(*body.mean_anomaly * degree)};
    return BodyToIntegrate{*body.epoch, elements, {}};
}

BodyAtEpoch body_at_epoch(const BodyToIntegrate& body) {
    BodyAtEpoch judged{body.epoch, body.elements, {}};
    judged.angles.reserve(body.rows.size());
    for (const ResultRow& row : body.rows) {
        judged.angles.push_back(resonance_angle(row.input.resonance));
    }
    return judged;
}

IntegrationSettings integration_settings(const BodyIntegration& run, bool keep_filtered) {
    IntegrationSettings settings;
    settings.years = run.years;
    settings.step_years = run.step;
    settings.keep_filtered = keep_filtered;
    return settings;
}

std::shared_ptr<const AngleSeries> angle_series(const BodyOutcome& outcome, std::size_t angle,
                                                const IntegrationSettings& run) {
    const RunPlan plan = plan_run(run);
    const double sample = static_cast<double>(plan.sample_every) * run.step_years;
    const double per_bin = plan.criterion.samples_per_bin;
    auto series = std::make_shared<AngleSeries>();
    series->sigma = outcome.filtered.at(angle);
    series->a = outcome.filtered_a;
    for (std::size_t j = 0; j < series->sigma.size(); ++j) {
        series->t.push_back((static_cast<double>(j) * per_bin + (per_bin - 1.0) / 2.0) * sample);
    }
    return series;
}

}  // namespace tbres::frontend
