/*
 * Holds the lines of one log tree: lines come from a pool, and each line's children live in a
 * table of child lists owned by the tree, reached through the line's FChildren number. A child
 * list keeps a separate list of shown children only while at least one child is hidden; FIndex is
 * a line's place among all children and FRow its place among the shown ones, and Renumber repairs
 * both after every change. Each message maps to its first line in tree order through FByMessage,
 * with later lines for the same message kept in FSecondLines. Every change to a shown line is
 * announced to the listener as a Before call, then the change, then an after call. FShapeStamp
 * grows on every change except an append, which lets ShownInTree reuse its last answer.
 */
#include "console/core/LogTreeCore.h"

#include <algorithm>
#include <exception>

#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeListener.h"
#include "console/core/internal/BlockOwners.h"
#include "console/core/internal/ItemPool.h"
#include "logmsg/LogMessage.h"
#include "views/LogTreeLine.h"
#include "views/LogView.h"

namespace {

// Room kept for the top level of a new or cleared tree.
constexpr size_t kTopLevelReserve = 1000;
// A child list starts with room for three: a call's lines skip the growth
// steps of one and two, and a line with a child or two wastes little.
constexpr size_t kFirstChildRoom = 3;

// Counts the steps up to the root, so a top-level line has depth 1 and the root 0.
int Depth(const TZRKLogTreeItem* item) {
  int depth = 0;
  for (const TZRKLogTreeItem* line = item; line->Parent(); line = line->Parent()) ++depth;
  return depth;
}

}  // namespace

// What the view's markers see of a new line. Hiding or colouring a line that
// is already in the tree tells the tree, so views follow.
class TZRKLogTreeCore::Marking final : public IZRKLogTreeLine {
 public:
  // Holds references only; it lives just for one MarkItem call inside AddMessage.
  Marking(TZRKLogTreeCore& tree, TZRKLogTreeItem& line) : FTree(tree), FLine(line) {}

  const TZRKLogMessage& Message() const override { return FLine.Message(); }
  void SetLineHidden(bool hidden) override {
    // A line already in the tree must go through SetItemHidden so the shown lists and the listener
    // are updated; a line not yet linked only gets the flag, and Link then files it as hidden.
    if (FLine.FFlags & TZRKLogTreeItem::kLinked)
      FTree.SetItemHidden(&FLine, hidden);
    else
      FLine.SetFlag(TZRKLogTreeItem::kHidden, hidden);
  }
  // For a line not yet linked, ItemChanged returns early, so the colour is stored without any
  // repaint notice.
  void SetOwnBackground(uint32_t color) override { FTree.SetOwnBackground(&FLine, color); }

 private:
  TZRKLogTreeCore& FTree;
  TZRKLogTreeItem& FLine;
};

// The root has no message and image -1; it is never passed to Link, so it is not in the message
// hash and is not counted in FItemCount.
TZRKLogTreeCore::TZRKLogTreeCore()
    : FPool(std::make_unique<ostro::console::Pool<TZRKLogTreeItem>>(this)),
      FRoot(std::make_unique<TZRKLogTreeItem>(nullptr, -1)),
      FByMessage(*FPool) {
  ostro::console::BlockOwners::Add(FRoot.get(), sizeof(TZRKLogTreeItem), this);
  // Flags are set by hand because the root never goes through Link, which is what sets kLinked on
  // other lines.
  FRoot->SetFlag(TZRKLogTreeItem::kLinked | TZRKLogTreeItem::kExpanded, true);
  ResetTables();
}

TZRKLogTreeCore::~TZRKLogTreeCore() {
  // Refs are nulled first; FRoot, FByMessage and the pool are destroyed afterwards, in reverse
  // order of declaration.
  DropAllRefs();
  ostro::console::BlockOwners::Remove(FRoot.get());
}

void TZRKLogTreeCore::SetView(TZRKLogView* view) {
  // The old view's CurrentMethod is cleared only when it still points at this tree's line, so a
  // view that has since taken another current method is left alone.
  if (FView && FCurrentMethod && FView->CurrentMethod() == FCurrentMethod)
    FView->SetCurrentMethod(nullptr);
  FView = view;
  if (FView) FView->SetCurrentMethod(FCurrentMethod);
}

