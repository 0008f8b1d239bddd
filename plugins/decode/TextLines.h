// Text payloads: bytes to text by byte-order mark, and text to lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostro::viewers {

// A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE (and is dropped);
// without one the bytes are the 8-bit text of the producer's code page, which
// is UTF-8 here. Bad sequences become U+FFFD.
std::u16string DecodeText(const uint8_t* data, size_t size);

// Calls line(view) for each line: a line ends at CR LF, a lone CR or a lone
// LF; a text ending in a line break has no empty last line.
template <class F>
void ForEachLine(std::u16string_view text, F&& line) {
  size_t start = 0, i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      line(text.substr(start, i - start));
      i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < n) line(text.substr(start));
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text);

}  // namespace ostro::viewers
