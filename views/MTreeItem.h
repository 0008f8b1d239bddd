// One item of the views tree. An item holds one data object (a category or a
// view) that the tree owns, and its ordered children. Items are made, moved and
// freed by their TZRKMTree only; callers keep plain pointers, which stay valid
// until the item is deleted or the tree cleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "views/XmlSerializable.h"

class TZRKLogView;
class TZRKViewCategory;

class TZRKMTreeItem {
 public:
  TZRKMTreeItem(const TZRKMTreeItem&) = delete;
  TZRKMTreeItem& operator=(const TZRKMTreeItem&) = delete;
  ~TZRKMTreeItem();

  // The parent item, or null for an item directly under the invisible root
  // (and for the invisible root itself).
  TZRKMTreeItem* Parent() const { return FParent && !FParent->FIsRoot ? FParent : nullptr; }
  // The data object, owned by the tree; null only for the invisible root.
  IZRKXMLSerializable* Data() const { return FData.get(); }
  // The data as a category or a view, or null when it is the other kind.
  TZRKViewCategory* Category() const;
  TZRKLogView* View() const;

  size_t Count() const { return FChildren.size(); }
  TZRKMTreeItem* Child(size_t index) const { return FChildren.at(index).get(); }
  // Position among the parent's children.
  size_t Index() const;
  // Number of items above this one; 0 for a top-level item.
  size_t Level() const;
  // Unique for the life of the tree, never reused: tells a new item apart from
  // a deleted one that happened to live at the same address.
  uint64_t Serial() const { return FSerial; }

 private:
  friend class TZRKMTree;
  TZRKMTreeItem(TZRKMTreeItem* parent, std::unique_ptr<IZRKXMLSerializable> data, uint64_t serial);

  TZRKMTreeItem* FParent;
  std::unique_ptr<IZRKXMLSerializable> FData;
  std::vector<std::unique_ptr<TZRKMTreeItem>> FChildren;
  uint64_t FSerial;
  bool FIsRoot = false;
};
