// One line of a log tree: a message shown by the tree (not owned: the
// collector owns messages), its images and look, and its place among its
// siblings. Items hold no text; the model formats cells from the message when
// they are shown.
//
// Every item keeps two sibling orders: all children (hidden ones included,
// the order of the tree) and the shown ones (what a view lists as rows). As
// long as no child is hidden the two are the same list, so the common case
// costs one vector.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "views/LogTreeLine.h"

class TZRKLogMessage;
class TZRKLogTreeCore;

class TZRKLogTreeItem final : public IZRKLogTreeLine {
 public:
  TZRKLogTreeItem(TZRKLogTreeCore* tree, TZRKLogMessage* message, int image);
  ~TZRKLogTreeItem() override;
  TZRKLogTreeItem(const TZRKLogTreeItem&) = delete;
  TZRKLogTreeItem& operator=(const TZRKLogTreeItem&) = delete;

  // The marker's view of the line. Hiding or colouring a line that is
  // already in its tree tells the tree, so views follow.
  const TZRKLogMessage& Message() const override { return *FMessage; }
  void SetLineHidden(bool hidden) override;
  void SetOwnBackground(uint32_t color) override;

  TZRKLogMessage* MessagePtr() const { return FMessage; }
  TZRKLogTreeCore* Tree() const { return FTree; }

  // The parent line, or null for a top-level line.
  TZRKLogTreeItem* Parent() const;
  // Position among all of the parent's children (hidden ones included).
  int Index() const { return FIndex; }
  // Position among the parent's shown children; -1 while hidden.
  int Row() const { return FRow; }

  int ChildCount() const { return FChildren ? static_cast<int>(FChildren->all.size()) : 0; }
  TZRKLogTreeItem* Child(int index) const { return FChildren->all[static_cast<size_t>(index)]; }
  int ShownChildCount() const;
  TZRKLogTreeItem* ShownChild(int row) const;

  // Index into the subtype image list; -1 for none.
  int Image() const { return FImage; }
  // Index into the bookmark image list; -1 for none.
  int SecondImage() const { return FSecondImage; }

  bool Hidden() const { return FFlags & kHidden; }
  bool IsSeparator() const { return FFlags & kSeparator; }
  // A style of its own (set by a colouring marker): its background wins
  // over the message's colour.
  bool HasOwnBackground() const { return FFlags & kOwnStyle; }
  uint32_t OwnBackground() const { return FOwnBackground; }
  // Whether the line's children are shown (kept in step with the view).
  bool Expanded() const { return FFlags & kExpanded; }
  // Whether a view can show the line without scrolling its parents open:
  // neither it nor a parent is hidden and every parent is expanded.
  bool Reachable() const;
  bool IsRoot() const { return !FMessage; }

 private:
  friend class TZRKLogTreeCore;

  enum : uint8_t { kHidden = 1, kSeparator = 2, kOwnStyle = 4, kExpanded = 8, kLinked = 16 };

  struct Children {
    std::vector<TZRKLogTreeItem*> all;
    // The shown children in order; kept only while some child is hidden.
    std::vector<TZRKLogTreeItem*> shown;
    int hidden = 0;
  };

  Children& MutableChildren();
  void SetFlag(uint8_t flag, bool on) { FFlags = on ? (FFlags | flag) : (FFlags & ~flag); }

  TZRKLogTreeCore* FTree;
  TZRKLogMessage* FMessage;
  TZRKLogTreeItem* FParent = nullptr;
  std::unique_ptr<Children> FChildren;
  int32_t FIndex = -1;
  int32_t FRow = -1;
  uint32_t FOwnBackground = 0;
  int16_t FImage;
  int8_t FSecondImage = -1;
  uint8_t FFlags = 0;
};
