// The producer's regional formats and 8-bit code page: one fixed choice, so a
// console built on the same header reads back exactly what a producer wrote.
//
//   decimal separator  "."      no thousands separator
//   short date         yyyy-mm-dd
//   long time          hh:nn:ss (24 hours)
//   date and time      date, a space, time; the time is left out at midnight
//   money              optional "-", whole units, ".", two decimals, no symbol
//   8-bit code page    UTF-8 (code page 65001), so no character is lost
//
// docs/producer-stand-ins.md gives the reasons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostro::regional {

inline constexpr uint32_t kCodePage = 65001;

// A fixed-point amount with four decimals: 1.5 is stored as 15000.
struct Currency {
  int64_t value = 0;
  static Currency FromDouble(double v);
};

// Shortest decimal form with at most 15 significant digits; exponent form
// ("1.5E20", "1E-7") when the decimal exponent is below -4 or at least 15.
// "NAN", "INF" and "-INF" for the special values.
std::u16string FormatFloat(double value);
std::u16string FormatCurrency(Currency value);
// Day counts (days since 30 December 1899, local time); a count that is not
// a date from year 1 to 9999 (NaN, infinities, huge values) gives
// "invalid date".
std::u16string FormatDate(double dayCount);
std::u16string FormatTime(double dayCount);
std::u16string FormatDateTime(double dayCount);

// Text to and from the 8-bit code page.
std::string ToCodePage(std::u16string_view text);
std::u16string FromCodePage(std::string_view bytes);

}  // namespace ostro::regional
