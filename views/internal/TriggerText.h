// Text helpers of the auto-view rules: the eight-digit key of a process or
// thread id and the case-insensitive macro replacement of name templates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrk_views {

// value as exactly eight upper-case hexadecimal digits, written into buffer.
inline std::u16string_view HexKey(uint32_t value, std::array<char16_t, 8>& buffer) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (size_t i = 8; i-- > 0;) {
    buffer[i] = kDigits[value & 0xF];
    value >>= 4;
  }
  return {buffer.data(), buffer.size()};
}

inline std::u16string HexText(uint32_t value) {
  std::array<char16_t, 8> buffer;
  return std::u16string(HexKey(value, buffer));
}

// Replaces every occurrence of macro in text by value, comparing letters
// without regard to ASCII case. The scan goes on after each inserted value, so
// a value is never searched again by the same replacement. macro must be
// ASCII and not empty.
std::u16string ReplaceIgnoreCase(std::u16string_view text, std::string_view macro,
                                 std::u16string_view value);

}  // namespace zrk_views
