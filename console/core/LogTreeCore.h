// The log tree of one view, without a window: the lines, their nesting under
// traced method calls, the view's markers applied to each new line, and the
// look-up of a line by its message. TLogTree shows it through
// TZRKLogTreeModel; everything here is testable on its own.
//
// The tree keeps the view's CurrentMethod: the line of the innermost
// "EnterMethod" message it has shown whose "LeaveMethod" it has not seen yet.
// CurrentMethod is always a line of this tree or none; when its line goes
// (deleted, or the tree cleared) it becomes none.
//
// Look-ups by message (FindItemByData, separators, bookmarks, navigation, the
// method entry of a value message) go through an array indexed by the
// message's arrival number or a hash of message to line, never a scan. A message shown by several
// lines of one tree maps to the first of them in tree order.
//
// Lines are small (see TZRKLogTreeItem): the tree keeps their child lists in
// a table of its own, and the backgrounds markers give them in a palette of
// the few colours in use (lines beyond its room keep theirs in a hash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "console/core/LogTreeItem.h"
#include "console/core/LogTreeItemRef.h"
#include "console/core/internal/ArraySlab.h"
#include "console/core/internal/LineLookup.h"

class IZRKAnnouncer;
class IZRKLogTreeListener;
class TZRKLogMessage;
class TZRKLogView;

namespace ostro::console {
template <typename T>
class Pool;
}

class TZRKLogTreeCore {
 public:
  TZRKLogTreeCore();
  // Refs to lines of this tree turn null. The view is not touched: it may be
  // gone already (see SetView).
  ~TZRKLogTreeCore();
  TZRKLogTreeCore(const TZRKLogTreeCore&) = delete;
  TZRKLogTreeCore& operator=(const TZRKLogTreeCore&) = delete;

  // The view shown (not owned). Changing it (also to null) first sets the old
  // view's CurrentMethod to none when it is a line of this tree; a caller that
  // frees the tree but keeps the view calls SetView(nullptr) first.
  TZRKLogView* View() const { return FView; }
  void SetView(TZRKLogView* view);
  // The program's announcement pop-up for announcing markers (not owned).
  void SetAnnouncer(IZRKAnnouncer* announcer) { FAnnouncer = announcer; }
  // Who hears about changes to shown lines (not owned); null for nobody.
  void SetListener(IZRKLogTreeListener* listener) { FListener = listener; }

  // Whether the view's filter chain accepts the message; false without a
  // view. A chain whose regular expression does not compile raises
  // EZRKRegExprError.
  bool IsValidMessageHere(const TZRKLogMessage& message) const;

  // Adds a data message with image as its main image and returns its line.
  // A SubtypeNewComment message becomes SubtypeComment (for every later
  // reader) and its line goes at the place of selected, at the same level,
  // selected moving down by one (at the top when selected is null); every
  // other message is appended as the last child of CurrentMethod (top level
  // when none). Then the view's markers mark the line. A marker that raises
  // leaves the line added and unmarked and its error is raised from here.
  TZRKLogTreeItem* AddMessage(TZRKLogMessage& message, int image,
                              TZRKLogTreeItem* selected = nullptr);
  // Adds an "EnterMethod" or "LeaveMethod" flow message when the view accepts
  // it and returns its line; null for other messages. An enter line (image 0)
  // is appended below CurrentMethod and becomes CurrentMethod (expanded when
  // the view's AutoExpand is on); a leave line (image 1) first closes the
  // innermost open level and is then appended after the enter line's subtree.
  // With the view's FlatView on, every line goes to the top level, while
  // CurrentMethod still follows the nesting.
  TZRKLogTreeItem* AddFlowMessage(TZRKLogMessage& message);
  // Inserts a separator line for message right after after (and its
  // subtree), at the same level; hidden when the view's VisibleSeparator is
  // off. after must be a line of this tree.
  TZRKLogTreeItem* InsertSeparator(TZRKLogTreeItem* after, TZRKLogMessage& message);

