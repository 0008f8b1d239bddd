/*
 * Splits name=value text into pairs once with Parse, then answers lookups by scanning those pairs
 * in order and taking the first whose name matches regardless of ASCII case. Flag and Count trim
 * spaces and tabs and read a plain decimal number; a missing or blank value gives false or the
 * caller's fallback.
 */
#include "logmsg/internal/ParameterText.h"

#include <cstdint>

namespace ostro::logmsg {
namespace {

char16_t Lower(char16_t c) {
  // Only ASCII letters fold, so names with other characters must match exactly.
  return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

bool ParameterText::Parse(std::u16string_view text) {
  FLines.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    std::u16string_view line = text.substr(i, end - i);
    // The split is at the first '=', so the value keeps any later '='.
    size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos)
      FLines.emplace_back(std::u16string(line), std::u16string());
    else
      FLines.emplace_back(std::u16string(line.substr(0, eq)), std::u16string(line.substr(eq + 1)));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
      ++end;
    i = end + 1;
  }
  return true;
}

std::u16string ParameterText::Value(std::u16string_view name) const {
  for (const auto& [n, v] : FLines)
    if (SameName(n, name)) return v;
  return {};
}

bool ParameterText::Has(std::u16string_view name) const {
  for (const auto& line : FLines)
    if (SameName(line.first, name)) return true;
  return false;
}

bool ParameterText::Flag(std::u16string_view name, bool& value) const {
  std::u16string text = Value(name);
  std::u16string_view s = text;
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  if (s.empty()) {
    value = false;
    return true;
  }
  // The sign is dropped and only zero versus nonzero matters: "-0" gives false, " 7 " gives true,
  // and more than ten digits fail.
  if (s.front() == u'+' || s.front() == u'-') s.remove_prefix(1);
  if (s.empty() || s.size() > 10) return false;
  int64_t n = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  // A 32-bit integer, as the value was always stored.
  if (n > int64_t{INT32_MAX} + 1) return false;
  value = n != 0;
  return true;
}

bool ParameterText::Count(std::u16string_view name, int64_t fallback, int64_t& value) const {
  std::u16string text = Value(name);
  std::u16string_view s = text;
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  if (s.empty()) {
    value = fallback;
    return true;
  }
  // No sign is accepted, so "-1" fails; ten digits still fit int64_t, so "3000000000" is read and
  // then rejected.
  if (s.size() > 10) return false;
  int64_t n = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  if (n > INT32_MAX) return false;
  value = n;
  return true;
}

}  // namespace ostro::logmsg
