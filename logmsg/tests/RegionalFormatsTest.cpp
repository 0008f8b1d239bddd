// The fixed regional formats every producer writes and the console reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Utf.h"
#include "logmsg/RegionalFormats.h"

namespace {

using namespace ostro::regional;
using ostro::U8;

TEST(RegionalFormats, Float) {
  struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.25e-7, "-1.25E-7"},
      {99999.999999999999, "100000"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(FormatFloat(c.value)), c.text) << c.value;
}

// The value counts ten-thousandths and is shown with two decimals, rounded half away from zero:
// 12345678 is 1234.5678, shown as 1234.57, 50 becomes 0.01, and -49 becomes 0.00 with no minus
// sign. FromDouble rounds 12345.6 up to 12346.
TEST(RegionalFormats, Currency) {
  struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0.00"},   {15000, "1.50"}, {12345678, "1234.57"}, {-5000, "-0.50"},
      {-49, "0.00"}, {50, "0.01"},    {-50, "-0.01"},        {INT64_MIN, "-922337203685477.58"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(FormatCurrency(Currency{c.value})), c.text);
  EXPECT_EQ(Currency::FromDouble(1.23456).value, 12346);
}

// The value counts days from 1899-12-30, and its fraction is the time of day, so 45000.25 is
// 06:00:00. FormatDateTime leaves out the time when the fraction is zero. The days -693593 and
// 2958465 bound the accepted range.
TEST(RegionalFormats, DatesAndTimes) {
  EXPECT_EQ(U8(FormatDate(0)), "1899-12-30");
  EXPECT_EQ(U8(FormatDate(45000.99)), "2023-03-15");
  EXPECT_EQ(U8(FormatTime(45000.5 + 1.0 / 86400)), "12:00:01");
  EXPECT_EQ(U8(FormatDateTime(45000)), "2023-03-15");
  EXPECT_EQ(U8(FormatDateTime(45000.25)), "2023-03-15 06:00:00");
  EXPECT_EQ(U8(FormatDate(-693593)), "0001-01-01");
  EXPECT_EQ(U8(FormatDateTime(2958465.5)), "9999-12-31 12:00:00");
  // A producer may send any double: what is not a date from year 1 to 9999
  // is shown as one fixed text.
  for (double bad :
       {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 2958466.0, -693593.5, 9.3e18, -9.3e18}) {
    EXPECT_EQ(U8(FormatDate(bad)), "invalid date") << bad;
    EXPECT_EQ(U8(FormatTime(bad)), "invalid date") << bad;
    EXPECT_EQ(U8(FormatDateTime(bad)), "invalid date") << bad;
  }
}

// The round trip keeps Latin, Cyrillic and a character outside the BMP, which is stored as a
// surrogate pair. The bytes expected for the lone surrogate show that ToCodePage writes UTF-8.
TEST(RegionalFormats, CodePageKeepsEveryCharacter) {
  std::u16string text = u"a\u00e9\u0436\U0001F600";
  EXPECT_EQ(FromCodePage(ToCodePage(text)), text);
  // A lone surrogate becomes U+FFFD and the rest survives.
  std::u16string broken = u"x";
  broken += char16_t(0xD800);
  broken += u"y";
  EXPECT_EQ(ToCodePage(broken), "x\xEF\xBF\xBDy");
}

}  // namespace
