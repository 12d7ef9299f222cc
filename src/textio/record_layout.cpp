#include "textio/record_layout.hpp"

namespace tbres {

namespace {

constexpr RecordLayout header{"(A49,A39)"};
constexpr RecordLayout result{"(I10,F12.5,I4,I6,I2,I6,I2,2I6,F8.3,2F6.1,E14.4)"};
constexpr RecordLayout progress{"(2I6,F12.5,I4,I8,I2,I8,I2,F25.20)"};

static_assert(header.fields().size() == 2 && header.line_width() == 88);
static_assert(result.fields().size() == 13 && result.line_width() == 88);
static_assert(progress.fields().size() == 9 && progress.line_width() == 73);

}  // namespace

const RecordLayout& header_layout() { return header; }

const RecordLayout& result_layout() { return result; }

const RecordLayout& progress_layout() { return progress; }

}  // namespace tbres