bool TZRKLogTreeCore::IsValidMessageHere(const TZRKLogMessage& message) const {
  return FView && FView->FilterController().IsObjectAvailable(message);
}

TZRKLogTreeItem* TZRKLogTreeCore::NewItem(TZRKLogMessage& message, int image) {
  return FPool->New(&message, image);
}

// Touches neither the parent's lists nor the message hash, so it is only for lines that are not
// (or no longer) linked and hashed; the child list goes back to the table before the line goes
// back to the pool.
void TZRKLogTreeCore::DiscardItem(TZRKLogTreeItem* item) {
  ReleaseChildren(item);
  ForgetColor(item);
  FPool->Delete(item);
}

const TZRKLogTreeCore::Children* TZRKLogTreeCore::ChildrenOf(const TZRKLogTreeItem* item) const {
  // FChildren is 0 for "no list", otherwise the table index plus one.
  return item->FChildren ? &FChildLists[item->FChildren - 1] : nullptr;
}

// Creates the list on first use, preferring the most recently freed table slot; for example, with
// three lists and slot 1 free, the line gets FChildren 2. A new list is added to the end of the
// deque, so references to other lists stay valid.
TZRKLogTreeCore::Children& TZRKLogTreeCore::MutableChildren(TZRKLogTreeItem* item) {
  if (!item->FChildren) {
    if (FFreeChildLists.empty()) {
      FChildLists.emplace_back(&FSlab);
      item->FChildren = static_cast<uint32_t>(FChildLists.size());
    } else {
      item->FChildren = FFreeChildLists.back() + 1;
      FFreeChildLists.pop_back();
    }
  }
  return FChildLists[item->FChildren - 1];
}

void TZRKLogTreeCore::ReleaseChildren(TZRKLogTreeItem* item) {
  if (!item->FChildren) return;
  const uint32_t index = item->FChildren - 1;
  // Replacing the entry with an empty list drops its lines before the slot is offered for reuse.
  FChildLists[index] = Children(&FSlab);
  item->FChildren = 0;
  // Should the free list fail to grow, the list is merely not reused.
  try {
    // If this push fails the slot simply stays empty; the line has already lost its list, so the
    // tree stays consistent.
    FFreeChildLists.push_back(index);
  } catch (...) {
  }
}

void TZRKLogTreeCore::ResetTables() {
  // The lists are dropped before the slab is released because their arrays live in the slab.
  FChildLists.clear();
  FChildLists.shrink_to_fit();
  FSlab.Release();
  FFreeChildLists = {};
  FPalette = {};
  FOwnColors = {};
  // The root's old list number refers to the cleared table, so it is reset before MutableChildren
  // creates list 1 for it.
  FRoot->FChildren = 0;
  MutableChildren(FRoot.get()).all.reserve(kTopLevelReserve);
}

void TZRKLogTreeCore::ForgetColor(TZRKLogTreeItem* item) {
  // Only the overflow slot kColorSlots has an entry in FOwnColors; palette slots need nothing
  // removed.
  if (item->ColorSlot() == kColorSlots) FOwnColors.erase(item);
  item->SetColorSlot(0);
}

int TZRKLogTreeCore::ChildCount(const TZRKLogTreeItem* item) const {
  const Children* children = ChildrenOf(item);
  return children ? static_cast<int>(children->all.size()) : 0;
}

TZRKLogTreeItem* TZRKLogTreeCore::Child(const TZRKLogTreeItem* item, int index) const {
  // No checks: item must have a child list and index must be in range.
  return ChildrenOf(item)->all[static_cast<size_t>(index)];
}

int TZRKLogTreeCore::ShownChildCount(const TZRKLogTreeItem* item) const {
  const Children* children = ChildrenOf(item);
  if (!children) return 0;
  // While no child is hidden, the shown list is empty and the list of all children serves as the
  // rows.
  return static_cast<int>(children->hidden ? children->shown.size() : children->all.size());
}

