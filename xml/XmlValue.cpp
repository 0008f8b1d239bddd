/*
 * Converts typed values to and from text and checks XML names. The writers format integers, floats
 * and date-times as ASCII and widen them to UTF-16. The parsers trim blanks, refuse any non-ASCII
 * unit and return false instead of throwing. A date-time is a day count: its whole part is the
 * day, offset by kDayCountEpoch from the Unix-based calendar functions, and its fraction's
 * magnitude is the time of day. Names are checked inline for ASCII and against expat's own answers
 * for other characters.
 */
#include "xml/internal/XmlValue.h"

#include <expat.h>

#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Clock.h"

namespace ostro::xml {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII copy for the number parsers; false for any other character.
bool ToAscii(std::u16string_view s, std::string& out) {
  out.clear();
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c >= 0x80) return false;
    out.push_back(static_cast<char>(c));
  }
  return true;
}

void AppendAscii(const char* s, size_t n, std::u16string& out) {
  for (size_t k = 0; k < n; ++k) out.push_back(static_cast<char16_t>(s[k]));
}

using ostro::platform::CivilFromDays;
using ostro::platform::DaysFromCivil;
constexpr int64_t kDayCountEpoch = ostro::platform::kUnixEpochDayCount;
constexpr int64_t kMsPerDay = 86400000;

}  // namespace

std::u16string XmlValue::AsText() const {
  if (kind == Text) return text;
  std::u16string out;
  AppendText(out);
  return out;
}

void XmlValue::AppendText(std::u16string& out) const {
  switch (kind) {
    case Text:
      out += text;
      break;
    case Bool:
      // Booleans are written as "1" and "0", which ParseBool reads back through its number branch.
      out.push_back(b ? u'1' : u'0');
      break;
    case Int:
      AppendInt(i, out);
      break;
    case Float:
      AppendFloat(d, out);
      break;
    case DateTime:
      AppendDateTime(d, out);
      break;
  }
}

void AppendInt(int64_t value, std::u16string& out) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  AppendAscii(buf, static_cast<size_t>(r.ptr - buf), out);
}

void AppendFloat(double value, std::u16string& out) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  AppendAscii(buf, static_cast<size_t>(r.ptr - buf), out);
}

