#pragma once

#include <optional>
#include <string_view>

namespace tbres::catalogue {

// The Julian date at 0h of a date packed in five characters, as the Minor
// Planet Center packs the epochs of its orbits ("Packed Dates",
// https://docs.minorplanetcenter.net/mpc-ops-docs/designations/packed-dates):
// the century as a letter (I = 18, J = 19, K = 20: the letter's place in
// the alphabet plus 9), two digits of the year, then the month and the day,
// each 1-9 or a capital letter for 10 on (A = 10, ..., C = 12 for a month,
// V = 31 for a day). The date is in the Gregorian calendar and the Julian
// date in the time scale of the epoch (TT for an orbit's epoch). Nothing for
// text that is not five such characters or not a day of the calendar.
//   "K24AH" (2024 Oct. 17) -> 2460600.5     "J9611" (1996 Jan. 1) -> 2450083.5
//   "K118R" (2011 Aug. 27) -> 2455800.5
//   "K242U" (Feb. 30) / "K24D1" (month 13) / "k24AH" / "K24A" -> nothing
std::optional<double> packed_date_julian_day(std::string_view packed);

// The Julian date at 0h of a day of the Gregorian calendar (proleptic before
// 1582), exact for any year from -4800 on.
double gregorian_julian_day(int year, int month, int day);

}  // namespace tbres::catalogue