TZRKLogTreeItem* TZRKLogTreeCore::ShownChild(const TZRKLogTreeItem* item, int row) const {
  const Children& children = *ChildrenOf(item);
  const auto& list = children.hidden ? children.shown : children.all;
  return list[static_cast<size_t>(row)];
}

TZRKLogTreeItem* TZRKLogTreeCore::PlacementParent() const {
  // A flat view always places lines at the top level, even with a method open.
  if (FCurrentMethod && !(FView && FView->FlatView())) return FCurrentMethod;
  return FRoot.get();
}

TZRKLogTreeItem* TZRKLogTreeCore::AddMessage(TZRKLogMessage& message, int image,
                                             TZRKLogTreeItem* selected) {
  // The subtype is changed on the message itself, so every later reader of the message sees
  // SubtypeComment.
  const bool newComment = message.MessageSubType().Equal(SubtypeNewComment);
  if (newComment) message.MessageSubType().SetAsGUID(SubtypeComment);
  TZRKLogTreeItem* item = NewItem(message, image);
  // Marking before the line joins the tree means a hidden line never shows
  // up in a view at all; the outcome is the same as marking it afterwards.
  std::exception_ptr failure;
  if (FView) {
    try {
      Marking marking(*this, *item);
      FView->Markers().MarkItem(marking, FAnnouncer);
    } catch (...) {
      // A marker error is held back so that the line is still linked; it is raised only after a
      // successful Link, and a Link failure is raised in its place.
      failure = std::current_exception();
    }
  }
  try {
    // selected must be a linked line of this tree; inserting at its index puts the comment in its
    // place and moves it down one row. Otherwise a new comment goes to index 0 of the top level.
    const bool atSelection = newComment && selected &&
                             (selected->FFlags & TZRKLogTreeItem::kLinked) &&
                             selected->Tree() == this;
    if (atSelection)
      Link(selected->FParent, selected->FIndex, item);
    else if (newComment)
      Link(FRoot.get(), 0, item);
    else
      Link(PlacementParent(), -1, item);
  } catch (...) {
    DiscardItem(item);
    throw;
  }
  if (failure) std::rethrow_exception(failure);
  return item;
}

TZRKLogTreeItem* TZRKLogTreeCore::AddFlowMessage(TZRKLogMessage& message) {
  const std::u16string_view name = message.MessageName();
  const bool enter = name == u"EnterMethod";
  if (!enter && name != u"LeaveMethod") return nullptr;
  // This returns false without a view, so FView is non-null from here on.
  if (!IsValidMessageHere(message)) return nullptr;
  const bool flat = FView->FlatView();
  if (enter) {
    TZRKLogTreeItem* item = NewItem(message, 0);
    try {
      Link(flat ? FRoot.get() : PlacementParent(), -1, item);
    } catch (...) {
      DiscardItem(item);
      throw;
    }
    // Once a flat view has opened a method, the open lines are tracked here
    // even if the view stops being flat, so leaving finds the right level.
    if (flat || !FFlatOpen.empty()) {
      // When tracking starts while a nested method is already open, that method is recorded first;
      // for example, with A open and then B entered flat, FFlatOpen is {A, B}, and leaving B
      // returns to A.
      if (FFlatOpen.empty() && FCurrentMethod) FFlatOpen.push_back(FCurrentMethod);
      FFlatOpen.push_back(item);
    }
    SetCurrentMethod(item);
    if (FView->AutoExpand()) {
      item->SetFlag(TZRKLogTreeItem::kExpanded, true);
      // ShownInTree(item) is true only when no line from item up to the root is hidden, so hidden
      // calls are expanded without a request to the view.
      if (FListener && ShownInTree(item)) FListener->ExpandRequested(item);
    }
    return item;
  }
  if (FCurrentMethod) {
    TZRKLogTreeItem* outer;
    // Only a tracked innermost line pops the flat stack; if the stack disagrees with
    // CurrentMethod, tracking is dropped and nesting falls back to parents. A leave message with
    // no method open just appends a line.
    if (!FFlatOpen.empty() && FFlatOpen.back() == FCurrentMethod) {
      FFlatOpen.pop_back();
      outer = FFlatOpen.empty() ? FCurrentMethod->Parent() : FFlatOpen.back();
    } else {
      FFlatOpen.clear();
      outer = FCurrentMethod->Parent();
    }
    // A closed call seldom gets more lines (a comment now and then), so its
    // child list gives back the room it grew for.
    // (A list within its first room would only move to a block of the
    // same size.)
    if (Children* closed = FCurrentMethod->FChildren ? &MutableChildren(FCurrentMethod) : nullptr) {
      if (closed->all.capacity() > kFirstChildRoom) closed->all.shrink_to_fit();
      closed->shown.shrink_to_fit();
    }
    SetCurrentMethod(outer);
  }
  // The leave line is linked after CurrentMethod has moved out, so it lands at the outer level
  // right after the enter line.
  TZRKLogTreeItem* item = NewItem(message, 1);
  try {
    Link(flat ? FRoot.get() : PlacementParent(), -1, item);
  } catch (...) {
    DiscardItem(item);
    throw;
  }
  return item;
}

