// The debug check of a log tree's structure, which tests run after every
// change.
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/core/LogTreeCore.h"
#include "logmsg/LogMessage.h"
#include "views/LogView.h"

void TZRKLogTreeCore::CheckSanity() const {
  auto fail = [](const std::string& what) { throw std::logic_error("Log tree: " + what); };
  std::unordered_map<const TZRKLogMessage*, const TZRKLogTreeItem*> firstLine;
  size_t count = 0;
  std::vector<const TZRKLogTreeItem*> pending{FRoot.get()};
  // Walks in tree order: children pushed last to first.
  while (!pending.empty()) {
    const TZRKLogTreeItem* line = pending.back();
    pending.pop_back();
    if (line->FTree != this) fail("line of another tree");
    if (!(line->FFlags & TZRKLogTreeItem::kLinked)) fail("line not marked as linked");
    if (!line->IsRoot()) {
      ++count;
      firstLine.emplace(line->FMessage, line);
    }
    if (!line->FChildren) continue;
    const auto& children = *line->FChildren;
    int hidden = 0;
    std::vector<TZRKLogTreeItem*> shown;
    for (size_t i = 0; i < children.all.size(); ++i) {
      const TZRKLogTreeItem* child = children.all[i];
      if (child->FParent != line) fail("wrong parent");
      if (child->FIndex != static_cast<int>(i)) fail("wrong index");
      if (child->Hidden()) {
        ++hidden;
        if (child->FRow != -1) fail("hidden line with a row");
      } else {
        if (child->FRow != static_cast<int>(shown.size())) fail("wrong row");
        shown.push_back(children.all[i]);
      }
    }
    if (hidden != children.hidden) fail("wrong hidden count");
    if (hidden ? children.shown != shown : !children.shown.empty()) fail("wrong shown list");
    for (auto it = children.all.rbegin(); it != children.all.rend(); ++it) pending.push_back(*it);
  }
  if (count != FItemCount) fail("wrong line count");
  if (FByMessage.Size() != firstLine.size()) fail("hash size differs from the messages shown");
  if (FByMessage.Size() + FSecondLines.size() != count) fail("hash misses lines");
  for (const auto& [message, line] : firstLine)
    if (FByMessage.Find(message) != line) fail("hash does not name the first line");
  if (!FByMessage.Consistent()) fail("line filed away from its arrival number");
  for (const auto& [message, line] : FSecondLines)
    if (line->FMessage != message || line->FTree != this) fail("wrong second line");
  if (FCurrentMethod &&
      (FCurrentMethod->FTree != this || !(FCurrentMethod->FFlags & TZRKLogTreeItem::kLinked)))
    fail("current method is no line of this tree");
  if (FView && FView->CurrentMethod() != FCurrentMethod) fail("view's current method differs");
  for (const TZRKLogTreeItem* line : FFlatOpen)
    if (!(line->FFlags & TZRKLogTreeItem::kLinked)) fail("open flat method line gone");
  for (const TZRKLogTreeItemRef* ref : FRefs)
    if (ref->FTree != this || !ref->FItem || !(ref->FItem->FFlags & TZRKLogTreeItem::kLinked) ||
        ref->FItem->FTree != this)
      fail("dangling reference");
}
