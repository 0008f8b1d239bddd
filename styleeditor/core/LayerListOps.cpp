/*
 * Computes list positions, drop targets, the selection after a delete, display texts and the
 * margins view's nearest side from a state's layers. The functions are independent and change
 * nothing. The list shows layers in reverse drawing order, which DropListIndex and
 * LayerAfterDelete rely on.
 */
#include "styleeditor/core/LayerListOps.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Utf.h"

namespace ostro::styleeditor {

int DropListIndex(int dragIndex, int targetIndex, bool upperHalf, int count) {
  if (count <= 0 || dragIndex < 0 || dragIndex >= count) return -1;
  // For 5 items, dragging item 1 onto the lower half of item 3 gives 4, then 3 once item 1 is
  // removed. Dropping on the upper half of item 2 gives 2, then 1, which equals the drag index, so
  // -1.
  int to = upperHalf ? targetIndex : targetIndex + 1;
  if (to > dragIndex) --to;  // the list without the dragged item
  to = std::clamp(to, 0, count - 1);
  return to == dragIndex ? -1 : to;
}

int LayerAfterDelete(const TZRKElemState& state, std::span<const int> selectedIds) {
  auto selected = [&](int id) {
    return std::find(selectedIds.begin(), selectedIds.end(), id) != selectedIds.end();
  };
  int found = 0;
  // Walks from the last-drawn layer down, keeping the id seen just before the first selected one.
  // With ids 1, 2, 3, 4 and {2} selected, 3 is returned. If the last layer itself is selected,
  // found stays 0 and the second loop picks the last unselected layer.
  for (int i = state.LayerCount() - 1; i >= 0; --i) {
    const int id = state.Layers(i)->Id();
    if (selected(id)) break;
    found = id;
  }
  if (found) return found;
  for (int i = state.LayerCount() - 1; i >= 0; --i)
    if (!selected(state.Layers(i)->Id())) return state.Layers(i)->Id();
  return 0;
}

std::u16string LayerItemText(const TZRKStateLayer& layer, const std::u16string& info) {
  std::vector<std::u16string> parts;
  if (!info.empty()) parts.push_back(info);
  // The DPI part appears only when some DPI value is missing from the layer's set.
  if ((layer.Dpi() & AllDpiValues) != AllDpiValues) {
    static const char16_t* names[] = {u"100", u"125", u"150", u"175", u"200"};
    std::u16string s = u"Dpi = [";
    bool first = true;
    for (int d = 0; d < DpiValueCount; ++d)
      if (DpiIn(layer.Dpi(), d)) {
        if (!first) s += u", ";
        s += names[d];
        first = false;
      }
    parts.push_back(s + u"]");
  }
  if (!layer.Margins().IsZero()) parts.push_back(u"Margins = " + layer.Margins().AsString());
  std::u16string text = layer.LayerClass().LayerTypeText();
  for (size_t i = 0; i < parts.size(); ++i) {
    // The first part follows a newline and the rest are separated by commas.
    text += i == 0 ? u"\n" : u", ";
    text += parts[i];
  }
  return text;
}

std::u16string StateValueText(const TZRKElemState& state) {
  if (state.LayerCount() == 0) return u"(Empty)";
  std::u16string s = u"(";
  for (int i = 0; i < state.LayerCount(); ++i) {
    if (i) s += u",";
    s += state.Layers(i)->LayerClass().LayerTypeText();
  }
  return s + u")";
}

TNearestSide NearestSide(int left, int top, int right, int bottom, int x, int y) {
  TNearestSide best;
  long bestAbs = -1;
  // Strict < keeps the first side tried on a tie, in the order left, right, top, bottom. bestAbs
  // of -1 means none yet.
  auto consider = [&](TSide side, long d) {
    if (bestAbs < 0 || std::labs(d) < bestAbs) {
      bestAbs = std::labs(d);
      best = {side, d >= 0};
    }
  };
  // A side is tried only when the point lies within that side's span. A point outside both spans
  // gives sNone.
  if (y >= top && y <= bottom) {
    // The distance is positive toward the inside. In 0, 0, 100, 50, the point (-5, 20) is nearest
    // the left side at 5 and is not inside.
    consider(TSide::sLeft, long{x} - left);
    consider(TSide::sRight, long{right} - x);
  }
  if (x >= left && x <= right) {
    consider(TSide::sTop, long{y} - top);
    consider(TSide::sBottom, long{bottom} - y);
  }
  return best;
}

}  // namespace ostro::styleeditor