TZRKLogTreeItem* TZRKLogTreeCore::InsertSeparator(TZRKLogTreeItem* after, TZRKLogMessage& message) {
  if (!after || after->IsRoot() || !(after->FFlags & TZRKLogTreeItem::kLinked) ||
      after->Tree() != this)
    return nullptr;
  TZRKLogTreeItem* item = NewItem(message, -1);
  item->SetFlag(TZRKLogTreeItem::kSeparator, true);
  if (FView && !FView->VisibleSeparator()) item->SetFlag(TZRKLogTreeItem::kHidden, true);
  try {
    // When after is the last child, this index equals the child count and Link appends.
    Link(after->FParent, after->FIndex + 1, item);
  } catch (...) {
    DiscardItem(item);
    throw;
  }
  return item;
}

void TZRKLogTreeCore::DeleteItem(TZRKLogTreeItem* item) {
  if (!item || item->IsRoot() || !(item->FFlags & TZRKLogTreeItem::kLinked) || item->Tree() != this)
    return;
  // The stamp changes before the listener is told, so the listener's checks already see the new
  // stamp.
  ++FShapeStamp;
  // Only a line the view can see is announced: not hidden itself, and with no hidden line from its
  // parent up.
  const bool announce = FListener && !item->Hidden() && ShownInTree(item->FParent);
  if (announce) FListener->BeforeRemove(item);
  // CurrentMethod, the flat stack and refs are cleared while the subtree is still linked, since
  // IsWithin walks parents.
  ForgetRemoved(item);
  // The hash is updated while every line is still in place, so a message
  // that another line also shows moves on to that line.
  size_t count = 0;
  std::vector<TZRKLogTreeItem*> pending{item};
  while (!pending.empty()) {
    TZRKLogTreeItem* line = pending.back();
    pending.pop_back();
    HashRemove(line);
    ++count;
    if (const Children* children = ChildrenOf(line))
      pending.insert(pending.end(), children->all.begin(), children->all.end());
  }
  Unlink(item);
  // Unlink runs before FreeSubtree so the parent's lists and rows no longer name any line being
  // freed.
  FreeSubtree(item);
  FItemCount -= count;
  if (announce) FListener->Removed();
}

void TZRKLogTreeCore::ClearThis() {
  ++FShapeStamp;
  // BeforeClear comes while every line still exists; Cleared comes once the pool is empty.
  if (FListener) FListener->BeforeClear();
  SetCurrentMethod(nullptr);
  FFlatOpen.clear();
  DropAllRefs();
  // The tables are reset before the pool is cleared; no line is touched between these calls.
  ResetTables();
  FByMessage.Clear();
  FSecondLines.clear();
  FPool->Clear();
  FItemCount = 0;
  if (FListener) FListener->Cleared();
}

TZRKLogTreeItem* TZRKLogTreeCore::FindItemByData(const TZRKLogMessage* message) const {
  return message ? FByMessage.Find(message) : nullptr;
}

