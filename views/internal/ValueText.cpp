/*
 * Converts between 64-bit integers or long doubles and UTF-16 text without a locale. Each
 * conversion goes through a narrow ASCII buffer, which Widen copies one unit at a time.
 */
#include "views/internal/ValueText.h"

#include <charconv>
#include <cstdio>

namespace ostro::views {

namespace {

std::u16string Widen(const char* s) {
  std::u16string out;
  for (; *s; ++s) out += static_cast<char16_t>(static_cast<unsigned char>(*s));
  return out;
}

std::u16string_view Trim(std::u16string_view t) {
  while (!t.empty() && (t.front() == u' ' || t.front() == u'\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == u' ' || t.back() == u'\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::u16string IntToText(int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  return Widen(buf);
}

bool ParseInt(std::u16string_view text, int64_t& v) {
  text = Trim(text);
  bool neg = false;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    neg = text[0] == u'-';
    text.remove_prefix(1);
  }
  // Nineteen digits are the most a 64-bit magnitude needs, so r cannot overflow uint64_t before
  // the range check. 9223372036854775808 passes only with a minus sign.
  if (text.empty() || text.size() > 19) return false;
  uint64_t r = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    r = r * 10 + (c - u'0');
  }
  if (r > (neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1)) return false;
  // The unsigned 0 - r gives the two's complement, so 9223372036854775808 with a minus becomes
  // INT64_MIN without signed overflow.
  v = neg ? static_cast<int64_t>(0 - r) : static_cast<int64_t>(r);
  return true;
}

std::u16string FloatToText(long double v) {
  char buf[64];
  // One byte is held back for the terminator written at r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::general);
  *r.ptr = 0;
  return Widen(buf);
}

bool ParseFloat(std::u16string_view text, long double& v) {
  text = Trim(text);
  if (text.empty() || text.size() > 64) return false;
  std::string s;
  for (char16_t c : text) {
    if (c == u',') c = u'.';
    // Only the characters of a decimal number: no hex, no "inf" or "nan".
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-' || c == u'e' ||
          c == u'E'))
      return false;
    s += static_cast<char>(c);
  }
  // from_chars accepts no leading plus, so it is dropped here.
  if (s[0] == '+') s.erase(0, 1);
  long double r = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), r, std::chars_format::general);
  // The whole string must be consumed, so "1.5.2" or "1e" fails.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  v = r;
  return true;
}

}  // namespace ostro::views
