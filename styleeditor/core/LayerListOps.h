// What the layer list and the element views compute from a state's layers:
// list and drawing positions (the list shows the last-drawn layer first), the
// drop position of a dragged item, the layer selected after a delete, the
// texts of an item and of a state's inspector row, and the margins view's
// choice of side. Qt-free.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dockstyles/core/ElemState.h"

namespace ostro::styleeditor {

// List index <-> drawing index for count layers.
inline int ListToDrawing(int listIndex, int count) {
  return count - 1 - listIndex;
}

// The list index a dragged item goes to when dropped on the item at
// targetIndex (upper half or not), in the list shortened by the dragged item,
// clamped to the list. -1 when nothing moves.
int DropListIndex(int dragIndex, int targetIndex, bool upperHalf, int count);

// The layer to select after deleting the selected ones: walking from the last
// layer down, the last one met before the first selected one (the layer drawn
// directly after the topmost selected layer); else the last layer that stays.
// Layers are identified by Id. 0 when none stays.
int LayerAfterDelete(const TZRKElemState& state, std::span<const int> selectedIds);

// "Dpi = [100, 125]" (empty when all five are members) and "Margins = ..."
// (empty when zero), joined with info by ", " after the layer type, on a
// second line; just the type when all are empty.
std::u16string LayerItemText(const TZRKStateLayer& layer, const std::u16string& info);

// "(Color,Stretch)" in drawing order, "(Empty)" without layers.
std::u16string StateValueText(const TZRKElemState& state);

// The margins view: the side nearest to a point relative to the sample
// rectangle, and whether the point is inside with respect to that side.
enum class TSide { sNone, sLeft, sTop, sRight, sBottom };
struct TNearestSide {
  TSide Side = TSide::sNone;
  bool Inside = false;
};
// r is right and bottom inclusive here: the extents include both edges.
TNearestSide NearestSide(int left, int top, int right, int bottom, int x, int y);

}  // namespace ostro::styleeditor
