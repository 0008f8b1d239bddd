#include "console/core/LogTreeItem.h"

#include "console/core/LogTreeCore.h"

TZRKLogTreeItem::TZRKLogTreeItem(TZRKLogTreeCore* tree, TZRKLogMessage* message, int image)
    : FTree(tree),
      FMessage(message),
      FImage(static_cast<int16_t>(image >= 0 && image <= INT16_MAX ? image : -1)) {}

TZRKLogTreeItem::~TZRKLogTreeItem() = default;

void TZRKLogTreeItem::SetLineHidden(bool hidden) {
  if (FFlags & kLinked)
    FTree->SetItemHidden(this, hidden);
  else
    SetFlag(kHidden, hidden);
}

void TZRKLogTreeItem::SetOwnBackground(uint32_t color) {
  if (FFlags & kLinked) {
    FTree->SetOwnBackground(this, color);
  } else {
    FOwnBackground = color;
    SetFlag(kOwnStyle, true);
  }
}

TZRKLogTreeItem* TZRKLogTreeItem::Parent() const {
  return FParent && !FParent->IsRoot() ? FParent : nullptr;
}

int TZRKLogTreeItem::ShownChildCount() const {
  if (!FChildren) return 0;
  return static_cast<int>(FChildren->hidden ? FChildren->shown.size() : FChildren->all.size());
}

TZRKLogTreeItem* TZRKLogTreeItem::ShownChild(int row) const {
  const auto& list = FChildren->hidden ? FChildren->shown : FChildren->all;
  return list[static_cast<size_t>(row)];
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

TZRKLogTreeItem::Children& TZRKLogTreeItem::MutableChildren() {
  if (!FChildren) FChildren = std::make_unique<Children>();
  return *FChildren;
}
