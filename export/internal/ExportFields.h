// The texts of message fields as every export writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostro::exporting {

// `digits` upper-case hexadecimal digits (at least; more when needed).
void AppendHex(uint32_t value, int digits, std::u16string& out);

// The local date and time text of a day count: the date, a space and the
// time, the time left out at exactly midnight. Day counts outside the years
// 100 to 9999 (and not-a-number) give an empty text: a damaged file may hold
// any double.
void AppendDateTime(double dayCount, std::u16string& out);

// The "no colour" value.
inline constexpr uint32_t kColorNone = 0x1FFFFFFF;

// A row colour as RGB 0xRRGGBB (red first): system colour references
// resolved, none for 0 (no colour of its own) and for "no colour".
std::optional<uint32_t> RowColorRgb(uint32_t color);

// 0x00BBGGRR as 0xRRGGBB.
inline uint32_t RedFirst(uint32_t color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

}  // namespace ostro::exporting
