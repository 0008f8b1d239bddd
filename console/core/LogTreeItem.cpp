/*
 * Finds a line's tree from its address, gives its parent with the root shown as null, and tests
 * whether a view can reach the line by climbing its parents.
 */
#include "console/core/LogTreeItem.h"

#include "console/core/internal/BlockOwners.h"

TZRKLogTreeItem::TZRKLogTreeItem(TZRKLogMessage* message, int image)
    : FMessage(message),
      FImage(static_cast<int16_t>(image >= 0 && image <= INT16_MAX ? image : -1)) {}

TZRKLogTreeCore* TZRKLogTreeItem::Tree() const {
  return static_cast<TZRKLogTreeCore*>(const_cast<void*>(ostro::console::BlockOwners::Find(this)));
}

TZRKLogTreeItem* TZRKLogTreeItem::Parent() const {
  return FParent && !FParent->IsRoot() ? FParent : nullptr;
}

bool TZRKLogTreeItem::Reachable() const {
  if (!(FFlags & kLinked)) return false;
  for (const TZRKLogTreeItem* line = this;;) {
    if (line->Hidden()) return false;
    const TZRKLogTreeItem* parent = line->FParent;
    if (parent->IsRoot()) return true;
    if (!parent->Expanded()) return false;
    line = parent;
  }
}