void TZRKLogTreeCore::SetItemHidden(TZRKLogTreeItem* item, bool hidden) {
  // Hiding a line that is already hidden, or showing a shown one, does nothing and leaves the
  // stamp alone.
  if (!item || item->IsRoot() || item->Hidden() == hidden) return;
  ++FShapeStamp;
  if (!(item->FFlags & TZRKLogTreeItem::kLinked)) {
    item->SetFlag(TZRKLogTreeItem::kHidden, hidden);
    return;
  }
  TZRKLogTreeItem* parent = item->FParent;
  auto& children = MutableChildren(parent);
  const bool announce = FListener && ShownInTree(parent);
  if (hidden) {
    if (announce) FListener->BeforeRemove(item);
    // On the first hidden child the shown list is filled from all children, so the item's FRow is
    // valid for the erase below.
    if (children.hidden == 0) children.shown = children.all;
    children.shown.erase(children.shown.begin() + item->FRow);
    ++children.hidden;
    item->SetFlag(TZRKLogTreeItem::kHidden, true);
    item->FRow = -1;
    Renumber(parent, item->FIndex);
    if (announce) FListener->Removed();
  } else {
    // The row is found before the flag changes. Example: children a, b, c with b hidden have shown
    // list {a, c}; showing b gives row 1 (a's row plus one), the hidden count drops to 0, the
    // shown list is dropped, and renumbering from 0 gives rows 0, 1, 2.
    const int row = ShownRowBefore(parent, item->FIndex);
    if (announce) FListener->BeforeInsert(parent, row);
    item->SetFlag(TZRKLogTreeItem::kHidden, false);
    if (--children.hidden == 0) {
      children.shown = {};
      Renumber(parent, 0);
    } else {
      children.shown.insert(children.shown.begin() + row, item);
      Renumber(parent, item->FIndex);
    }
    if (announce) FListener->Inserted(item);
  }
}

void TZRKLogTreeCore::SetOwnBackground(TZRKLogTreeItem* item, uint32_t color) {
  if (!item || item->IsRoot()) return;
  // Markers use few colours: most lines name theirs by a slot of the
  // palette; once the palette is full, further colours go to the hash.
  auto known = std::find(FPalette.begin(), FPalette.end(), color);
  unsigned slot;
  if (known != FPalette.end()) {
    slot = static_cast<unsigned>(known - FPalette.begin()) + 1;
  } else if (FPalette.size() + 1 < kColorSlots) {
    FPalette.push_back(color);
    slot = static_cast<unsigned>(FPalette.size());
  } else {
    slot = kColorSlots;
  }
  if (slot == kColorSlots)
    FOwnColors[item] = color;
  else
    ForgetColor(item);
  item->SetColorSlot(slot);
  ItemChanged(item);
}

void TZRKLogTreeCore::ClearOwnBackground(TZRKLogTreeItem* item) {
  if (!item || item->IsRoot() || !item->HasOwnBackground()) return;
  ForgetColor(item);
  ItemChanged(item);
}

uint32_t TZRKLogTreeCore::OwnBackground(const TZRKLogTreeItem* item) const {
  const unsigned slot = item ? item->ColorSlot() : 0;
  if (slot == 0) return 0;
  // A line with the overflow slot but no FOwnColors entry reads as 0.
  if (slot < kColorSlots) return FPalette[slot - 1];
  auto found = FOwnColors.find(item);
  return found != FOwnColors.end() ? found->second : 0;
}

void TZRKLogTreeCore::SetSecondImage(TZRKLogTreeItem* item, int image) {
  if (!item || item->IsRoot()) return;
  // Out-of-range images are stored as -1 to fit the 8-bit field; for example, 200 becomes -1.
  const int8_t value = static_cast<int8_t>(image >= 0 && image <= INT8_MAX ? image : -1);
  if (item->FSecondImage == value) return;
  item->FSecondImage = value;
  ItemChanged(item);
}

void TZRKLogTreeCore::ItemChanged(TZRKLogTreeItem* item) {
  if (!item || item->IsRoot() || !(item->FFlags & TZRKLogTreeItem::kLinked)) return;
  // Hidden lines and lines under a hidden line produce no Changed call.
  if (FListener && !item->Hidden() && ShownInTree(item->FParent)) FListener->Changed(item);
}

void TZRKLogTreeCore::SetExpanded(TZRKLogTreeItem* item, bool expanded) {
  // Only the flag is recorded; the listener is not told.
  if (item && !item->IsRoot()) item->SetFlag(TZRKLogTreeItem::kExpanded, expanded);
}

