// The columns of a log tree and the text of each cell, formatted from the
// message when the cell is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TZRKLogMessage;

enum TZRKLogTreeColumn : int {
  ltcTitle,
  ltcTime,
  ltcComputer,
  ltcUser,
  ltcApplication,
  ltcProcessId,
  ltcThreadId,
  ltcTimeDifference,
  ltcColumnCount
};

struct TZRKLogTreeColumnInfo {
  const char16_t* Caption;
  // Widths in pixels: the initial one and the range a user may drag it in.
  int Width;
  int MinWidth;
  int MaxWidth;
};

// Column `column` (0 .. ltcColumnCount-1).
const TZRKLogTreeColumnInfo& LogTreeColumnInfo(int column);

// The text of one cell. today is the date of today as the date format shows
// it (FormatDate): a message sent on that date shows only its time.
std::u16string LogTreeCellText(const TZRKLogMessage& message, int column,
                               std::u16string_view today);

// Today's date as LogTreeCellText compares it.
std::u16string LogTreeToday();

// "0x" and eight lower-case hexadecimal digits.
std::u16string FormatLogTreeId(uint32_t id);
// The sent time: only the time when its date is today, else date and time.
std::u16string FormatSentTime(double sent, std::u16string_view today);
// Received minus sent time as a time of day, 0 when negative.
std::u16string FormatTimeDifference(double sent, double received);
