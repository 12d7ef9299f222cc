/*
 * Writes the results table and a shorter progress line on the console for each resonance.
 * write_results_header puts the column titles; write_result adds one record and its progress line.
 * Both open the results through Streams, render while they are open and close them again, so no
 * sink is held between calls. A line is built by begin_record with a layout, puts in column order,
 * then end_record.
 */
#include "survey/results_output.hpp"

#include <cstdlib>
#include <string_view>

#include "textio/record_layout.hpp"
#include "textio/record_renderer.hpp"

namespace tbres {

namespace {

// The titles follow the order of the puts in render_record, so a column moved there must move here
// too. This half ends with p, which stands over indice; the other begins with q, over order_of().
constexpr std::string_view header_left = "        n      a (au)  k0    k1 P1   k2 P2    p ";
constexpr std::string_view header_right = "   q    e       i     w     Delta rho ";

std::int32_t order_of(const KeptResonance& resonance) {
    // Widening the first operand makes both additions run in 64 bits, where three 32-bit values
    // cannot overflow. With -3, 1 and 1 the sum is -1 and the result 1.
    const std::int64_t sum = std::int64_t{resonance.nkast} + resonance.nkpla1 + resonance.nkpla2;
    return static_cast<std::int32_t>(std::llabs(sum));
}

void render_record(LineSink& file, std::int32_t m, const KeptResonance& resonance,
                   const Answers& answers, double drho) {
    RecordRenderer renderer;
    renderer.begin_record(file, result_layout());
    // The puts carry no column names: their order alone ties a value to its place in the layout.
    renderer.put_integer(m);
    renderer.put_real(resonance.semi);
    renderer.put_integer(resonance.nkast);
    renderer.put_integer(resonance.nkpla1);
    renderer.put_integer(resonance.nnpla1);
    renderer.put_integer(resonance.nkpla2);
    renderer.put_integer(resonance.nnpla2);
    renderer.put_integer(resonance.indice);
    renderer.put_integer(order_of(resonance));
    renderer.put_real(answers.e);
    renderer.put_real(answers.inclination);
    renderer.put_real(answers.argper);
    renderer.put_real(drho);
    renderer.end_record();
}

void render_progress(LineSink& console, std::int32_t m, std::int32_t kept_count,
                     const KeptResonance& resonance, double drho) {
    RecordRenderer renderer;
    renderer.begin_record(console, progress_layout());
    renderer.put_integer(m);
    renderer.put_integer(kept_count);
    renderer.put_real(resonance.semi);
    renderer.put_integer(resonance.nkast);
    renderer.put_integer(resonance.nkpla1);
    renderer.put_integer(resonance.nnpla1);
    renderer.put_integer(resonance.nkpla2);
    renderer.put_integer(resonance.nnpla2);
    renderer.put_real(drho);
    renderer.end_record();
}

}  // namespace

void write_results_header(Streams& streams) {
    LineSink& file = streams.open_results();
    RecordRenderer renderer;
    renderer.begin_record(file, header_layout());
    renderer.put_text(header_left);
    renderer.put_text(header_right);
    renderer.end_record();
    streams.close_results();
}

void write_result(Streams& streams, std::int32_t m, std::int32_t kept_count,
                  const KeptResonance& resonance, const Answers& answers, double drho) {
    LineSink& file = streams.open_results();
    render_record(file, m, resonance, answers, drho);
    render_progress(streams.console_records(), m, kept_count, resonance, drho);
    streams.close_results();
}

}  // namespace tbres
