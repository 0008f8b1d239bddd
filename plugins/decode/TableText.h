// The table text of a data-set message: a header line, then one line per
// row; cells are separated at each ";" not preceded by a backslash (which
// stays in the cell). Text written with "," between cells (and no unescaped
// ";" in its header) is split at "," instead.
//
// The table keeps the text once and the cells as offsets into it, so a
// hundred thousand rows cost a few integers each; cell text is made when a
// view asks for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostro::viewers {

class TZRKTableText {
 public:
  // Replaces the table. Returns false (and an empty table) when the text is
  // too large to index (4 GiB of code units).
  bool Parse(std::u16string_view text);
  void Clear();

  char16_t Separator() const { return FSeparator; }
  int ColumnCount() const { return FHeaderCells; }
  // Rows after the header.
  int RowCount() const { return FRowCount; }
  bool HasHeader() const { return FHasHeader; }
  std::u16string_view Header(int column) const { return Cell(-1, column); }
  // The cell's text; empty beyond the row's cells. row -1 is the header.
  std::u16string_view Cell(int row, int column) const;
  // Cells the row holds (may differ from ColumnCount).
  int CellCount(int row) const;

 private:
  std::u16string FText;
  // For line L (0 = header): its cells are FBounds[FLineFirst[L] .. FLineFirst[L+1]) as
  // pairs of start and end offsets.
  std::vector<uint32_t> FBounds;
  std::vector<uint32_t> FLineFirst;
  int FHeaderCells = 0;
  int FRowCount = 0;
  bool FHasHeader = false;
  char16_t FSeparator = u';';
};

// Splits one line into cells with the rule above (for tests and callers with
// single lines).
std::vector<std::u16string_view> SplitCells(std::u16string_view line, char16_t separator = u';');

}  // namespace ostro::viewers
