/*
 * Parses and formats numbers for the number viewer, and works out the hexadecimal dump's offset
 * column and row width.
 */
#include "plugins/decode/NumberText.h"

#include <algorithm>

namespace ostro::viewers {

int32_t ParseInt32OrZero(std::u16string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  while (n > i && (text[n - 1] == u' ' || text[n - 1] == u'\t')) --n;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == n) return 0;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    v = v * 10 + (text[i] - u'0');
    // Accumulation stops past 2^31, so v cannot overflow and "-2147483648" still parses.
    // "2147483648" passes this check but is then rejected by the range check after the sign is
    // applied.
    if (v > int64_t{INT32_MAX} + 1) return 0;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<int32_t>(v);
}

std::u16string ToBase(int64_t value, int base) {
  if (base < kMinBase || base > kMaxBase) return {};
  if (value == 0) return u"0";
  // The magnitude is taken by unsigned negation, so INT64_MIN also works.
  uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::u16string out;
  while (m) {
    const unsigned d = static_cast<unsigned>(m % static_cast<unsigned>(base));
    // For example, 255 in base 16 gives the digits F and F, written as "FF".
    out.push_back(static_cast<char16_t>(d <= 9 ? 48 + d : 55 + d));
    m /= static_cast<unsigned>(base);
  }
  if (value < 0) out.push_back(u'-');
  std::reverse(out.begin(), out.end());
  return out;
}

int OffsetDigits(uint64_t size) {
  int n = 1;
  while (n < 16 && (uint64_t{1} << (4 * n)) < size) ++n;
  return n;
}

std::u16string FormatOffset(uint64_t offset, int digits) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out(static_cast<size_t>(2 + std::max(digits, 1)), u'0');
  out[1] = u'x';
  // Digits fill from the right, and the loop stops once offset reaches 0, leaving the padding
  // zeros in place.
  for (size_t i = out.size() - 1; i >= 2 && offset; --i) {
    out[i] = kHex[offset & 15];
    offset >>= 4;
  }
  if (offset) {  // more digits than asked for
    std::u16string more;
    while (offset) {
      more.insert(more.begin(), kHex[offset & 15]);
      offset >>= 4;
    }
    out.insert(2, more);
  }
  return out;
}

int BytesPerRow(int widthChars, int offsetDigits) {
  const int fixed = 2 + offsetDigits + 2 + 1;
  // For example, a width of 80 with 4 digits gives fixed = 9 and (80 - 9) / 4 = 17 bytes per row.
  return std::max(1, (widthChars - fixed) / 4);
}

}  // namespace ostro::viewers
