/*
 * Indexes delimited table text without copying cells. Parse keeps one copy of the text, picks the
 * separator from the header line, and then, in one pass, records each cell as a start and end
 * offset in FBounds and each line's first bound index in FLineFirst. Cell and CellCount read only
 * those two arrays, with row -1 meaning the header, so Parse must run before any lookup has
 * content.
 */
#include "plugins/decode/TableText.h"

namespace ostro::viewers {
namespace {
// Only the character just before sep is checked, so a separator right after "\\" still counts as
// escaped.
bool HasUnescaped(std::u16string_view line, char16_t sep) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == sep && (i == 0 || line[i - 1] != u'\\')) return true;
  return false;
}
}  // namespace

std::vector<std::u16string_view> SplitCells(std::u16string_view line, char16_t separator) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == separator && (i == 0 || line[i - 1] != u'\\')) {
      out.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  out.push_back(line.substr(start));
  return out;
}

void TZRKTableText::Clear() {
  FText.clear();
  FBounds.clear();
  FLineFirst.clear();
  FHeaderCells = 0;
  FRowCount = 0;
  FHasHeader = false;
  FSeparator = u';';
}

bool TZRKTableText::Parse(std::u16string_view text) {
  Clear();
  // Offsets are uint32_t, so the text length must fit below UINT32_MAX.
  if (text.size() >= UINT32_MAX) return false;
  FText.assign(text);
  const char16_t* s = FText.data();
  const uint32_t n = static_cast<uint32_t>(FText.size());

  // The separator comes from the header line.
  uint32_t headerEnd = 0;
  while (headerEnd < n && s[headerEnd] != u'\r' && s[headerEnd] != u'\n') ++headerEnd;
  const std::u16string_view header(s, headerEnd);
  // For example, header "a,b;c" keeps ';', while "a,b\;c" switches to ','.
  if (!HasUnescaped(header, u';') && header.find(u',') != std::u16string_view::npos)
    FSeparator = u',';
  const char16_t sep = FSeparator;

  uint32_t i = 0, cellStart = 0;
  bool inLine = false;
  FLineFirst.push_back(0);
  auto endLine = [&](uint32_t end) {
    FBounds.push_back(cellStart);
    FBounds.push_back(end);
    FLineFirst.push_back(static_cast<uint32_t>(FBounds.size()));
    inLine = false;
  };
  while (i < n) {
    const char16_t c = s[i];
    if (c == u'\r' || c == u'\n') {
      // On a blank line, cellStart = i makes the one pushed cell empty, so every line has at least
      // one cell.
      if (!inLine) cellStart = i;
      endLine(i);
      // CR LF is taken as one line break.
      i += (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') ? 2 : 1;
      cellStart = i;
      continue;
    }
    if (!inLine) {
      inLine = true;
      cellStart = i;
    }
    if (c == sep && (i == 0 || s[i - 1] != u'\\')) {
      FBounds.push_back(cellStart);
      FBounds.push_back(i);
      cellStart = i + 1;
    }
    ++i;
  }
  // A last line without a break is still closed; a trailing break adds no empty line.
  if (inLine) endLine(n);
  const size_t lines = FLineFirst.size() - 1;
  // Empty text has no lines, so it has no header and no rows.
  if (lines == 0) return true;
  FHasHeader = true;
  FHeaderCells = CellCount(-1);
  // For example, "a;b\n1;2;3" gives two lines: the header with 2 cells, and RowCount 1 with row 0
  // holding 3 cells.
  FRowCount = static_cast<int>(lines - 1);
  return true;
}

int TZRKTableText::CellCount(int row) const {
  const size_t line = static_cast<size_t>(row + 1);
  // Line row + 1 exists only when a following FLineFirst entry closes it.
  if (row < -1 || line + 1 >= FLineFirst.size()) return 0;
  return static_cast<int>((FLineFirst[line + 1] - FLineFirst[line]) / 2);
}

std::u16string_view TZRKTableText::Cell(int row, int column) const {
  if (column < 0 || column >= CellCount(row)) return {};
  // Column c's start and end sit at FLineFirst[line] + 2c and the entry after it.
  const size_t k = FLineFirst[static_cast<size_t>(row + 1)] + 2 * static_cast<size_t>(column);
  return std::u16string_view(FText).substr(FBounds[k], FBounds[k + 1] - FBounds[k]);
}

}  // namespace ostro::viewers