  // Removes a line with everything below it. Refs to removed lines turn null;
  // CurrentMethod becomes none when it goes.
  void DeleteItem(TZRKLogTreeItem* item);
  // Removes every line; CurrentMethod becomes none. The view stays.
  void ClearThis();

  // The first line, in tree order, that shows message; null when none does.
  TZRKLogTreeItem* FindItemByData(const TZRKLogMessage* message) const;
  // The current method line, or null.
  TZRKLogTreeItem* CurrentMethod() const { return FCurrentMethod; }

  // Hides or shows a line (and with it everything below it).
  void SetItemHidden(TZRKLogTreeItem* item, bool hidden);
  // Gives a line a background of its own, or removes it.
  void SetOwnBackground(TZRKLogTreeItem* item, uint32_t color);
  void ClearOwnBackground(TZRKLogTreeItem* item);
  // The background of a line's own style (0x00BBGGRR or a system colour
  // reference); 0 when it has none (HasOwnBackground).
  uint32_t OwnBackground(const TZRKLogTreeItem* item) const;
  // Sets the bookmark image of a line (-1 for none).
  void SetSecondImage(TZRKLogTreeItem* item, int image);
  // The message of the line changed (title, colour): shown lines repaint.
  void ItemChanged(TZRKLogTreeItem* item);
  // Records whether a view shows the children of a line.
  void SetExpanded(TZRKLogTreeItem* item, bool expanded);

  // Makes room for count top-level lines (a hint, not a limit).
  void ReserveTopLevel(size_t count);

  // The lines in tree order, hidden ones included: depth first, a parent
  // before its children.
  TZRKLogTreeItem* First() const;
  TZRKLogTreeItem* Last() const;
  TZRKLogTreeItem* Next(const TZRKLogTreeItem* item) const;
  TZRKLogTreeItem* Previous(const TZRKLogTreeItem* item) const;
  // Whether a comes before b in tree order (both lines of this tree).
  bool Precedes(const TZRKLogTreeItem* a, const TZRKLogTreeItem* b) const;
  // Whether item is ancestor or a line below it.
  static bool IsWithin(const TZRKLogTreeItem* item, const TZRKLogTreeItem* ancestor);

  // A line's children: all of them (hidden ones included, the order of the
  // tree) or the shown ones (what a view lists as rows). item may be Root().
  int ChildCount(const TZRKLogTreeItem* item) const;
  TZRKLogTreeItem* Child(const TZRKLogTreeItem* item, int index) const;
  int ShownChildCount(const TZRKLogTreeItem* item) const;
  TZRKLogTreeItem* ShownChild(const TZRKLogTreeItem* item, int row) const;

  int TopLevelCount() const { return ChildCount(FRoot.get()); }
  TZRKLogTreeItem* TopLevel(int index) const { return Child(FRoot.get(), index); }
  // Every line of the tree, hidden ones included.
  size_t ItemCount() const { return FItemCount; }
  // The invisible item above the top-level lines (what a model's invalid
  // index stands for).
  TZRKLogTreeItem* Root() const { return FRoot.get(); }

  // Grows whenever lines may have changed whether they are rows, hidden or
  // there at all: anything but appending a line. Listeners compare it to
  // keep answers about lines (a line's pointer is reused once it is gone).
  uint64_t ShapeStamp() const { return FShapeStamp; }

  // Checks every invariant of the structure (parents, positions, shown
  // lists, the child list table, colours, the message hash, CurrentMethod,
  // refs); throws std::logic_error
  // naming the first one broken. For tests.
  void CheckSanity() const;

 private:
  friend class TZRKLogTreeItemRef;
  class Marking;

  // A line's children. As long as no child is hidden the shown list is the
  // same as the list of all, so the common case costs one vector.
  using Slab = ostro::console::ArraySlab<TZRKLogTreeItem*>;
  using Lines = std::vector<TZRKLogTreeItem*, ostro::console::SlabAllocator<TZRKLogTreeItem*>>;
  struct Children {
    explicit Children(Slab* slab) : all(Lines::allocator_type(slab)), shown(all.get_allocator()) {}
    Lines all;
    // The shown children in order; kept only while some child is hidden.
    Lines shown;
    int hidden = 0;
  };
  // Colours a line can name through its slot; the last slot means "in
  // FOwnColors".
  static constexpr unsigned kColorSlots = 15;

