// Table text (UTF-16 from the input bytes): every cell of every row is
// reachable and lies inside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "plugins/decode/TableText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  ostro::viewers::TZRKTableText t;
  if (!t.Parse(text)) return 0;
  size_t total = 0;
  for (int r = -1; r < t.RowCount(); ++r)
    for (int c = 0; c < t.CellCount(r) + 1; ++c) total += t.Cell(r, c).size();
  if (total > text.size()) __builtin_trap();
  if (t.HasHeader()) (void)ostro::viewers::SplitCells(t.Header(0), t.Separator());
  return 0;
}