void TZRKLogTreeCore::ReserveTopLevel(size_t count) {
  MutableChildren(FRoot.get()).all.reserve(count);
}

TZRKLogTreeItem* TZRKLogTreeCore::First() const {
  return ChildCount(FRoot.get()) ? Child(FRoot.get(), 0) : nullptr;
}

TZRKLogTreeItem* TZRKLogTreeCore::Last() const {
  TZRKLogTreeItem* line = FRoot.get();
  while (const int count = ChildCount(line)) line = Child(line, count - 1);
  return line->IsRoot() ? nullptr : line;
}

TZRKLogTreeItem* TZRKLogTreeCore::Next(const TZRKLogTreeItem* item) const {
  if (!item) return nullptr;
  if (ChildCount(item)) return Child(item, 0);
  for (const TZRKLogTreeItem* line = item; line && !line->IsRoot(); line = line->FParent) {
    const TZRKLogTreeItem* parent = line->FParent;
    // After a line with no children, the next line is the next sibling of the nearest line, from
    // item upward, that has one.
    if (line->FIndex + 1 < ChildCount(parent)) return Child(parent, line->FIndex + 1);
  }
  return nullptr;
}

TZRKLogTreeItem* TZRKLogTreeCore::Previous(const TZRKLogTreeItem* item) const {
  if (!item || item->IsRoot()) return nullptr;
  TZRKLogTreeItem* parent = item->FParent;
  // The line before a first child is its parent, except at the top level, where nothing comes
  // before.
  if (item->FIndex == 0) return parent->IsRoot() ? nullptr : parent;
  // Otherwise it is the deepest last descendant of the previous sibling.
  TZRKLogTreeItem* line = Child(parent, item->FIndex - 1);
  while (const int count = ChildCount(line)) line = Child(line, count - 1);
  return line;
}

bool TZRKLogTreeCore::Precedes(const TZRKLogTreeItem* a, const TZRKLogTreeItem* b) const {
  if (a == b) return false;
  // Both lines are lifted to the same depth, then climbed together until they are siblings; for
  // example, with a at depth 3 and b at depth 1, a is lifted twice, and if it reaches b then b is
  // a's ancestor and comes first.
  int da = Depth(a), db = Depth(b);
  // An ancestor comes before the lines below it.
  while (da > db) {
    a = a->FParent;
    if (a == b) return false;
    --da;
  }
  while (db > da) {
    b = b->FParent;
    if (b == a) return true;
    --db;
  }
  while (a->FParent != b->FParent) {
    a = a->FParent;
    b = b->FParent;
  }
  return a->FIndex < b->FIndex;
}

// A line counts as within itself.
bool TZRKLogTreeCore::IsWithin(const TZRKLogTreeItem* item, const TZRKLogTreeItem* ancestor) {
  for (const TZRKLogTreeItem* line = item; line; line = line->FParent)
    if (line == ancestor) return true;
  return false;
}

bool TZRKLogTreeCore::ShownInTree(const TZRKLogTreeItem* parent) const {
  // The walk up ends at the line asked about last, while nothing but appends
  // happened since: its answer holds for everything above it.
  const TZRKLogTreeItem* known = FShownStamp == FShapeStamp ? FShownLine : nullptr;
  bool shown = true;
  // The root itself is never checked for hidden.
  for (const TZRKLogTreeItem* line = parent; line && !line->IsRoot(); line = line->FParent) {
    if (line == known) {
      shown = FShownAnswer;
      break;
    }
    if (line->Hidden()) {
      shown = false;
      break;
    }
  }
  FShownLine = parent;
  FShownAnswer = shown;
  FShownStamp = FShapeStamp;
  return shown;
}

