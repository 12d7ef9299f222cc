#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace tbres {

// The kinds of field a fixed-width record is made of, with their letters in
// a layout text: I integer, F fixed point, E exponent, A character.
enum class FieldKind { integer, fixed, exponent, text };

// One field of a record layout: its kind, its width in characters and, for
// the two real kinds, the decimals (F) or significant digits (E); 0 for I and A.
struct FieldCode {
    FieldKind kind;
    int width;
    int digits;

    friend constexpr bool operator==(const FieldCode&, const FieldCode&) = default;
};

// The ordered fields of one kind of line, read from its layout text.
//
// A layout text lists the fields between "(" and ")", separated by ","; each
// field is an optional repeat count, the kind letter, the width and, for F
// and E, "." and the digits. Parsing happens at construction, so a layout
// built as a constant is checked by the compiler and its text and fields
// cannot disagree. A malformed text, or more than max_fields fields, throws
// std::invalid_argument (a compile error for a constant). The layout views
// its text, so the text must outlive it (a string literal in practice).
//
// Examples:
//   "(A49,A39)"      -> {A 49 0}, {A 39 0}; line width 88
//   "(2I6,F12.5)"    -> {I 6 0}, {I 6 0}, {F 12 5}; line width 24
//   "(E14.4)"        -> {E 14 4}; line width 14
class RecordLayout {
public:
    static constexpr std::size_t max_fields = 16;

    explicit constexpr RecordLayout(std::string_view text) : text_(text) { parse(); }

    // The layout text as given, e.g. "(A49,A39)".
    constexpr std::string_view text() const { return text_; }

    // The fields in line order, repeat counts expanded.
    constexpr std::span<const FieldCode> fields() const {
        return std::span<const FieldCode>(fields_.data(), count_);
    }

    // Characters in a line of this layout: the sum of the field widths.
    constexpr int line_width() const {
        int width = 0;
        for (const FieldCode& field : fields()) {
            width += field.width;
        }
        return width;
    }

private:
    constexpr void parse() {
        std::size_t at = 0;
        expect(at, '(');
        while (true) {
            parse_field_group(at);
            if (at < text_.size() && text_[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        expect(at, ')');
        if (at != text_.size()) {
            throw std::invalid_argument("record layout: text after ')'");
        }
    }

    // One entry of the list: [repeat] letter width [. digits].
    constexpr void parse_field_group(std::size_t& at) {
        const bool has_repeat = at < text_.size() && is_digit(text_[at]);
        const int repeat = has_repeat ? read_number(at) : 1;
        if (repeat < 1) {
            throw std::invalid_argument("record layout: repeat count below 1");
        }
        const FieldKind kind = read_kind(at);
        const int width = read_number(at);
        if (width < 1) {
            throw std::invalid_argument("record layout: width below 1");
        }
        int digits = 0;
        if (kind == FieldKind::fixed || kind == FieldKind::exponent) {
            expect(at, '.');
            digits = read_number(at);
            if (kind == FieldKind::exponent && digits < 1) {
                throw std::invalid_argument("record layout: exponent field without digits");
            }
        }
        for (int copy = 0; copy < repeat; ++copy) {
            add(FieldCode{kind, width, digits});
        }
    }

    constexpr FieldKind read_kind(std::size_t& at) const {
        if (at >= text_.size()) {
            throw std::invalid_argument("record layout: field letter missing");
        }
        switch (text_[at++]) {
        case 'I': return FieldKind::integer;
        case 'F': return FieldKind::fixed;
        case 'E': return FieldKind::exponent;
        case 'A': return FieldKind::text;
        default: throw std::invalid_argument("record layout: unknown field letter");
        }
    }

    constexpr int read_number(std::size_t& at) const {
        if (at >= text_.size() || !is_digit(text_[at])) {
            throw std::invalid_argument("record layout: number missing");
        }
        int value = 0;
        while (at < text_.size() && is_digit(text_[at])) {
            value = value * 10 + (text_[at] - '0');
            if (value > max_number) {
                throw std::invalid_argument("record layout: number too large");
            }
            ++at;
        }
        return value;
    }

    constexpr void expect(std::size_t& at, char wanted) const {
        if (at >= text_.size() || text_[at] != wanted) {
            throw std::invalid_argument("record layout: unexpected character");
        }
        ++at;
    }

    constexpr void add(FieldCode field) {
        if (count_ == max_fields) {
            throw std::invalid_argument("record layout: too many fields");
        }
        fields_[count_++] = field;
    }

    // Widths, digits and repeat counts stay far below this.
    static constexpr int max_number = 9999;

    static constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::array<FieldCode, max_fields> fields_{};
    std::size_t count_ = 0;
};

// The results-file header: "(A49,A39)", 2 character fields, 88 characters.
const RecordLayout& header_layout();

// The results-file record:
// "(I10,F12.5,I4,I6,I2,I6,I2,2I6,F8.3,2F6.1,E14.4)", 8 integers and 5 reals, 88 characters.
const RecordLayout& result_layout();

// The progress line on standard output:
// "(2I6,F12.5,I4,I8,I2,I8,I2,F25.20)", 7 integers and 2 reals, 73 characters.
const RecordLayout& progress_layout();

}  // namespace tbres