  TZRKLogTreeItem* NewItem(TZRKLogMessage& message, int image);
  // Destroys a line that was never linked (a failed add).
  void DiscardItem(TZRKLogTreeItem* item);
  const Children* ChildrenOf(const TZRKLogTreeItem* item) const;
  Children& MutableChildren(TZRKLogTreeItem* item);
  // Gives a line's child list back to the table.
  void ReleaseChildren(TZRKLogTreeItem* item);
  // Drops every child list and line colour (the lines are gone); the root
  // gets an empty list.
  void ResetTables();
  void ForgetColor(TZRKLogTreeItem* item);
  // Adds a new (not yet linked) item to the tree at index among parent's
  // children (-1: at the end) and to the message hash.
  void Link(TZRKLogTreeItem* parent, int index, TZRKLogTreeItem* item);
  // Takes a linked item out of its parent's lists.
  void Unlink(TZRKLogTreeItem* item);
  void Renumber(TZRKLogTreeItem* parent, int fromIndex);
  int ShownRowBefore(TZRKLogTreeItem* parent, int index) const;
  // Whether a view can see parent's children at all: no line from parent
  // up is hidden.
  bool ShownInTree(const TZRKLogTreeItem* parent) const;
  TZRKLogTreeItem* PlacementParent() const;
  void HashAdd(TZRKLogTreeItem* item);
  void HashRemove(TZRKLogTreeItem* item);
  void ForgetRemoved(TZRKLogTreeItem* subtree);
  // Destroys item and every line below it; their storage is reused.
  void FreeSubtree(TZRKLogTreeItem* item);
  void SetCurrentMethod(TZRKLogTreeItem* item);
  void LineHiddenChanged(TZRKLogTreeItem* item, bool hidden);
  void RegisterRef(TZRKLogTreeItemRef* ref);
  void UnregisterRef(TZRKLogTreeItemRef* ref);
  void DropAllRefs();

  std::unique_ptr<ostro::console::Pool<TZRKLogTreeItem>> FPool;
  std::unique_ptr<TZRKLogTreeItem> FRoot;
  size_t FItemCount = 0;
  // The child lists' arrays (declared before the lists, so it outlives them).
  Slab FSlab;
  // Child lists; a line's FChildren is its index here plus one. Lists given
  // back are reused. A deque, so that a list stays in place while another
  // one is added.
  std::deque<Children> FChildLists;
  std::vector<uint32_t> FFreeChildLists;
  // Colours of own backgrounds, named by lines' colour slots (slot n is
  // FPalette[n - 1]), and the colours of lines that found no slot.
  std::vector<uint32_t> FPalette;
  std::unordered_map<const TZRKLogTreeItem*, uint32_t> FOwnColors;
  ostro::console::LineLookup<TZRKLogMessage, TZRKLogTreeItem, ostro::console::Pool<TZRKLogTreeItem>>
      FByMessage;
  // Lines whose message another line (first in tree order) already shows.
  std::unordered_multimap<const TZRKLogMessage*, TZRKLogTreeItem*> FSecondLines;
  TZRKLogView* FView = nullptr;
  IZRKAnnouncer* FAnnouncer = nullptr;
  IZRKLogTreeListener* FListener = nullptr;
  TZRKLogTreeItem* FCurrentMethod = nullptr;
  // The open method lines of a flat view, innermost last (their lines are all
  // at the top level, so parents cannot say how they nest).
  std::vector<TZRKLogTreeItem*> FFlatOpen;
  std::vector<TZRKLogTreeItemRef*> FRefs;
  uint64_t FShapeStamp = 0;
  // The last line ShownInTree answered for, at FShownStamp: lines are
  // appended below the same parent again and again, and nesting can be deep.
  mutable const TZRKLogTreeItem* FShownLine = nullptr;
  mutable bool FShownAnswer = false;
  mutable uint64_t FShownStamp = UINT64_MAX;
};