void AppendDateTime(double dayCount, std::u16string& out) {
  if (!ostro::platform::IsValidDayCount(dayCount)) {
    const std::string_view invalid = ostro::platform::kInvalidDateText;
    AppendAscii(invalid.data(), invalid.size(), out);
    return;
  }
  // The whole part is the day, the fraction's magnitude the time of day (also
  // for days before the epoch, whose counts are negative).
  int64_t whole = static_cast<int64_t>(std::trunc(dayCount));
  // Rounding to milliseconds can reach a whole day: 4.9999999999 gives 86400000 ms, which carries
  // over to day 5 at 00:00:00. For negative counts the carry goes away from zero.
  int64_t ms = std::llround(std::fabs(dayCount - static_cast<double>(whole)) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    whole += dayCount >= 0 ? 1 : -1;
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(whole - kDayCountEpoch, y, m, d);
  const int64_t secs = ms / 1000;
  char buf[64];
  // Time fields are joined by "-", which ParseDateTime accepts as well as ":". Milliseconds are
  // dropped, so 45.6 seconds are written as 45.
  int n = std::snprintf(buf, sizeof buf, "%.4lld-%.2u-%.2uT%.2lld-%.2lld-%.2lld",
                        static_cast<long long>(y), m, d, static_cast<long long>(secs / 3600),
                        static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
  AppendAscii(buf, static_cast<size_t>(n), out);
}

std::u16string HexText(uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::u16string out;
  // A zero value still yields "0". Padding stops at 16 digits, so HexText(0xAB, 4) gives "00AB".
  do {
    out.insert(out.begin(), static_cast<char16_t>(kDigits[value & 0xF]));
    value >>= 4;
  } while (value != 0);
  if (digits > 16) digits = 16;
  while (static_cast<int>(out.size()) < digits) out.insert(out.begin(), u'0');
  return out;
}

bool ParseInt(std::u16string_view text, int32_t& out) {
  std::string s;
  if (!ToAscii(Trim(text), s) || s.empty()) return false;
  const char* p = s.data();
  const char* end = p + s.size();
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int base = 10;
  // "$" or "0x" marks hexadecimal. "0x" needs a digit after it, so "0x" alone is read in base 10
  // and fails on the "x".
  if (p < end && *p == '$') {
    base = 16, ++p;
  } else if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16, p += 2;
  }
  if (p == end) return false;
  uint64_t magnitude;
  auto r = std::from_chars(p, end, magnitude, base);
  if (r.ec != std::errc() || r.ptr != end) return false;
  int64_t value;
  if (base == 16) {
    // Hexadecimal gives the 32-bit pattern, as colours are written.
    if (magnitude > 0xFFFFFFFFull) return false;
    // The pattern is read as signed: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1, while
    // "-$80000000" gives 2147483648 and is refused by the range check.
    value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    if (negative) value = -value;
  } else {
    // 2^31 passes here only so that "-2147483648" parses; "2147483648" then fails the range check.
    if (magnitude > 2147483648ull) return false;
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  }
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ParseFloat(std::u16string_view text, double& out) {
  std::string s;
  if (!ToAscii(Trim(text), s) || s.empty()) return false;
  const char* p = s.data();
  const char* end = p + s.size();
  // from_chars takes no leading plus, so one plus is skipped here.
  if (*p == '+') ++p;
  double value;
  auto r = std::from_chars(p, end, value, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end) return false;
  out = value;
  return true;
}

bool ParseBool(std::u16string_view text, bool& out) {
  std::string s;
  if (!ToAscii(Trim(text), s)) return false;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (s == "true") return out = true, true;
  if (s == "false") return out = false, true;
  double number;
  // Anything else must be a number: "2.5" gives true and "0" gives false, while NaN and empty text
  // fail.
  if (!ParseFloat(text, number) || std::isnan(number)) return false;
  out = number != 0;
  return true;
}

bool ParseDateTime(std::u16string_view text, double& out) {
  std::string s;
  if (!ToAscii(Trim(text), s)) return false;
  int y, mo, d, h = 0, mi = 0, se = 0;
  char sep1, sep2;
  int n = 0;
  // n must reach exactly 10, so "2024-3-05" (n is 9) is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) != 3 || n != 10) return false;
  if (s.size() > 10) {
    int m2 = 0;
    // The time must fill the rest of the text and repeat one separator: "T08:05:00" and
    // "T08-05-00" pass, "T08:05-00" does not.
    if (std::sscanf(s.c_str() + 10, "T%2d%c%2d%c%2d%n", &h, &sep1, &mi, &sep2, &se, &m2) != 5 ||
        static_cast<size_t>(m2) != s.size() - 10 || (sep1 != '-' && sep1 != ':') || sep2 != sep1)
      return false;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 ||
      se < 0)
    return false;
  int64_t y2;
  unsigned m2, d2;
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  CivilFromDays(days, y2, m2, d2);
  if (m2 != static_cast<unsigned>(mo)) return false;  // 31 April and the like
  const double time = (h * 3600.0 + mi * 60.0 + se) / 86400.0;
  const double whole = static_cast<double>(days + kDayCountEpoch);
  // Negative counts subtract the time, because AppendDateTime reads the fraction's magnitude: day
  // -2 at 06:00 is stored as -2.25.
  out = whole >= 0 ? whole + time : whole - time;
  return true;
}

namespace {

// Which characters beyond ASCII may start or continue a name, as the reader
// (expat) decides: a name it would refuse must never be written. Asked of the
// parser once, on the first name with such a character.
class NameChars {
 public:
  NameChars() {
    // Each BMP code point except the surrogates is encoded to UTF-8 by hand and parsed first as a
    // name start, then after "a". This runs once per process.
    XML_Parser p = XML_ParserCreate("UTF-8");
    for (uint32_t c = 0x80; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      std::string ch;
      if (c < 0x800) {
        ch = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      } else {
        ch = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
      }
      start_[c] = Accepts(p, "<" + ch + "/>");
      more_[c] = start_[c] || Accepts(p, "<a" + ch + "/>");
    }
    XML_ParserFree(p);
  }
  bool Start(char16_t c) const { return start_[c]; }
  bool More(char16_t c) const { return more_[c]; }

 private:
  static bool Accepts(XML_Parser p, const std::string& doc) {
    XML_ParserReset(p, "UTF-8");
    return XML_Parse(p, doc.data(), static_cast<int>(doc.size()), XML_TRUE) == XML_STATUS_OK;
  }
  std::bitset<65536> start_;
  std::bitset<65536> more_;
};

const NameChars& TheNameChars() {
  // A function-local static, so the table is built once, on the first name with a non-ASCII
  // character.
  static const NameChars chars;
  return chars;
}

}  // namespace

bool IsXmlName(std::u16string_view name) {
  if (name.empty()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    const char16_t c = name[k];
    const bool first = k == 0;
    if (c >= 0x80) {
      if (c >= 0xD800 && c <= 0xDFFF) return false;  // the reader takes no such names
      const NameChars& chars = TheNameChars();
      if (!(first ? chars.Start(c) : chars.More(c))) return false;
      continue;
    }
    // Letters, "_" and ":" may start a name, while digits, "." and "-" only continue it, so "a-1"
    // passes and "1a" fails.
    const bool letter =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
    const bool more = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
    if (!(letter || (!first && more))) return false;
  }
  return true;
}

}  // namespace ostro::xml
