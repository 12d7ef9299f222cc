#include "cli/csv_row_shape.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>


namespace tbres::cli {
namespace {

using Fields = std::vector<std::string>;
using frontend::CellKind;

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
        // Quoted where the writer writes a field bare, or bare where it quotes.
        {R"(x,"3",1,true)", "its field n is not quoted as this run quotes it (3)"},
        {R"("x",3,1,true)", "its field body is not quoted as this run quotes it (x)"},
        {R"(x,3,1,"true")", "its field reliable is not quoted as this run quotes it (true)"},
        {R"(" x",3,1,true)", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(row_shape_fault(c.line, fields), c.fault) << c.line;
    }
}

}  // namespace
}  // namespace tbres::cli
