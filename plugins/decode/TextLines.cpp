/*
 * Converts payload bytes to UTF-16 text according to a byte-order mark, and collects the views
 * that ForEachLine yields.
 */
#include "plugins/decode/TextLines.h"

#include "foundation/Utf.h"

namespace ostro::viewers {

std::u16string DecodeText(const uint8_t* data, size_t size) {
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
    return Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
  if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
    const bool le = data[0] == 0xFF;
    std::u16string out;
    // A trailing odd byte is dropped. For example, 7 bytes that start with a mark give 2 code
    // units, which are copied without any check.
    out.resize((size - 2) / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      const uint8_t a = data[2 + 2 * i], b = data[3 + 2 * i];
      out[i] = static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b));
    }
    return out;
  }
  return Utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  // The views point into text, so text must outlive the returned vector.
  ForEachLine(text, [&](std::u16string_view l) { out.push_back(l); });
  return out;
}

}  // namespace ostro::viewers
