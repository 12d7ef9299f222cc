#include "frontend/result_columns.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tbres::frontend {
namespace {

// The kinds a resumed run checks and the types of numpy's fields are the
// columns' declared kinds: each column's value in a row is of its kind.
TEST(ResultColumns, EveryColumnHoldsItsDeclaredKind) {
    ResultRow row{3, StrengthInput{Resonance{5, 6, 1, -2, -1, 2.9}, 2.9, Orbit{0.3, 35.0, 127.0}},
                  Strength{{1.0, 2.0, 3.0}, 2.0, 1.0, 0}, StrengthAssessment{}, 0.5,
                  std::make_shared<const RowBody>(RowBody{"Ceres", 2.77})};
    Computation computation;
    computation.convergence = true;
    computation.grid.sigma_samples = 3;
    const RowChoice rows{SortOrder::search, std::nullopt, true};
    const PlanetTable planets;
    for (const auto& columns : {body_columns(computation, rows, planets, false),
                                 grid_columns(computation, rows, planets)}) {
        for (const Column<ResultRow>& column : columns) {
            EXPECT_EQ(column.value(row).index(), static_cast<std::size_t>(column.kind))
                << column.name;
        }
    }
}

// Every column but the extremes of every subcommand has one name, and the
// csv names of the rho samples are their sigma's shortest text.
TEST(ResultColumns, NamesAreTheCsvHeader) {
    Computation computation;
    computation.grid.sigma_samples = 144;
    const auto columns =
        result_columns(computation, RowChoice{SortOrder::search, std::nullopt, true}, PlanetTable());
    std::string names;
    for (const Column<ResultRow>& column : columns) {
        names += (names.empty() ? "" : ",") + column.name;
    }
    EXPECT_EQ(names,
              "n,a,k0,k1,p1,k2,p2,label,p1_name,p2_name,p,q,e,inc,argper,drho,rho_mean,sigma_min,"
              "sigma_max,minima_count,"
              "moid1,moid2,reliable,minima,maxima,rho");
    const std::vector<std::string>& parts = columns.back().parts;
    ASSERT_EQ(parts.size(), 144U);
    EXPECT_EQ(parts[1], "rho_2.5");
    EXPECT_EQ(parts[143], "rho_357.5");
}

}  // namespace
}  // namespace tbres::frontend
