/*
 * Converts GUIDs between the braced 38-character text form and the 16-byte little-endian layout.
 * One template parser serves both UTF-16 and narrow text: it checks the braces and dashes at fixed
 * positions before reading any hex field, so a wrong length or a misplaced dash fails at once.
 * Formatting builds an ASCII string first, and the UTF-16 form widens it one character at a time.
 */
#include "foundation/Guid.h"

#include <cstring>

#include "foundation/Utf.h"

namespace ostro {
namespace {

template <typename Char>
std::optional<Guid> ParseAny(std::basic_string_view<Char> t) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (t.size() != 38 || t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' ||
      t[19] != '-' || t[24] != '-')
    return std::nullopt;
  // Reads `digits` hex characters from `pos` into `out`, most significant first, so "1A" gives
  // 0x1A = 26; any character outside 0-9, A-F or a-f makes the whole parse fail.
  auto hex = [&](size_t pos, int digits, uint64_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
      Char c = t[pos + i];
      int v;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else return false;
      out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
  };
  Guid g;
  uint64_t v;
  if (!hex(1, 8, v)) return std::nullopt;
  g.Data1 = static_cast<uint32_t>(v);
  if (!hex(10, 4, v)) return std::nullopt;
  g.Data2 = static_cast<uint16_t>(v);
  if (!hex(15, 4, v)) return std::nullopt;
  g.Data3 = static_cast<uint16_t>(v);
  // Data4 starts after the third dash. Bytes 0 and 1 sit at 20 and 22, the fourth dash is at 24,
  // and bytes 2 to 7 follow from 25 in steps of two.
  static constexpr size_t kPos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!hex(kPos[i], 2, v)) return std::nullopt;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

}  // namespace

std::string Guid::ToAscii() const {
  // 38 characters plus the terminator fit in 40, and the %X conversions give the upper-case form.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Data1,
                Data2, Data3, Data4[0], Data4[1], Data4[2], Data4[3], Data4[4], Data4[5],
                Data4[6], Data4[7]);
  return buf;
}

std::u16string Guid::ToString() const {
  std::string a = ToAscii();
  // Each ASCII char widens unchanged to one char16_t.
  return std::u16string(a.begin(), a.end());
}

std::optional<Guid> Guid::Parse(std::u16string_view text) { return ParseAny(text); }
std::optional<Guid> Guid::Parse(std::string_view text) { return ParseAny(text); }

Guid Guid::FromString(std::u16string_view text) {
  if (auto g = Parse(text)) return *g;
  throw ConvertError("'" + Utf16ToUtf8(text) + "' is not a valid GUID value");
}

// Data1, Data2 and Data3 go low byte first whatever the host order, and Data4 is copied as it
// stands; FromBytes reverses exactly this.
void Guid::ToBytes(uint8_t out[16]) const {
  out[0] = static_cast<uint8_t>(Data1);
  out[1] = static_cast<uint8_t>(Data1 >> 8);
  out[2] = static_cast<uint8_t>(Data1 >> 16);
  out[3] = static_cast<uint8_t>(Data1 >> 24);
  out[4] = static_cast<uint8_t>(Data2);
  out[5] = static_cast<uint8_t>(Data2 >> 8);
  out[6] = static_cast<uint8_t>(Data3);
  out[7] = static_cast<uint8_t>(Data3 >> 8);
  std::memcpy(out + 8, Data4.data(), 8);
}

Guid Guid::FromBytes(const uint8_t in[16]) {
  Guid g;
  g.Data1 = uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
  g.Data2 = static_cast<uint16_t>(in[4] | in[5] << 8);
  g.Data3 = static_cast<uint16_t>(in[6] | in[7] << 8);
  std::memcpy(g.Data4.data(), in + 8, 8);
  return g;
}

}  // namespace ostro
