#include "textio/record_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/resonance.hpp"
#include "textio/line_sink.hpp"
#include "textio/record_layout.hpp"
#include "textio/results_lines.hpp"

namespace tbres {
namespace {

// Records every call as "begin <layout>" or "write <line>".
class RecordingSink : public LineSink {
public:
    void begin_line(std::string_view layout_text) override {
        calls.push_back("begin " + std::string(layout_text));
        if (refuse_writing) {
            throw std::runtime_error("write start: can't write file");
        }
    }
    void write_line(std::string_view line) override { calls.push_back("write " + std::string(line)); }

    std::vector<std::string> calls;
    bool refuse_writing = false;
};

constexpr std::string_view header_left = "        n      a (au)  k0    k1 P1   k2 P2    p ";
constexpr std::string_view header_right = "   q    e       i     w     Delta rho ";

void put_header(RecordRenderer& renderer, LineSink& sink) {
    renderer.begin_record(sink, header_layout());
    renderer.put_text(header_left);
    renderer.put_text(header_right);
    renderer.end_record();
}

// First record of the worked run: (1, -2, -1) with Jupiter and Saturn.
void put_worked_record(RecordRenderer& renderer, LineSink& sink, std::int32_t m) {
    renderer.begin_record(sink, result_layout());
    renderer.put_integer(m);
    renderer.put_real(2.899359);
    for (const std::int32_t value : {1, -2, 5, -1, 6, 4, 2}) {
        renderer.put_integer(value);
    }
    for (const double value : {0.3, 35.0, 127.0, 0.0013392}) {
        renderer.put_real(value);
    }
    renderer.end_record();
}

// The header line the results file receives, labels right-aligned in
// their columns (counted from 1).
TEST(ResultsLines, HeaderLine) {
    RecordingSink sink;
    render_results_header(sink);
    const std::string line =
        "         n      a (au)  k0    k1 P1   k2 P2    p     q    e       i     w     Delta rho ";
    ASSERT_EQ(line.size(), 88u);
    ASSERT_EQ(sink.calls, (std::vector<std::string>{"begin (A49,A39)", "write " + line + "\n"}));
}

// A record whose every field is full: each value sits in the columns the
// manual documents for the results file (docs/manual/dialogue.md).
TEST(ResultsLines, RecordColumnsAreTheDocumentedOnes) {
    RecordingSink sink;
    const Resonance resonance{12, 34, 1234, -12345, -54321, 123456.12345};
    render_results_record(sink, 1234567890, resonance, resonance.location,
                          Orbit{1234.567, -123.4, 9999.9}, -0.1234e-99);
    ASSERT_EQ(sink.calls.size(), 2u);
    const std::string line = sink.calls[1].substr(6);
    struct Column {
        std::size_t first, last;  // 1-based, inclusive
        std::string_view text;
    };
    const Column columns[] = {{1, 10, "1234567890"}, {11, 22, "123456.12345"}, {23, 26, "1234"},
                              {27, 32, "-12345"},    {33, 34, "12"},           {35, 40, "-54321"},
                              {41, 42, "34"},        {43, 48, " 67900"},       {49, 54, " 65432"},
                              {55, 62, "1234.567"},  {63, 68, "-123.4"},       {69, 74, "9999.9"},
                              {75, 88, "   -0.1234E-99"}};
    ASSERT_EQ(line.size(), 89u);
    for (const Column& c : columns) {
        EXPECT_EQ(line.substr(c.first - 1, c.last - c.first + 1), c.text) << c.first;
    }
}

TEST(RecordRenderer, WorkedResultRecord) {
    RecordingSink sink;
    RecordRenderer renderer;
    put_worked_record(renderer, sink, 1);
    const std::string line =
        "         1     2.89936   1    -2 5    -1 6     4     2   0.300  35.0 127.0    0.1339E-02";
    ASSERT_EQ(line.size(), 88u);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{
                              "begin (I10,F12.5,I4,I6,I2,I6,I2,2I6,F8.3,2F6.1,E14.4)",
                              "write " + line + "\n"}));
}

TEST(RecordRenderer, ProgressLine) {
    RecordingSink sink;
    RecordRenderer renderer;
    renderer.begin_record(sink, progress_layout());
    for (const std::int32_t value : {1, 2}) {
        renderer.put_integer(value);
    }
    renderer.put_real(2.899359);
    for (const std::int32_t value : {1, -2, 5, -1, 6}) {
        renderer.put_integer(value);
    }
    renderer.put_real(0.0013392);
    renderer.end_record();
    const std::string line =
        "     1     2     2.89936   1      -2 5      -1 6   0.00133920000000000003";
    ASSERT_EQ(line.size(), 73u);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin (2I6,F12.5,I4,I8,I2,I8,I2,F25.20)",
                                                    "write " + line + "\n"}));
}

