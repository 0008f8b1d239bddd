// The debug check of a log tree's structure, which tests run after every
// change.
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/core/LogTreeCore.h"

#include <algorithm>
#include "console/core/internal/ItemPool.h"
#include "logmsg/LogMessage.h"
#include "views/LogView.h"

// Throws std::logic_error at the first broken rule it finds in the tree's structure, and changes
// nothing. It walks every line from the root, checking each line's flags, colour slot and child
// list. During the walk it records the lines seen, which line holds each child list, the first
// line met for each message and how many lines use an own colour. After the walk it compares those
// records with the item count, the free child-list table, the message hash, the second-line table,
// the current method, the open flat lines and the registered references.
void TZRKLogTreeCore::CheckSanity() const {
  auto fail = [](const std::string& what) { throw std::logic_error("Log tree: " + what); };
  // emplace keeps only the first line met for a message, so later lines of the same message leave
  // it unchanged; the hash must name that first line.
  std::unordered_map<const TZRKLogMessage*, const TZRKLogTreeItem*> firstLine;
  size_t count = 0;
  // Which line holds each child list of the table.
  std::vector<const TZRKLogTreeItem*> listHolder(FChildLists.size(), nullptr);
  size_t hashedColors = 0;
  std::vector<const TZRKLogTreeItem*> pending{FRoot.get()};
  // Walks in tree order: children pushed last to first.
  while (!pending.empty()) {
    const TZRKLogTreeItem* line = pending.back();
    pending.pop_back();
    if (line->Tree() != this) fail("line of another tree");
    if (!(line->FFlags & TZRKLogTreeItem::kLinked)) fail("line not marked as linked");
    if (!line->IsRoot()) {
      ++count;
      firstLine.emplace(line->FMessage, line);
    }
    const unsigned slot = line->ColorSlot();
    // Slot 0 means no colour, so slots 1 to FPalette.size() are accepted: with a palette of 3,
    // slot 3 passes and slot 4 fails. The value kColorSlots marks a colour kept per line in
    // FOwnColors.
    if (slot == kColorSlots) {
      ++hashedColors;
      if (!FOwnColors.count(line)) fail("line's own colour missing");
    } else if (slot > FPalette.size()) {
      fail("colour slot out of the palette");
    }
    if (line->IsRoot() && slot != 0) fail("root with a colour");
    if (!line->FChildren) continue;
    // FChildren is the table index plus one: FChildren 1 means list 0 and sets listHolder[0].
    if (line->FChildren > FChildLists.size()) fail("child list out of the table");
    if (listHolder[line->FChildren - 1]) fail("child list shared by two lines");
    listHolder[line->FChildren - 1] = line;
    const auto& children = *ChildrenOf(line);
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
        // Rows count shown children only: for the children hidden, shown, hidden, shown, the rows
        // are -1, 0, -1, 1.
        if (child->FRow != static_cast<int>(shown.size())) fail("wrong row");
        shown.push_back(children.all[i]);
      }
    }
    if (hidden != children.hidden) fail("wrong hidden count");
    // The shown list is kept only while some child is hidden; with none hidden it must be empty.
    if (hidden
            ? !std::equal(children.shown.begin(), children.shown.end(), shown.begin(), shown.end())
            : !children.shown.empty())
      fail("wrong shown list");
    // Pushing the children last to first makes the first child pop next, so lines are visited in
    // display order and the first line met for a message is its earliest one.
    for (auto it = children.all.rbegin(); it != children.all.rend(); ++it) pending.push_back(*it);
  }
  if (count != FItemCount) fail("wrong line count");
  if (hashedColors != FOwnColors.size()) fail("colour kept for a line that is gone");
  // kColorSlots itself marks an own colour, so a palette that reached it would have a slot meaning
  // two things.
  if (FPalette.size() >= kColorSlots) fail("palette too large");
  std::vector<bool> freeList(FChildLists.size(), false);
  for (uint32_t index : FFreeChildLists) {
    // Free indices are 0-based, unlike FChildren. An index listed twice in the free list is caught
    // through freeList.
    if (index >= FChildLists.size() || freeList[index] || listHolder[index])
      fail("child list both free and held");
    freeList[index] = true;
    const Children& list = FChildLists[index];
    if (!list.all.empty() || !list.shown.empty() || list.hidden) fail("free child list not empty");
  }
  for (size_t i = 0; i < FChildLists.size(); ++i)
    if (!listHolder[i] && !freeList[i]) fail("child list lost");
  if (FByMessage.Size() != firstLine.size()) fail("hash size differs from the messages shown");
  // Each non-root line is either the first line of its message, filed in the hash, or a second
  // line.
  if (FByMessage.Size() + FSecondLines.size() != count) fail("hash misses lines");
  for (const auto& [message, line] : firstLine)
    if (FByMessage.Find(message) != line) fail("hash does not name the first line");
  if (!FByMessage.Consistent()) fail("line filed away from its arrival number");
  for (const auto& [message, line] : FSecondLines)
    if (line->FMessage != message || line->Tree() != this) fail("wrong second line");
  if (FCurrentMethod &&
      (FCurrentMethod->Tree() != this || !(FCurrentMethod->FFlags & TZRKLogTreeItem::kLinked)))
    fail("current method is no line of this tree");
  if (FView && FView->CurrentMethod() != FCurrentMethod) fail("view's current method differs");
  for (const TZRKLogTreeItem* line : FFlatOpen)
    if (!(line->FFlags & TZRKLogTreeItem::kLinked)) fail("open flat method line gone");
  for (const TZRKLogTreeItemRef* ref : FRefs)
    if (ref->FTree != this || !ref->FItem || !(ref->FItem->FFlags & TZRKLogTreeItem::kLinked) ||
        ref->FItem->Tree() != this)
      fail("dangling reference");
}
