#include "textio/record_layout.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace tbres {
namespace {

constexpr FieldCode I(int width) { return {FieldKind::integer, width, 0}; }
constexpr FieldCode F(int width, int decimals) { return {FieldKind::fixed, width, decimals}; }
constexpr FieldCode E(int width, int digits) { return {FieldKind::exponent, width, digits}; }
constexpr FieldCode A(int width) { return {FieldKind::text, width, 0}; }

std::vector<FieldCode> fields_of(const RecordLayout& layout) {
    return {layout.fields().begin(), layout.fields().end()};
}

TEST(RecordLayout, ProgramLayoutsSpelledOut) {
    EXPECT_EQ(header_layout().text(), "(A49,A39)");
    EXPECT_EQ(fields_of(header_layout()), (std::vector{A(49), A(39)}));
    EXPECT_EQ(header_layout().line_width(), 88);

    EXPECT_EQ(result_layout().text(), "(I10,F12.5,I4,I6,I2,I6,I2,2I6,F8.3,2F6.1,E14.4)");
    EXPECT_EQ(fields_of(result_layout()),
              (std::vector{I(10), F(12, 5), I(4), I(6), I(2), I(6), I(2), I(6), I(6), F(8, 3),
                           F(6, 1), F(6, 1), E(14, 4)}));
    EXPECT_EQ(result_layout().line_width(), 88);

    EXPECT_EQ(progress_layout().text(), "(2I6,F12.5,I4,I8,I2,I8,I2,F25.20)");
    EXPECT_EQ(fields_of(progress_layout()),
              (std::vector{I(6), I(6), F(12, 5), I(4), I(8), I(2), I(8), I(2), F(25, 20)}));
    EXPECT_EQ(progress_layout().line_width(), 73);
}

TEST(RecordLayout, RepeatCountsAndCapacity) {
    constexpr RecordLayout sixteen{"(16I1)"};
    static_assert(sixteen.fields().size() == RecordLayout::max_fields);
    EXPECT_EQ(RecordLayout("(3E9.2,A1)").line_width(), 28);
    EXPECT_EQ(fields_of(RecordLayout("(2F4.0,12A3)")).front(), F(4, 0));
}

TEST(RecordLayout, MalformedTextsAreRejected) {
    const std::string_view texts[] = {
        "",       "A49",     "(A49",   "A49)",   "()",      "(A49,)", "(,A49)", "(A49)x",
        "(X3)",   "(a49)",   "(I)",    "(I0)",   "(0I3)",   "(F12)",  "(F12.)", "(E14.0)",
        "(I10 )", "(17I1)",  "(9I1,8I1)", "(I99999)",
    };
    for (const std::string_view text : texts) {
        EXPECT_THROW(RecordLayout{text}, std::invalid_argument) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tbres
