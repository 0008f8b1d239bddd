/*
 * Keeps the zone tree's ownership, parent links and a tabs zone's active page consistent as
 * children are inserted, taken or moved, and supplies the kind names and rounded shares the layout
 * document relies on. Children are owned through FChildren; each insert sets and each take clears
 * the child's FParent.
 */
#include "docksite/core/DockZone.h"

#include <algorithm>
#include <cctype>
#include <charconv>

const char* ZoneKindName(TZRKZoneKind kind) {
  switch (kind) {
    case TZRKZoneKind::zkPanel:
      return "PANEL";
    case TZRKZoneKind::zkHorz:
      return "HORZ";
    case TZRKZoneKind::zkVert:
      return "VERT";
    case TZRKZoneKind::zkTabs:
      return "TABS";
  }
  return "PANEL";
}

bool ParseZoneKind(const std::string& text, TZRKZoneKind& kind) {
  static const TZRKZoneKind kinds[] = {TZRKZoneKind::zkPanel, TZRKZoneKind::zkHorz,
                                       TZRKZoneKind::zkVert, TZRKZoneKind::zkTabs};
  for (TZRKZoneKind k : kinds) {
    std::string name = ZoneKindName(k);
    if (name.size() != text.size()) continue;
    bool same = true;
    // Only the text is upper-cased, as every kind name is already upper case; lengths are compared
    // first, so "hor" matches nothing.
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(text[i])) == name[i];
    if (same) {
      kind = k;
      return true;
    }
  }
  return false;
}

int TZRKDockZone::IndexOf(const TZRKDockZone* child) const {
  for (size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i].get() == child) return static_cast<int>(i);
  return -1;
}

int TZRKDockZone::Depth() const {
  int d = 0;
  for (const TZRKDockZone* z = FParent; z; z = z->FParent) ++d;
  return d;
}

TZRKDockZone* TZRKDockZone::Root() {
  TZRKDockZone* z = this;
  while (z->FParent) z = z->FParent;
  return z;
}

TZRKDockZone* TZRKDockZone::InsertChild(int index, std::unique_ptr<TZRKDockZone> child) {
  // Any out-of-range index appends. An insert at or before the active page shifts the active index
  // on: active 2, insert at 1, active 3; an active index of -1 stays -1.
  if (index < 0 || index > ChildCount()) index = ChildCount();
  child->FParent = this;
  TZRKDockZone* raw = child.get();
  FChildren.insert(FChildren.begin() + index, std::move(child));
  if (FKind == TZRKZoneKind::zkTabs && FActiveTab >= index) ++FActiveTab;
  return raw;
}

std::unique_ptr<TZRKDockZone> TZRKDockZone::TakeChild(int index) {
  // index is not checked. If the active page leaves, the page sliding into its place, or else the
  // new last page, becomes active: with pages 0..2 and 2 active, taking 2 leaves 1 active.
  std::unique_ptr<TZRKDockZone> child = std::move(FChildren[index]);
  FChildren.erase(FChildren.begin() + index);
  child->FParent = nullptr;
  if (FActiveTab == index)
    FActiveTab = FChildren.empty() ? -1 : std::min(index, ChildCount() - 1);
  else if (FActiveTab > index)
    --FActiveTab;
  return child;
}

void TZRKDockZone::MoveChild(int from, int to) {
  if (from < 0 || from >= ChildCount() || to < 0 || to >= ChildCount() || from == to) return;
  const bool wasActive = FActiveTab == from;
  InsertChild(to, TakeChild(from));  // both keep the active tab on its page
  // to is also the page's final index, so the active index is set to it directly.
  if (wasActive) FActiveTab = to;
}

void TZRKDockZone::ClearChildren() {
  FChildren.clear();
  FActiveTab = -1;
}

bool TZRKDockZone::AutoHiddenOrInside() const {
  for (const TZRKDockZone* z = this; z; z = z->FParent)
    if (z->FAutoHide) return true;
  return false;
}

TZRKDockZone* TZRKDockZone::FindPanel(const TZRKDockPanel* panel) {
  TZRKDockZone* found = nullptr;
  ForEach([&](TZRKDockZone* z) {
    if (z->FPanel == panel) found = z;
    return found == nullptr;
  });
  return found;
}

void TZRKDockZone::SetShare(double share) {
  char text[40];
  // Printing with 15 significant digits and parsing back rounds the value, e.g. 1.0/3 becomes
  // 0.333333333333333; if printing fails the value is kept as given.
  const auto end = std::to_chars(text, text + sizeof text, share, std::chars_format::general, 15);
  double rounded = share;
  if (end.ec == std::errc()) std::from_chars(text, end.ptr, rounded);
  FShare = rounded;
}
