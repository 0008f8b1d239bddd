/*
 * Holds the parts every layout shares: header and footer sizes cached on first use, and the UTF-16
 * little-endian conversions that binary and text layouts use to derive one form from the other.
 */
#include "logmsg/LogCustomLayout.h"

#include "logmsg/LogException.h"

std::u16string TZRKLogCustomLayout::GetName() const {
  throw EZRKLogException("Should be overriden in child class");
}

int32_t TZRKLogCustomLayout::GetHeaderSize() {
  // -1 means not yet worked out, so the header is built once and later changes to it are not
  // reflected in the size.
  if (FHeaderSize < 0) FHeaderSize = static_cast<int32_t>(GetHeaderAsBinary().size());
  return FHeaderSize;
}

int32_t TZRKLogCustomLayout::GetFooterSize() {
  if (FFooterSize < 0) FFooterSize = static_cast<int32_t>(GetFooterAsBinary().size());
  return FFooterSize;
}

std::u16string TZRKLogCustomLayout::BytesToText(const TZRKBytes& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return text;
}

TZRKBytes TZRKLogCustomLayout::TextToBytes(std::u16string_view text) {
  TZRKBytes bytes(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(text[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  return bytes;
}
