// A reference to a log-tree line that turns null when the line goes (deleted
// with its parent, the tree cleared or freed). The main window keeps its
// bookmarks, its current node and similar state in these, so nothing it holds
// can dangle. Copying a reference makes another one to the same line.
#pragma once

class TZRKLogTreeCore;
class TZRKLogTreeItem;

class TZRKLogTreeItemRef {
 public:
  TZRKLogTreeItemRef() = default;
  explicit TZRKLogTreeItemRef(TZRKLogTreeItem* item) { Reset(item); }
  TZRKLogTreeItemRef(const TZRKLogTreeItemRef& other) { Reset(other.FItem, other.FTree); }
  TZRKLogTreeItemRef& operator=(const TZRKLogTreeItemRef& other) {
    if (this != &other) Reset(other.FItem, other.FTree);
    return *this;
  }
  TZRKLogTreeItemRef& operator=(TZRKLogTreeItem* item) {
    Reset(item);
    return *this;
  }
  ~TZRKLogTreeItemRef() { Reset(nullptr); }

  TZRKLogTreeItem* Get() const { return FItem; }
  TZRKLogTreeItem* operator->() const { return FItem; }
  explicit operator bool() const { return FItem != nullptr; }
  // The tree the line belongs to, or null.
  TZRKLogTreeCore* Tree() const { return FTree; }

  // Refers to item (null: to nothing).
  void Reset(TZRKLogTreeItem* item = nullptr);
  // The same for a line of `tree` (null with a null item), known to the
  // caller: the line's tree is not looked up.
  void Reset(TZRKLogTreeItem* item, TZRKLogTreeCore* tree);

 private:
  friend class TZRKLogTreeCore;

  TZRKLogTreeItem* FItem = nullptr;
  TZRKLogTreeCore* FTree = nullptr;
};
