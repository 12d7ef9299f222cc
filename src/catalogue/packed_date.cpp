#include "catalogue/packed_date.hpp"

namespace tbres::catalogue {

namespace {

// A month or day character's value: '1'-'9', then 'A' = 10 on; 0 for
// anything else.
int packed_number(char c) {
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 0;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double gregorian_julian_day(int year, int month, int day) {
    // The day number of the civil calendar counted in March-based years,
    // so that the leap day ends a year (the usual integer form of the
    // Gregorian rule); the day starts at noon, so 0h is half a day before.
    const int march_based = (14 - month) / 12;
    const int y = year + 4800 - march_based;
    const int m = month + 12 * march_based - 3;
    const long day_number = day + (153L * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
    return static_cast<double>(day_number) - 0.5;
}

std::optional<double> packed_date_julian_day(std::string_view packed) {
    if (packed.size() != 5 || packed[0] < 'A' || packed[0] > 'Z' || !is_digit(packed[1]) ||
        !is_digit(packed[2])) {
        return std::nullopt;
    }
    const int year = (packed[0] - 'A' + 10) * 100 + (packed[1] - '0') * 10 + (packed[2] - '0');
    const int month = packed_number(packed[3]);
    const int day = packed_number(packed[4]);
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) {
        return std::nullopt;
    }
    return gregorian_julian_day(year, month, day);
}

}  // namespace tbres::catalogue
