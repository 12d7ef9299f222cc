#include "synthetic_catalogue.hpp"

#include <cstdio>
#include <cstring>

namespace tbres::testing {

namespace {

constexpr std::size_t line_length = 202;

// The packed form of a minor-planet number: five digits below 100000, a
// letter for the ten-thousands and four digits below 620000, else '~' and
// four base-62 digits of the number less 620000.
void packed_number(std::uint64_t k, char* out) {
    static constexpr char digits62[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (k < 100000) {
        std::snprintf(out, 8, "%05llu", static_cast<unsigned long long>(k));
    } else if (k < 620000) {
        std::snprintf(out, 8, "%c%04llu", digits62[k / 10000],
                      static_cast<unsigned long long>(k % 10000));
    } else {
        std::uint64_t rest = k - 620000;
        out[0] = '~';
        for (int i = 4; i >= 1; --i) {
            out[i] = digits62[rest % 62];
            rest /= 62;
        }
        out[5] = '\0';
    }
}

// The fields of body k as fixed-point texts of integers, so that each is
// exactly the decimal number meant.
struct SyntheticTexts {
    char designation[8];
    char argper[16];
    char inc[16];
    char e[16];
    char a[16];
    char readable[32];
};

void synthetic_texts(std::uint64_t k, SyntheticTexts& texts) {
    using ull = unsigned long long;
    const ull argper = (k * 7919u) % 36000000u;
    const ull inc = (k * 104729u) % 3000000u;
    const ull e = (k * 15485863u) % 3000000u;
    const ull a = 21000000u + (k * 2654435761u) % 12000000u;
    packed_number(k, texts.designation);
    std::snprintf(texts.argper, sizeof texts.argper, "%3llu.%05llu", argper / 100000, argper % 100000);
    std::snprintf(texts.inc, sizeof texts.inc, "%3llu.%05llu", inc / 100000, inc % 100000);
    std::snprintf(texts.e, sizeof texts.e, "%1llu.%07llu", e / 10000000, e % 10000000);
    std::snprintf(texts.a, sizeof texts.a, "%3llu.%07llu", a / 10000000, a % 10000000);
    std::snprintf(texts.readable, sizeof texts.readable, "(%llu) Synthetic", static_cast<ull>(k));
}

// Writes `text` right-aligned to end in 1-based column `last`.
void put_right(char* line, std::size_t last, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(line + last - length, text, length);
}

void put_left(char* line, std::size_t first, const char* text) {
    std::memcpy(line + first - 1, text, std::strlen(text));
}

// An orbit line of 202 columns from field texts, the other columns filled
// as the export fills them for a numbered body.
void fill_orbit_line(char* line, const char* designation, const char* argper, const char* inc,
                     const char* e, const char* a, const char* readable) {
    std::memset(line, ' ', line_length);
    put_left(line, 1, designation);
    put_right(line, 13, "7.10");       // H
    put_right(line, 19, "0.15");       // G
    put_left(line, 21, "K118R");       // epoch
    put_right(line, 35, "123.45678");  // mean anomaly
    put_right(line, 46, argper);
    put_right(line, 57, "98.76543");   // node
    put_right(line, 68, inc);
    put_right(line, 79, e);
    put_right(line, 91, "0.21418897");  // mean daily motion
    put_right(line, 103, a);
    put_left(line, 106, "0 MPO110568  6063  94 1802-2006 0.61 M-v 30h MPCW       0000");
    put_left(line, 167, readable);
    put_left(line, 195, "20061025");
}

}  // namespace

std::string orbit_line(const OrbitFields& fields) {
    char line[line_length];
    fill_orbit_line(line, fields.designation.c_str(), fields.argper.c_str(), fields.inc.c_str(),
                    fields.e.c_str(), fields.a.c_str(), fields.readable.c_str());
    return std::string(line, line_length);
}

OrbitFields synthetic_fields(std::uint64_t k) {
    SyntheticTexts texts;
    synthetic_texts(k, texts);
    return {texts.designation, texts.argper, texts.inc, texts.e, texts.a, texts.readable};
}

std::size_t write_synthetic_orbit_line(std::uint64_t k, char* out) {
    SyntheticTexts texts;
    synthetic_texts(k, texts);
    fill_orbit_line(out, texts.designation, texts.argper, texts.inc, texts.e, texts.a,
                    texts.readable);
    out[line_length] = '\n';
    return line_length + 1;
}

std::size_t write_synthetic_csv_row(std::uint64_t k, char* out) {
    SyntheticTexts texts;
    synthetic_texts(k, texts);
    const int length = std::snprintf(out, 256, "%s,\"(%llu) Synthetic, %llu\",%s,%s,%s,%s\n",
                                     texts.designation, static_cast<unsigned long long>(k),
                                     static_cast<unsigned long long>(k), texts.a, texts.e,
                                     texts.inc, texts.argper);
    return static_cast<std::size_t>(length);
}

SyntheticCatalogue::SyntheticCatalogue(Kind kind, std::uint64_t count)
    : kind_(kind), count_(count) {}

SyntheticCatalogue::int_type SyntheticCatalogue::underflow() {
    if (next_ > count_) {
        return traits_type::eof();
    }
    std::size_t length = 0;
    if (next_ == 0) {
        const char* first = kind_ == Kind::csv ? csv_header : orbit_preamble;
        length = std::strlen(first);
        std::memcpy(line_, first, length);
    } else if (kind_ == Kind::csv) {
        length = write_synthetic_csv_row(next_, line_);
    } else {
        length = write_synthetic_orbit_line(next_, line_);
    }
    ++next_;
    setg(line_, line_, line_ + length);
    return traits_type::to_int_type(line_[0]);
}

}  // namespace tbres::testing
