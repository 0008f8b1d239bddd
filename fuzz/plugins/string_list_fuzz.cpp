// String-list payloads: text by byte-order mark, then lines.
#include <cstddef>
#include <cstdint>

#include "plugins/decode/TextLines.h"

// The lines handed to the callback must add up to no more than the decoded text's length, so they
// cannot overlap or reach past it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = ostro::viewers::DecodeText(data, size);
  size_t total = 0;
  ostro::viewers::ForEachLine(text, [&](std::u16string_view line) { total += line.size(); });
  if (total > text.size()) __builtin_trap();
  return 0;
}
