/*
 * Implements the fixed regional formats: numbers, money, dates and times become ASCII text widened
 * to UTF-16, and text converts to and from UTF-8 through the foundation helpers. The date
 * functions reject invalid day counts before converting, and FormatDateTime builds on FormatDate
 * and FormatTime.
 */
#include "logmsg/RegionalFormats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/Utf.h"
#include "platform/Clock.h"

namespace ostro::regional {
namespace {

std::u16string Ascii(const char* s) {
  std::u16string out;
  for (; *s; ++s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
  return out;
}

}  // namespace

Currency Currency::FromDouble(double v) {
  // Rounds half away from zero to four decimals: 1.23456 gives 12346.
  return Currency{std::llround(v * 10000.0)};
}

std::u16string FormatFloat(double value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0";
  // %.14e gives the 15 significant digits and the decimal exponent in one go.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  const char* p = buf;
  bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  // Trace for 1234.5: the buffer holds 1.23450000000000e+03, so digits is 123450000000000 and the
  // exponent is 3. Trimming trailing zeros then leaves 12345.
  int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Continuing, exponent 3 makes whole 4 and gives 1234.5. 0.001 (exponent -3) gets two zeros
  // after the point, and 1e-7 gives 1E-7.
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      // Pads whole numbers: 100 has digits 1 and exponent 2, so two zeros follow.
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return Ascii(out.c_str());
}

std::u16string FormatCurrency(Currency value) {
  // Two decimals, rounded half away from zero from the four stored ones.
  int64_t v = value.value;
  bool negative = v < 0;
  uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  // Adding 50 before dividing rounds the magnitude: 12345 (1.2345) gives 123 cents, and 12350
  // gives 124.
  uint64_t cents = (magnitude + 50) / 100;
  char buf[48];
  // The sign is dropped when the rounded amount is zero, so -49 (-0.0049) prints 0.00, not -0.00.
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative && cents ? "-" : "",
                static_cast<unsigned long long>(cents / 100),
                static_cast<unsigned long long>(cents % 100));
  return Ascii(buf);
}

std::u16string FormatDate(double dayCount) {
  if (!platform::IsValidDayCount(dayCount)) return Ascii(platform::kInvalidDateText);
  std::tm t = platform::LocalFromDayCount(dayCount, nullptr);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return Ascii(buf);
}

std::u16string FormatTime(double dayCount) {
  if (!platform::IsValidDayCount(dayCount)) return Ascii(platform::kInvalidDateText);
  std::tm t = platform::LocalFromDayCount(dayCount, nullptr);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return Ascii(buf);
}

std::u16string FormatDateTime(double dayCount) {
  if (!platform::IsValidDayCount(dayCount)) return Ascii(platform::kInvalidDateText);
  int ms = 0;
  std::tm t = platform::LocalFromDayCount(dayCount, &ms);
  std::u16string out = FormatDate(dayCount);
  // Only an exact midnight, milliseconds included, leaves the time out.
  if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0 && ms == 0) return out;
  return out + u" " + FormatTime(dayCount);
}

std::string ToCodePage(std::u16string_view text) {
  // An unpaired surrogate becomes U+FFFD instead of ending the text.
  std::u16string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A high surrogate followed by a low one is copied as a pair, and both code units are
    // consumed.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      clean.push_back(c);
      clean.push_back(text[++i]);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      clean.push_back(u'\uFFFD');
    } else {
      clean.push_back(c);
    }
  }
  return Utf16ToUtf8(clean);
}
std::u16string FromCodePage(std::string_view bytes) {
  return Utf8ToUtf16Lossy(bytes);
}

}  // namespace ostro::regional
