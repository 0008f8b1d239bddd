/*
 * Tests the log tree's column table and cell texts. Each column's caption and width limits are
 * checked against a fixed table, and each cell of one data message against its expected text. The
 * time formatters are also checked against values outside the calendar.
 */
#include "console/core/LogTreeColumns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console/core/tests/LogTreeTestSupport.h"
#include "logmsg/RegionalFormats.h"
#include "platform/Clock.h"

namespace {

using ostro::regional::FormatDate;
using ostro::regional::FormatDateTime;
using ostro::regional::FormatTime;

TEST(LogTreeColumnsTest, HeadersAndWidths) {
  struct Column {
    const char16_t* Caption;
    int Width, Min, Max;
  };
  const Column expected[] = {
      {u"Title", 387, 40, 10000},       {u"Time", 53, 50, 200},
      {u"Computer", 65, 50, 10000},     {u"User", 100, 50, 10000},
      {u"Application", 100, 50, 10000}, {u"Process ID", 100, 50, 10000},
      {u"Thread ID", 100, 50, 10000},   {u"Time difference", 120, 0, 10000},
  };
  // Stops the test before the loop reads past the table if the number of columns changes.
  ASSERT_EQ(std::size(expected), static_cast<size_t>(ltcColumnCount));
  for (int i = 0; i < ltcColumnCount; ++i) {
    const TZRKLogTreeColumnInfo& info = LogTreeColumnInfo(i);
    EXPECT_EQ(std::u16string(info.Caption), expected[i].Caption);
    EXPECT_EQ(info.Width, expected[i].Width);
    EXPECT_EQ(info.MinWidth, expected[i].Min);
    EXPECT_EQ(info.MaxWidth, expected[i].Max);
  }
}

TEST(LogTreeColumnsTest, CellTexts) {
  logtree_test::MessageStore store;
  TZRKLogMessage* m = store.Data(u"Connected=yes");
  m->SetProcessId(0xABCDEF);
  m->SetThreadId(0xFFFFFFFF);
  const double sent = 45000.5;  // 2023-03-15 12:00:00
  m->SetDateTimeSent(sent);
  m->SetDateTimeReceived(sent + (3723.0 / 86400));  // 1 h 2 min 3 s later
  const std::u16string today = FormatDate(sent);
  // Passing the text of the day after sending as "today" turns the message into one sent on an
  // earlier day, so the time cell must show the date too.
  const std::u16string yesterday = FormatDate(sent + 1);

  EXPECT_EQ(LogTreeCellText(*m, ltcTitle, today), u"Connected=yes");
  EXPECT_EQ(LogTreeCellText(*m, ltcComputer, today), u"HOST1");
  EXPECT_EQ(LogTreeCellText(*m, ltcUser, today), u"alice");
  EXPECT_EQ(LogTreeCellText(*m, ltcApplication, today), u"Demo");
  // Ids show as 0x and eight lowercase hex digits, zero-padded: 0xABCDEF becomes 0x00abcdef.
  EXPECT_EQ(LogTreeCellText(*m, ltcProcessId, today), u"0x00abcdef");
  EXPECT_EQ(LogTreeCellText(*m, ltcThreadId, today), u"0xffffffff");
  EXPECT_EQ(LogTreeCellText(*m, ltcTimeDifference, today), u"01:02:03");

  // Sent today: the time only; sent on another day: date and time.
  EXPECT_EQ(LogTreeCellText(*m, ltcTime, today), u"12:00:00");
  EXPECT_EQ(LogTreeCellText(*m, ltcTime, yesterday), u"2023-03-15 12:00:00");

  // Received before it was sent (clocks of two machines): 0.
  m->SetDateTimeReceived(sent - 0.01);
  EXPECT_EQ(LogTreeCellText(*m, ltcTimeDifference, today), u"00:00:00");
  // More than a day: whole days are dropped.
  m->SetDateTimeReceived(sent + 2 + 30.0 / 86400);
  // Two days and 30 seconds after sending: only the 30 seconds remain, as 00:00:30.
  EXPECT_EQ(LogTreeCellText(*m, ltcTimeDifference, today), u"00:00:30");
}

TEST(LogTreeColumnsTest, TodayFollowsTheClock) {
  const double now = ostro::platform::NowAsDayCount();
  EXPECT_EQ(LogTreeToday(), FormatDate(now)) << "unless the date changed just now";
}

// Whatever a producer put into its times, a cell shows a text and never
// computes a calendar date from a value outside the calendar.
TEST(LogTreeColumnsTest, TimesOutsideTheCalendarShowAsInvalid) {
  // NaN, both infinities, and finite values too far on either side.
  const double invalid[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            1e300,
                            -1e300,
                            3e6,
                            -7e5};
  // The expected texts come from the formatters' own output for NaN, so the test does not depend
  // on how invalid times are worded.
  const std::u16string invalidText = FormatDateTime(std::numeric_limits<double>::quiet_NaN());
  const std::u16string invalidTime = FormatTime(std::numeric_limits<double>::quiet_NaN());
  for (double value : invalid) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FormatSentTime(value, LogTreeToday()), invalidText);
    EXPECT_EQ(FormatTimeDifference(value, 45000.0), invalidTime);
    // Either time alone being invalid makes the difference invalid.
    EXPECT_EQ(FormatTimeDifference(45000.0, value), invalidTime);
  }
  EXPECT_EQ(FormatSentTime(-693593.0, u""), FormatDateTime(-693593.0)) << "0001-01-01 is valid";
}

}  // namespace
