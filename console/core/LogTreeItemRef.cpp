/*
 * Keeps a reference registered with the tree of its line, and moves the registration only when
 * that tree changes.
 */
#include "console/core/LogTreeItemRef.h"

#include "console/core/LogTreeCore.h"

void TZRKLogTreeItemRef::Reset(TZRKLogTreeItem* item) {
  Reset(item, item ? item->Tree() : nullptr);
}

void TZRKLogTreeItemRef::Reset(TZRKLogTreeItem* item, TZRKLogTreeCore* tree) {
  if (!item) tree = nullptr;
  if (tree != FTree) {
    if (FTree) FTree->UnregisterRef(this);
    if (tree) tree->RegisterRef(this);
    FTree = tree;
  }
  FItem = item;
}
