// Local date and time as a day count: whole days since 30 December 1899, the
// fraction being the time of day, local time.
#pragma once

#include <ctime>

namespace ostro::platform {

double NowAsDayCount();
// Converts a broken-down local time (with milliseconds) and back.
double DayCountFromLocal(const std::tm& local, int milliseconds);
std::tm LocalFromDayCount(double days, int* milliseconds);

}  // namespace ostro::platform
