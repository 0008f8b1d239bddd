// One line of a log tree: a message shown by the tree (not owned: the
// collector owns messages), its images and look, and its place among its
// siblings. Items hold no text; the model formats cells from the message when
// they are shown.
//
// A tree holds millions of lines, so a line is kept to four pointers' worth:
// it has no virtual table and no pointer to its tree (its address names the
// tree, see Tree()). Its children and its own background are kept by the tree
// (TZRKLogTreeCore::Child, ShownChild, OwnBackground); the line keeps only a
// number that finds them there.
#pragma once

#include <cstdint>
#include <type_traits>

class TZRKLogMessage;
class TZRKLogTreeCore;

class TZRKLogTreeItem final {
 public:
  TZRKLogTreeItem(TZRKLogMessage* message, int image);
  TZRKLogTreeItem(const TZRKLogTreeItem&) = delete;
  TZRKLogTreeItem& operator=(const TZRKLogTreeItem&) = delete;

  const TZRKLogMessage& Message() const { return *FMessage; }
  TZRKLogMessage* MessagePtr() const { return FMessage; }
  // The tree the line belongs to: a look-up by the line's address among the
  // trees' storage blocks, cheap but not free; callers that know the tree
  // compare with it.
  TZRKLogTreeCore* Tree() const;

  // The parent line, or null for a top-level line.
  TZRKLogTreeItem* Parent() const;
  // Position among all of the parent's children (hidden ones included).
  int Index() const { return FIndex; }
  // Position among the parent's shown children; -1 while hidden.
  int Row() const { return FRow; }

  // Index into the subtype image list; -1 for none.
  int Image() const { return FImage; }
  // Index into the bookmark image list; -1 for none.
  int SecondImage() const { return FSecondImage; }

  bool Hidden() const { return FFlags & kHidden; }
  bool IsSeparator() const { return FFlags & kSeparator; }
  // A style of its own (set by a colouring marker): its background
  // (TZRKLogTreeCore::OwnBackground) wins over the message's colour.
  bool HasOwnBackground() const { return ColorSlot() != 0; }
  // Whether the line's children are shown (kept in step with the view).
  bool Expanded() const { return FFlags & kExpanded; }
  // Whether a view can show the line without scrolling its parents open:
  // neither it nor a parent is hidden and every parent is expanded.
  bool Reachable() const;
  bool IsRoot() const { return !FMessage; }

 private:
  friend class TZRKLogTreeCore;

  // The low four bits are flags; the high four the line's colour slot (0:
  // no background of its own; see TZRKLogTreeCore).
  enum : uint8_t { kHidden = 1, kSeparator = 2, kExpanded = 4, kLinked = 8 };
  static constexpr int kColorShift = 4;

  void SetFlag(uint8_t flag, bool on) {
    FFlags = static_cast<uint8_t>(on ? (FFlags | flag) : (FFlags & ~flag));
  }
  unsigned ColorSlot() const { return FFlags >> kColorShift; }
  void SetColorSlot(unsigned slot) {
    FFlags = static_cast<uint8_t>((FFlags & 0x0F) | (slot << kColorShift));
  }

  TZRKLogMessage* FMessage;
  TZRKLogTreeItem* FParent = nullptr;
  // The tree's child list of this line, plus one; 0 for none.
  uint32_t FChildren = 0;
  int32_t FIndex = -1;
  int32_t FRow = -1;
  int16_t FImage;
  int8_t FSecondImage = -1;
  uint8_t FFlags = 0;
};

static_assert(sizeof(TZRKLogTreeItem) <= 2 * sizeof(void*) + 16,
              "a log-tree line is meant to stay small: trees hold millions of them");
// A tree frees its lines' storage a block at a time, without destroying them
// one by one.
static_assert(std::is_trivially_destructible_v<TZRKLogTreeItem>);