void TZRKLogTreeCore::Link(TZRKLogTreeItem* parent, int index, TZRKLogTreeItem* item) {
  auto& children = MutableChildren(parent);
  const int count = static_cast<int>(children.all.size());
  const bool hidden = item->Hidden();
  const bool announce = FListener && !hidden && ShownInTree(parent);
  // The append path leaves FShapeStamp alone: no existing line changes index or row.
  if (index < 0 || index >= count) {
    if (announce) FListener->BeforeAppend(parent);
    // A child list's first allocation is room for kFirstChildRoom lines.
    if (children.all.capacity() == 0) children.all.reserve(kFirstChildRoom);
    children.all.push_back(item);
    // On the first hidden child, the shown list becomes every earlier child, which are all shown.
    if (hidden && children.hidden++ == 0) {
      children.shown.assign(children.all.begin(), children.all.end() - 1);
    } else if (!hidden && children.hidden) {
      children.shown.push_back(item);
    }
    item->FIndex = count;
    item->FRow =
        hidden ? -1 : (children.hidden ? static_cast<int>(children.shown.size()) - 1 : count);
    item->FParent = parent;
    item->SetFlag(TZRKLogTreeItem::kLinked, true);
    HashAdd(item);
    ++FItemCount;
    if (announce) FListener->Appended(item);
    return;
  }
  // An insert path bumps the stamp, since later siblings change index and row.
  ++FShapeStamp;
  // The row is taken before the insert, from the lines before index.
  const int row = hidden ? -1 : ShownRowBefore(parent, index);
  if (announce) FListener->BeforeInsert(parent, row);
  children.all.insert(children.all.begin() + index, item);
  if (hidden) {
    if (children.hidden++ == 0) {
      children.shown.clear();
      for (TZRKLogTreeItem* child : children.all)
        if (child != item) children.shown.push_back(child);
    }
  } else if (children.hidden) {
    children.shown.insert(children.shown.begin() + row, item);
  }
  item->FParent = parent;
  // Renumber assigns rows only to shown lines, so a hidden item keeps -1 from here.
  item->FRow = -1;
  item->SetFlag(TZRKLogTreeItem::kLinked, true);
  Renumber(parent, index);
  HashAdd(item);
  ++FItemCount;
  if (announce) FListener->Inserted(item);
}

// Leaves the message hash, FItemCount and the line's own child list alone; DeleteItem handles
// those.
void TZRKLogTreeCore::Unlink(TZRKLogTreeItem* item) {
  ++FShapeStamp;
  TZRKLogTreeItem* parent = item->FParent;
  auto& children = MutableChildren(parent);
  const int index = item->FIndex;
  children.all.erase(children.all.begin() + index);
  if (item->Hidden()) {
    // When the last hidden child goes, the shown list is dropped and FRow again equals FIndex
    // through Renumber.
    if (--children.hidden == 0) children.shown = {};
  } else if (children.hidden) {
    children.shown.erase(children.shown.begin() + item->FRow);
  }
  Renumber(parent, index);
  item->FParent = nullptr;
  item->FIndex = -1;
  item->FRow = -1;
  item->SetFlag(TZRKLogTreeItem::kLinked, false);
}

void TZRKLogTreeCore::Renumber(TZRKLogTreeItem* parent, int fromIndex) {
  auto& children = MutableChildren(parent);
  const int count = static_cast<int>(children.all.size());
  // With no hidden children every line's row is its index.
  if (!children.hidden) {
    for (int i = fromIndex; i < count; ++i) {
      children.all[static_cast<size_t>(i)]->FIndex = i;
      children.all[static_cast<size_t>(i)]->FRow = i;
    }
    return;
  }
  for (int i = fromIndex; i < count; ++i) children.all[static_cast<size_t>(i)]->FIndex = i;
  const int rows = static_cast<int>(children.shown.size());
  // With hidden children, rows are renumbered from the first shown row at or after fromIndex.
  for (int row = ShownRowBefore(parent, fromIndex); row < rows; ++row)
    children.shown[static_cast<size_t>(row)]->FRow = row;
}

// Returns the row a shown line at index would take: one past the row of the nearest shown line
// before it, or 0 when there is none.
int TZRKLogTreeCore::ShownRowBefore(TZRKLogTreeItem* parent, int index) const {
  const auto& children = *ChildrenOf(parent);
  if (!children.hidden) return index;
  // Lines before index keep correct rows while a list is being changed
  // after index.
  for (int i = index - 1; i >= 0; --i) {
    const TZRKLogTreeItem* line = children.all[static_cast<size_t>(i)];
    // A line whose row is still -1 is skipped, so rows after index are never used.
    if (!line->Hidden() && line->FRow >= 0) return line->FRow + 1;
  }
  return 0;
}

