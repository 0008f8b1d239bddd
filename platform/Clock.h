// Local date and time as a day count: whole days since 30 December 1899, the
// fraction being the time of day, local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace ostro::platform {

double NowAsDayCount();
// Converts a broken-down local time (with milliseconds) and back. A day count
// that is not valid (below) converts as 0, 30 December 1899.
double DayCountFromLocal(const std::tm& local, int milliseconds);
std::tm LocalFromDayCount(double days, int* milliseconds);

// Whether a day count names a moment from 1 January 0001 to 31 December 9999.
// Producers send any double; NaN, infinities and huge counts are shown as
// kInvalidDateText wherever a date or time is formatted.
bool IsValidDayCount(double days);
inline constexpr char kInvalidDateText[] = "invalid date";

// Calendar arithmetic (proleptic Gregorian): days since 1970-01-01 of a civil
// date, and back. Month 1-12, day 1-31; out-of-range days roll over.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

// 1970-01-01 as a day count.
inline constexpr int64_t kUnixEpochDayCount = 25569;

}  // namespace ostro::platform
