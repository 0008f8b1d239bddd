/*
 * Converts between local broken-down time and a day count (whole days since 30 December 1899, the
 * fraction being the time of day) by counting civil days from 1970-01-01 and adding
 * kUnixEpochDayCount. DayCountFromLocal and LocalFromDayCount undo each other to the millisecond
 * for valid counts. NowAsDayCount reads the system clock and turns it into local time with
 * localtime_r.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>

namespace ostro::platform {

// Years start in March so the leap day falls last, and 400-year eras hold 146097 days. For
// example, 1970-01-01 gives y=1969, era=4, yoe=369, doy=306, doe=135080, and
// 4*146097+135080-719468=0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil; mp counts months from March, so mp 10 and 11 are January and February
// of the next year.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

double DayCountFromLocal(const std::tm& t, int ms) {
  long long days = DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                                 static_cast<unsigned>(t.tm_mday));
  // Fraction of a day, e.g. 12:00:00.000 gives 43200 seconds, so 0.5 is added.
  double secs = t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + ms / 1000.0;
  // For example, 1970-01-01 at noon gives 0 + 25569 + 0.5 = 25569.5.
  return static_cast<double>(days + kUnixEpochDayCount) + secs / 86400.0;
}

bool IsValidDayCount(double days) {
  // 0001-01-01 is day -693593; the day after 9999-12-31 is 2958466.
  return std::isfinite(days) && days >= -693593.0 && days < 2958466.0;
}

std::tm LocalFromDayCount(double value, int* milliseconds) {
  // An invalid count becomes 0, which is 1899-12-30 00:00:00.000.
  if (!IsValidDayCount(value)) value = 0;
  // floor rather than truncation keeps the fraction positive: -0.25 gives day -1 and fraction
  // 0.75, which is 18:00 on 1899-12-29.
  double whole = std::floor(value);
  long long totalMs = std::llround((value - whole) * 86400000.0);
  long long day = static_cast<long long>(whole) - kUnixEpochDayCount;
  // Rounding to milliseconds can reach a full day (e.g. a fraction of 0.9999999999), so it carries
  // into the next date.
  if (totalMs >= 86400000) {
    totalMs -= 86400000;
    ++day;
  }
  std::tm t{};
  int64_t y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  t.tm_year = static_cast<int>(y - 1900);
  t.tm_mon = static_cast<int>(m) - 1;
  t.tm_mday = static_cast<int>(d);
  t.tm_hour = static_cast<int>(totalMs / 3600000);
  t.tm_min = static_cast<int>(totalMs / 60000 % 60);
  t.tm_sec = static_cast<int>(totalMs / 1000 % 60);
  if (milliseconds) *milliseconds = static_cast<int>(totalMs % 1000);
  return t;
}

double NowAsDayCount() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  return DayCountFromLocal(local, static_cast<int>(ms % 1000));
}

}  // namespace ostro::platform
