/*
 * Checks that RecordLayout expands a text such as (3E9.2,A1) into single fields, adds up their
 * widths, and throws on a malformed text.
 */
#include "textio/record_layout.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace tbres {
namespace {

constexpr FieldCode F(int width, int decimals) { return {FieldKind::fixed, width, decimals}; }

std::vector<FieldCode> fields_of(const RecordLayout& layout) {
    return {layout.fields().begin(), layout.fields().end()};
}

TEST(RecordLayout, RepeatCountsAndCapacity) {
    // As a constexpr object it is parsed during compilation; its 16 fields are the most a layout
    // holds.
    constexpr RecordLayout sixteen{"(16I1)"};
    static_assert(sixteen.fields().size() == RecordLayout::max_fields);
    // Three fields of 9 columns and one of 1 make 28.
    EXPECT_EQ(RecordLayout("(3E9.2,A1)").line_width(), 28);
    EXPECT_EQ(fields_of(RecordLayout("(2F4.0,12A3)")).front(), F(4, 0));
}

TEST(RecordLayout, MalformedTextsAreRejected) {
    // The limit applies to the sum of the repeat counts: 9 and 8 make 17 fields and are refused
    // just like 17I1.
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
