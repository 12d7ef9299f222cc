#include "cli/csv_row_shape.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/csv_writer.hpp"
#include "cli/extra_columns.hpp"

namespace tbres::cli {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvRowShape, FieldsAsQuotedOrBare) {
    struct Case {
        std::string line;
        std::optional<Fields> fields;
    };
    const Case cases[] = {
        {"1,2.5,x", Fields{"1", "2.5", "x"}},
        {"", Fields{""}},
        {"1,,", Fields{"1", "", ""}},
        {R"("a,""b""",1)", Fields{"a,\"b\"", "1"}},
        {R"("",1)", Fields{"", "1"}},
        {R"(1,"#x")", Fields{"1", "#x"}},
        {R"("a"b,1)", std::nullopt},
        {R"(a"b,1)", std::nullopt},
        {R"(1,"open)", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csv_fields(c.line), c.fields) << c.line;
    }
}

// Each field holds its kind in the text the writer gives it, so that a row
// cut short, or with a field cut, is told from a whole one.
TEST(CsvRowShape, FaultsNameTheField) {
    const std::vector<RowField> fields = {{"body", CellKind::text},
                                          {"n", CellKind::integer},
                                          {"drho", CellKind::real},
                                          {"reliable", CellKind::flag}};
    struct Case {
        std::string line;
        std::optional<std::string> fault;
    };
    const Case cases[] = {
        {R"("A, B",3,0.0013389666695620582,true)", std::nullopt},
        {"x,3,nan,false", std::nullopt},
        {"x,-3,-inf,false", std::nullopt},
        {"x,3,1e-20,true", std::nullopt},
        {"x,3,0.0013,tru", "its field reliable is 'tru', which is not true or false as this run "
                           "writes them"},
        {"x,3,0.0013", "it has 3 fields where this run writes 4"},
        {"x,3,0.0013,true,", "it has 5 fields where this run writes 4"},
        {"x,3.0,1,true", "its field n is '3.0', which is not a whole number as this run writes "
                         "them"},
        {"x,+3,1,true", "its field n is '+3', which is not a whole number as this run writes them"},
        {"x,3,0.30,true",
         "its field drho is '0.30', which is not a number as this run writes them"},
        {"x,3,1e-3x,true", "its field drho is '1e-3x', which is not a number as this run writes "
                           "them"},
        {"x,3,-nan,true",
         "its field drho is '-nan', which is not a number as this run writes them"},
        {"x,3,,true", "its field drho is '', which is not a number as this run writes them"},
        {R"("x,3,1,true)", "it has a quote out of place"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row_shape_fault(c.line, fields), c.fault) << c.line;
    }
}

// The kinds a resumed run checks are those the writer writes: each column's
// value in a row is of its declared kind.
TEST(CsvRowShape, EveryColumnHoldsItsDeclaredKind) {
    ResultRow row{3, StrengthInput{Resonance{5, 6, 1, -2, -1, 2.9}, 2.9, Orbit{0.3, 35.0, 127.0}},
                  Strength{}, StrengthAssessment{}, 0.5,
                  std::make_shared<const RowBody>(RowBody{"Ceres", 2.77})};
    std::vector<Column> columns = result_columns(true);
    for (const ExtraColumns& extra : {body_columns(), grid_columns()}) {
        columns.insert(columns.end(), extra.before.begin(), extra.before.end());
        columns.insert(columns.end(), extra.after.begin(), extra.after.end());
    }
    for (const Column& column : columns) {
        EXPECT_EQ(column.value(row).index(), static_cast<std::size_t>(column.kind)) << column.name;
    }
}

}  // namespace
}  // namespace tbres::cli
