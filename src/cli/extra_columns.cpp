#include "cli/extra_columns.hpp"

namespace tbres::cli {

ExtraColumns body_columns() {
    return ExtraColumns{
        {
            {"body", CellKind::text, [](const ResultRow& r) { return Cell{r.body->name}; }},
            {"body_a", CellKind::real, [](const ResultRow& r) { return Cell{r.body->a}; }},
            {"body_e", CellKind::real, [](const ResultRow& r) { return Cell{r.input.orbit.e}; }},
            {"body_inc", CellKind::real,
             [](const ResultRow& r) { return Cell{r.input.orbit.inc}; }},
            {"body_argper", CellKind::real,
             [](const ResultRow& r) { return Cell{r.input.orbit.argper}; }},
        },
        {
            {"delta_a", CellKind::real,
             [](const ResultRow& r) { return Cell{r.body->a - r.input.resonance.location}; }},
        },
    };
}

ExtraColumns grid_columns() {
    return ExtraColumns{
        {
            {"grid_e", CellKind::real, [](const ResultRow& r) { return Cell{r.input.orbit.e}; }},
            {"grid_inc", CellKind::real,
             [](const ResultRow& r) { return Cell{r.input.orbit.inc}; }},
            {"grid_argper", CellKind::real,
             [](const ResultRow& r) { return Cell{r.input.orbit.argper}; }},
        },
        {},
    };
}

}  // namespace tbres::cli
