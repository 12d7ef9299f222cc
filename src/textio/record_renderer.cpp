#include "textio/record_renderer.hpp"

#include <stdexcept>
#include <utility>

#include "textio/field_renderers.hpp"

namespace tbres {

void RecordRenderer::begin_record(LineSink& destination, const RecordLayout& layout) {
    if (layout_ != nullptr) {
        throw std::logic_error("begin_record: a record is already open");
    }
    destination.begin_line(layout.text());
    destination_ = &destination;
    layout_ = &layout;
    next_ = 0;
    line_.clear();
    line_.reserve(static_cast<std::size_t>(layout.line_width()) + 1);
}

void RecordRenderer::put_integer(std::int32_t value) {
    const FieldCode& field = next_field("put_integer");
    if (field.kind != FieldKind::integer) {
        throw std::logic_error("put_integer: the next field is not an integer field");
    }
    fill(render_integer_field(value, field.width));
}

void RecordRenderer::put_real(double value) {
    const FieldCode& field = next_field("put_real");
    switch (field.kind) {
    case FieldKind::fixed:
        fill(render_fixed_field(value, field.width, field.digits));
        return;
    case FieldKind::exponent:
        fill(render_exponent_field(value, field.width, field.digits));
        return;
    case FieldKind::integer:
    case FieldKind::text:
        break;
    }
    throw std::logic_error("put_real: the next field is not a fixed or exponent field");
}

void RecordRenderer::put_text(std::string_view text) {
    const FieldCode& field = next_field("put_text");
    if (field.kind != FieldKind::text) {
        throw std::logic_error("put_text: the next field is not a character field");
    }
    fill(render_text_field(text, field.width));
}

void RecordRenderer::end_record() {
    if (layout_ == nullptr) {
        throw std::logic_error("end_record: no record is open");
    }
    if (next_ != layout_->fields().size()) {
        throw std::logic_error("end_record: the layout has fields left to fill");
    }
    std::string line = std::move(line_);
    line += '\n';
    LineSink& destination = *destination_;
    destination_ = nullptr;
    layout_ = nullptr;
    next_ = 0;
    line_.clear();
    destination.write_line(line);
}

const FieldCode& RecordRenderer::next_field(const char* put_name) const {
    if (layout_ == nullptr) {
        throw std::logic_error(std::string(put_name) + ": no record is open");
    }
    if (next_ == layout_->fields().size()) {
        throw std::logic_error(std::string(put_name) + ": every field of the layout is filled");
    }
    return layout_->fields()[next_];
}

void RecordRenderer::fill(std::string_view field_text) {
    line_ += field_text;
    ++next_;
}

}  // namespace tbres
