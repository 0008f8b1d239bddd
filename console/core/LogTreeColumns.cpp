/*
 * Gives each log tree column its caption and pixel widths, and turns a message into the text of
 * one cell. The column table is indexed by TZRKLogTreeColumn, so its entries must stay in the
 * enum's order. Times pass through Checked before any regional formatting, so an out-of-range day
 * count always shows as an invalid date and never as a computed calendar date. The sent time is
 * compared with a "today" string the caller obtains once from LogTreeToday.
 */
#include "console/core/LogTreeColumns.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "logmsg/LogMessage.h"
#include "logmsg/RegionalFormats.h"
#include "platform/Clock.h"

namespace {

// Each entry is caption, initial width, minimum and maximum width; the Time column can be dragged
// only up to 200 pixels, and Time difference down to 0.
constexpr TZRKLogTreeColumnInfo kColumns[ltcColumnCount] = {
    {u"Title", 387, 40, 10000},       {u"Time", 53, 50, 200},
    {u"Computer", 65, 50, 10000},     {u"User", 100, 50, 10000},
    {u"Application", 100, 50, 10000}, {u"Process ID", 100, 50, 10000},
    {u"Thread ID", 100, 50, 10000},   {u"Time difference", 120, 0, 10000},
};

// Day counts a calendar can show: 1 January 0001 to 31 December 9999. Other
// values (a producer may send anything) become NaN, which the date format
// shows as an invalid date instead of computing a calendar date from them.
double Checked(double dayCount) {
  constexpr double kFirst = -693593.0;
  constexpr double kEnd = 2958466.0;
  // Written as a negated conjunction so that a NaN input fails both comparisons and comes back as
  // NaN too; kEnd itself is already outside the range.
  if (!(dayCount >= kFirst && dayCount < kEnd)) return std::numeric_limits<double>::quiet_NaN();
  return dayCount;
}

}  // namespace

const TZRKLogTreeColumnInfo& LogTreeColumnInfo(int column) {
  // An out-of-range column falls back to the Title entry instead of reading outside the table.
  if (column < 0 || column >= ltcColumnCount) column = ltcTitle;
  return kColumns[column];
}

std::u16string FormatLogTreeId(uint32_t id) {
  char text[16];
  // "0x" plus eight digits plus the terminator is 11 characters, which fits the 16-byte buffer for
  // any 32-bit id.
  std::snprintf(text, sizeof text, "0x%.8x", id);
  std::u16string out;
  // The text is ASCII only, so widening each char gives the same characters in UTF-16.
  for (const char* c = text; *c; ++c) out.push_back(static_cast<char16_t>(*c));
  return out;
}

std::u16string LogTreeToday() {
  return ostro::regional::FormatDate(ostro::platform::NowAsDayCount());
}

std::u16string FormatSentTime(double sent, std::u16string_view today) {
  const double value = Checked(sent);
  // A NaN value skips the date comparison and goes to FormatDateTime, which shows it as an invalid
  // date.
  if (!std::isnan(value) && ostro::regional::FormatDate(value) == today)
    return ostro::regional::FormatTime(value);
  return ostro::regional::FormatDateTime(value);
}

std::u16string FormatTimeDifference(double sent, double received) {
  const double from = Checked(sent);
  const double to = Checked(received);
  // If either time is out of range the difference is NaN, the clamp below is skipped, and
  // FormatTime receives NaN; for example, sent 1.5 and received 1.25 give -0.25, which is clamped
  // to 0.
  double difference = to - from;
  if (!std::isnan(difference) && difference < 0) difference = 0;
  return ostro::regional::FormatTime(difference);
}

std::u16string LogTreeCellText(const TZRKLogMessage& message, int column,
                               std::u16string_view today) {
  switch (column) {
    case ltcTitle:
      return message.Title();
    case ltcTime:
      return FormatSentTime(message.DateTimeSent(), today);
    case ltcComputer:
      return message.ComputerName();
    case ltcUser:
      return message.UserName();
    case ltcApplication:
      return message.AppName();
    case ltcProcessId:
      return FormatLogTreeId(message.ProcessId());
    case ltcThreadId:
      return FormatLogTreeId(message.ThreadId());
    case ltcTimeDifference:
      return FormatTimeDifference(message.DateTimeSent(), message.DateTimeReceived());
    default:
      // Unknown columns get an empty cell.
      return {};
  }
}