void TZRKLogTreeCore::HashAdd(TZRKLogTreeItem* item) {
  TZRKLogTreeItem* first = FByMessage.Find(item->FMessage);
  if (!first) {
    FByMessage.Set(item->FMessage, item);
  } else if (Precedes(item, first)) {
    FByMessage.Set(item->FMessage, item);
    FSecondLines.emplace(first->FMessage, first);
  } else {
    FSecondLines.emplace(item->FMessage, item);
  }
}

void TZRKLogTreeCore::HashRemove(TZRKLogTreeItem* item) {
  const TZRKLogMessage* message = item->FMessage;
  // A line that is not the first for its message only drops its FSecondLines entry.
  if (FByMessage.Find(message) != item) {
    auto [begin, end] = FSecondLines.equal_range(message);
    for (auto it = begin; it != end; ++it) {
      if (it->second == item) {
        FSecondLines.erase(it);
        break;
      }
    }
    return;
  }
  // A quick way out when no message has a second line.
  if (FSecondLines.empty()) {
    FByMessage.Erase(message);
    return;
  }
  auto [begin, end] = FSecondLines.equal_range(message);
  if (begin == end) {
    FByMessage.Erase(message);
    return;
  }
  auto earliest = begin;
  // The earliest remaining line is promoted; Precedes needs every line in place, so this must run
  // before any Unlink.
  for (auto it = std::next(begin); it != end; ++it)
    if (Precedes(it->second, earliest->second)) earliest = it;
  FByMessage.Set(message, earliest->second);
  FSecondLines.erase(earliest);
}

void TZRKLogTreeCore::ForgetRemoved(TZRKLogTreeItem* subtree) {
  if (FCurrentMethod && IsWithin(FCurrentMethod, subtree)) {
    SetCurrentMethod(nullptr);
    FFlatOpen.clear();
  }
  std::erase_if(FFlatOpen, [&](TZRKLogTreeItem* line) { return IsWithin(line, subtree); });
  // A copy is walked because UnregisterRef reorders FRefs.
  std::vector<TZRKLogTreeItemRef*> refs = FRefs;
  for (TZRKLogTreeItemRef* ref : refs) {
    if (ref->FItem && IsWithin(ref->FItem, subtree)) {
      UnregisterRef(ref);
      ref->FItem = nullptr;
      ref->FTree = nullptr;
    }
  }
}

void TZRKLogTreeCore::FreeSubtree(TZRKLogTreeItem* item) {
  // Depth first without recursion: nesting can be as deep as producers make it.
  std::vector<TZRKLogTreeItem*> pending{item};
  while (!pending.empty()) {
    TZRKLogTreeItem* line = pending.back();
    pending.pop_back();
    // Children are collected before DiscardItem gives the line's child list back.
    if (const Children* children = ChildrenOf(line))
      pending.insert(pending.end(), children->all.begin(), children->all.end());
    DiscardItem(line);
  }
}

void TZRKLogTreeCore::SetCurrentMethod(TZRKLogTreeItem* item) {
  FCurrentMethod = item;
  // The view always mirrors the tree's CurrentMethod.
  if (FView) FView->SetCurrentMethod(item);
}

void TZRKLogTreeCore::RegisterRef(TZRKLogTreeItemRef* ref) {
  FRefs.push_back(ref);
}

void TZRKLogTreeCore::UnregisterRef(TZRKLogTreeItemRef* ref) {
  auto it = std::find(FRefs.begin(), FRefs.end(), ref);
  if (it != FRefs.end()) {
    *it = FRefs.back();
    FRefs.pop_back();
  }
}

void TZRKLogTreeCore::DropAllRefs() {
  // The refs are cleared directly without UnregisterRef, as the whole list is emptied afterwards.
  for (TZRKLogTreeItemRef* ref : FRefs) {
    ref->FItem = nullptr;
    ref->FTree = nullptr;
  }
  FRefs.clear();
}
