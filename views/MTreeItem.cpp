/*
 * Implements the item queries: Category and View tell the two data kinds apart by dynamic_cast,
 * Index finds the item by a linear search of its parent's children, and Level counts the items
 * above it.
 */
#include "views/MTreeItem.h"

#include <algorithm>

#include "views/LogView.h"
#include "views/ViewCategory.h"

TZRKMTreeItem::TZRKMTreeItem(TZRKMTreeItem* parent, std::unique_ptr<IZRKXMLSerializable> data,
                             uint64_t serial)
    : FParent(parent), FData(std::move(data)), FSerial(serial) {}

TZRKMTreeItem::~TZRKMTreeItem() = default;

TZRKViewCategory* TZRKMTreeItem::Category() const {
  return dynamic_cast<TZRKViewCategory*>(FData.get());
}

TZRKLogView* TZRKMTreeItem::View() const {
  return dynamic_cast<TZRKLogView*>(FData.get());
}

size_t TZRKMTreeItem::Index() const {
  if (!FParent) return 0;
  const auto& siblings = FParent->FChildren;
  auto it =
      std::find_if(siblings.begin(), siblings.end(),
                   [this](const std::unique_ptr<TZRKMTreeItem>& p) { return p.get() == this; });
  return static_cast<size_t>(it - siblings.begin());
}

size_t TZRKMTreeItem::Level() const {
  size_t level = 0;
  // Stops below the invisible root, so a top-level item is level 0.
  for (const TZRKMTreeItem* p = FParent; p && !p->FIsRoot; p = p->FParent) ++level;
  return level;
}
