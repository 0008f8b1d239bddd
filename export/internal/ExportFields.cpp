/*
 * Formats message fields for the exporters: fixed-width hexadecimal, range-checked date text and
 * RGB row colours.
 */
#include "export/internal/ExportFields.h"

#include <cmath>

#include "logmsg/RegionalFormats.h"
#include "platform/SystemColors.h"

namespace ostro::exporting {

namespace {

// 1 January 100 and 31 December 9999 as day counts.
constexpr double kFirstDay = -657434;
constexpr double kLastDay = 2958466;

}  // namespace

// Digits are gathered least significant first, then written reversed after zero padding, so 0x1A2B
// with 8 gives 00001A2B; zero still gives one digit.
void AppendHex(uint32_t value, int digits, std::u16string& out) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  char16_t buf[8];
  int n = 0;
  do {
    buf[n++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  for (int k = n; k < digits; ++k) out.push_back(u'0');
  while (n) out.push_back(buf[--n]);
}

void AppendDateTime(double dayCount, std::u16string& out) {
  // NaN fails both comparisons, so it returns here too.
  if (!(dayCount >= kFirstDay && dayCount < kLastDay)) return;
  out += regional::FormatDateTime(dayCount);
}

std::optional<uint32_t> RowColorRgb(uint32_t color) {
  if (color == 0 || color == kColorNone) return std::nullopt;
  return RedFirst(platform::ResolveColor(color) & 0xFFFFFF);
}

}  // namespace ostro::exporting