TEST(RecordRenderer, OverflowingFieldKeepsLineLength) {
    RecordingSink sink;
    RecordRenderer renderer;
    put_worked_record(renderer, sink, std::numeric_limits<std::int32_t>::min());
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[1],
              "write **********     2.89936   1    -2 5    -1 6     4     2   0.300  35.0 127.0    "
              "0.1339E-02\n");
}

TEST(RecordRenderer, ConsecutiveRecordsAreIndependent) {
    RecordingSink sink;
    RecordRenderer renderer;
    put_header(renderer, sink);
    put_worked_record(renderer, sink, 1);
    put_worked_record(renderer, sink, 2);
    ASSERT_EQ(sink.calls.size(), 6u);
    EXPECT_EQ(sink.calls[3].size(), 6u + 89u);
    EXPECT_EQ(sink.calls[5].substr(0, 16), "write          2");
}

TEST(RecordRenderer, RefusedDestinationLeavesRendererIdle) {
    RecordingSink sink;
    sink.refuse_writing = true;
    RecordRenderer renderer;
    EXPECT_THROW(renderer.begin_record(sink, header_layout()), std::runtime_error);
    EXPECT_THROW(renderer.put_text(header_left), std::logic_error);
    sink.refuse_writing = false;
    put_header(renderer, sink);
    EXPECT_EQ(sink.calls.size(), 3u);
    EXPECT_EQ(sink.calls.back().size(), 6u + 89u);
}

struct Misuse {
    const char* name;
    std::function<void(RecordRenderer&, LineSink&)> steps_before;
    std::function<void(RecordRenderer&, LineSink&)> faulty_step;
};

TEST(RecordRenderer, MisuseThrowsAndWritesNothing) {
    const auto open_header = [](RecordRenderer& r, LineSink& s) { r.begin_record(s, header_layout()); };
    const auto full_header = [](RecordRenderer& r, LineSink& s) {
        r.begin_record(s, header_layout());
        r.put_text("a");
        r.put_text("b");
    };
    const auto nothing = [](RecordRenderer&, LineSink&) {};
    const Misuse cases[] = {
        {"put before begin", nothing, [](RecordRenderer& r, LineSink&) { r.put_integer(1); }},
        {"end before begin", nothing, [](RecordRenderer& r, LineSink&) { r.end_record(); }},
        {"integer into A", open_header, [](RecordRenderer& r, LineSink&) { r.put_integer(1); }},
        {"real into A", open_header, [](RecordRenderer& r, LineSink&) { r.put_real(1.0); }},
        {"text into I",
         [](RecordRenderer& r, LineSink& s) { r.begin_record(s, result_layout()); },
         [](RecordRenderer& r, LineSink&) { r.put_text("1"); }},
        {"real into I",
         [](RecordRenderer& r, LineSink& s) { r.begin_record(s, result_layout()); },
         [](RecordRenderer& r, LineSink&) { r.put_real(1.0); }},
        {"integer into F",
         [](RecordRenderer& r, LineSink& s) {
             r.begin_record(s, result_layout());
             r.put_integer(1);
         },
         [](RecordRenderer& r, LineSink&) { r.put_integer(2); }},
        {"too many items", full_header, [](RecordRenderer& r, LineSink&) { r.put_text("c"); }},
        {"too few items", open_header, [](RecordRenderer& r, LineSink&) { r.end_record(); }},
        {"begin while open", open_header,
         [](RecordRenderer& r, LineSink& s) { r.begin_record(s, header_layout()); }},
    };
    for (const Misuse& misuse : cases) {
        RecordingSink sink;
        RecordRenderer renderer;
        misuse.steps_before(renderer, sink);
        const std::size_t calls_before = sink.calls.size();
        EXPECT_THROW(misuse.faulty_step(renderer, sink), std::logic_error) << misuse.name;
        EXPECT_EQ(sink.calls.size(), calls_before) << misuse.name;
    }
}

TEST(RecordRenderer, RejectedPutLeavesLineIntact) {
    RecordingSink sink;
    RecordRenderer renderer;
    renderer.begin_record(sink, header_layout());
    EXPECT_THROW(renderer.put_integer(1), std::logic_error);
    renderer.put_text(header_left);
    EXPECT_THROW(renderer.end_record(), std::logic_error);
    renderer.put_text(header_right);
    renderer.end_record();
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[1], "write  " + std::string(header_left) + " " + std::string(header_right) + "\n");
}

}  // namespace
}  // namespace tbres
