/*
 * Folds ASCII case for names: Upper shifts a to z down by 32 and leaves every other unit
 * untouched, including non-ASCII letters.
 */
#include "plugins/core/Interfaced.h"

namespace ostro::plugins {

namespace {
char16_t Upper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}
}  // namespace

std::u16string UpperCase(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = Upper(c);
  return out;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace ostro::plugins
