// Numbers shown in several bases, and the hexadecimal dump's row layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostro::viewers {

// The smallest and largest base the number viewer offers.
inline constexpr int kMinBase = 2;
inline constexpr int kMaxBase = 100;

// A decimal 32-bit integer (optional blanks before, optional sign, digits,
// optional blanks after); 0 for anything else, out-of-range values included.
int32_t ParseInt32OrZero(std::u16string_view text);

// value in base (kMinBase..kMaxBase; others give ""): digit d is the
// character of code 48 + d up to 9 and 55 + d above (A for 10, Z for 35, the
// characters after Z beyond); no leading zeros; 0 is "0"; a negative value is
// "-" and the digits of its magnitude.
std::u16string ToBase(int64_t value, int base);

// The hexadecimal dump: n digits of offset, n the smallest count of at least
// 1 for which 16^n is at least the data size.
int OffsetDigits(uint64_t size);
// "0x" and the offset in upper-case hex, padded to digits.
std::u16string FormatOffset(uint64_t offset, int digits);
// The character a byte shows as: "." below 32, else the character of that
// code (U+0020 to U+00FF).
inline char16_t ByteChar(uint8_t b) {
  return b < 32 ? u'.' : static_cast<char16_t>(b);
}
// Cells per row for a width in character cells: the offset column, a blank,
// three characters per cell ("XX "), a blank, one character per byte; at
// least one.
int BytesPerRow(int widthChars, int offsetDigits);

}  // namespace ostro::viewers
