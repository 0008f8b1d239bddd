#include "platform/Clock.h"

#include <chrono>
#include <cmath>

namespace ostro::platform {
namespace {
// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

double DayCountFromLocal(const std::tm& t, int ms) {
  long long days = DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                                 static_cast<unsigned>(t.tm_mday));
  double secs = t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + ms / 1000.0;
  return static_cast<double>(days) + kUnixEpochDays + secs / 86400.0;
}

std::tm LocalFromDayCount(double value, int* milliseconds) {
  double whole = std::floor(value);
  long long totalMs = std::llround((value - whole) * 86400000.0);
  long long day = static_cast<long long>(whole) - static_cast<long long>(kUnixEpochDays);
  if (totalMs >= 86400000) {
    totalMs -= 86400000;
    ++day;
  }
  std::tm t{};
  int y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  t.tm_year = y - 1900;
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
