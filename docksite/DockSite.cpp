/*
 * Each site owns a tree of zones (FRoot) whose panel zones hold the docked panels. Every move is
 * made of three steps: DetachZone lifts a subtree out and rebalances the remaining shares,
 * AttachZone puts a zone beside a target or into it as a split part or tab page, and Tidy
 * collapses the empty or single-child containers left behind. Before a panel leaves, RememberPlace
 * and RememberFloat store its neighbour, alignment, shares and floating geometry in the panel.
 * DockBack later turns those into a target and a Placement. Changed follows each edit and, unless
 * a layout is loading, updates geometry, lays out again and reports the change.
 */
#include "docksite/DockSite.h"

#include "docksite/FloatingForm.h"
#include "docksite/internal/ComponentPath.h"
#include "docksite/internal/DockSiteAccessible.h"
#include "docksite/internal/DockSiteParts.h"

namespace {

// Deeper than this, docking beside a zone makes it a page instead, so user
// operations never nest zones deeper than a layout document may.
constexpr int kMaxDockDepth = kMaxZoneDepth - 4;

}  // namespace

// --- Construction ----------------------------------------------------------

TZRKDockSite::TZRKDockSite(QWidget* parent, TZRKDockManager* manager)
    : QWidget(parent), FSizing(std::make_unique<Sizing>(this)) {
  // Hover states need mouse moves even while no button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // The site paints its whole area itself, so Qt does not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FSlideHost = new SlideHost(this);
  // The site is the connection's context object, so the connection ends when the site is
  // destroyed.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
  InstallDockAccessibility();
  if (manager) SetManager(manager);
}

TZRKDockSite::~TZRKDockSite() {
  if (FSlideAnim) FSlideAnim->stop();
  // Sites go away with their form (or, floating, when their program's window
  // does); panels still inside go with them as ordinary children, without
  // calling back into a site that is half gone.
  for (TZRKDockPanel* p : Panels()) p->FSite = nullptr;
  if (FSlidPanel) FSlidPanel->FSite = nullptr;
  // Zones are freed here; the panels, which are still child widgets, are deleted later by QWidget.
  // Their destructors then skip PanelDestroyed because FSite is already null.
  FRoot.reset();
  if (FManager) FManager->UnregisterSite(this);
}

TZRKDockManager* TZRKDockSite::Manager() const {
  return FManager;
}

void TZRKDockSite::SetManager(TZRKDockManager* manager) {
  if (FManager == manager) return;
  if (FManager) FManager->UnregisterSite(this);
  FManager = manager;
  if (manager) manager->RegisterSite(this);
  // A different manager can bring a different painter and metrics.
  Relayout();
}

// --- Tree queries ----------------------------------------------------------

TZRKDockZone* TZRKDockSite::SpaceZone() const {
  return FindSpaceZone(FRoot.get());
}

void TZRKDockSite::SetSpaceZone(TZRKDockZone* zone) {
  // At most one zone carries the space flag: all flags are cleared before the new zone is marked,
  // and a null zone leaves none marked.
  if (FRoot)
    FRoot->ForEach([](TZRKDockZone* z) {
      z->SetIsSpace(false);
      return true;
    });
  if (zone) zone->SetIsSpace(true);
  Changed();
}

TZRKDockZone* TZRKDockSite::ZoneOf(const TZRKDockPanel* panel) const {
  return FRoot && panel ? FRoot->FindPanel(panel) : nullptr;
}

// Panels come in the order the zone walk visits them, hidden ones included.
std::vector<TZRKDockPanel*> TZRKDockSite::Panels() const {
  std::vector<TZRKDockPanel*> out;
  if (FRoot)
    FRoot->ForEach([&](TZRKDockZone* z) {
      if (z->Panel()) out.push_back(z->Panel());
      return true;
    });
  return out;
}

std::vector<TZRKDockPanel*> TZRKDockSite::FormPanels() const {
  std::vector<TZRKDockPanel*> out;
  for (const auto& p : FHomePanels)
    if (p) out.push_back(p);
  return out;
}

TZRKDockZone* TZRKDockSite::GroupOf(const TZRKDockPanel* panel) const {
  TZRKDockZone* zone = ZoneOf(panel);
  if (!zone) return nullptr;
  // The loop keeps overwriting hidden while climbing, so the outermost auto-hidden ancestor wins.
  // For example, a page of a tab group inside an auto-hidden split yields that split.
  TZRKDockZone* hidden = nullptr;
  for (TZRKDockZone* z = zone; z; z = z->Parent())
    if (z->AutoHide()) hidden = z;
  if (hidden) return hidden;
  // Without auto-hide, the group is the panel's tab group, or else its own zone.
  if (zone->Parent() && zone->Parent()->Kind() == TZRKZoneKind::zkTabs) return zone->Parent();
  return zone;
}

bool TZRKDockSite::IsDocumentGroup(const TZRKDockZone* zone) const {
  bool doc = false;
  // The callback returns false once a document panel is found, to stop the walk there.
  const_cast<TZRKDockZone*>(zone)->ForEach([&](TZRKDockZone* z) {
    if (z->Panel() && z->Panel()->IsDocument()) doc = true;
    return !doc;
  });
  return doc;
}

bool TZRKDockSite::IsAutoHidden(const TZRKDockPanel* panel) const {
  TZRKDockZone* zone = ZoneOf(panel);
  return zone && zone->AutoHiddenOrInside();
}

bool TZRKDockSite::CanDock(TZRKDockPanel* panel) {
  // Without a handler, any panel may dock.
  return !OnCanDock || OnCanDock(this, panel);
}

// --- Structure ---------------------------------------------------------------

void TZRKDockSite::AdoptPanel(TZRKDockPanel* panel) {
  panel->FSite = this;
  // The panel is reparented only when needed, and is hidden so that layout decides what shows.
  if (panel->parentWidget() != this) panel->setParent(this);
  panel->hide();
}

void TZRKDockSite::ReleasePanel(TZRKDockPanel* panel) {
  panel->FSite = nullptr;
  panel->hide();
  QWidget* owner = panel->Owner();
  // A panel with no owner, or whose owner is already its parent, keeps its parent.
  if (owner && owner != panel->parentWidget()) panel->setParent(owner);
  panel->hide();
}

void TZRKDockSite::RememberPlace(TZRKDockPanel* panel) {
  TZRKDockZone* zone = ZoneOf(panel);
  // Floating sites record nothing, so a panel that is floated keeps the docked place it had
  // before.
  if (!zone || IsFloating()) return;
  TZRKDockPanel::DockBackHint hint;
  hint.Site = this;
  // When no neighbour is found, DockBack falls back to the site's right side with no placement.
  hint.Align = static_cast<int>(TZRKDockAlign::daRight);
  // The place is given by a zone next to it, found again later through that
  // zone's first panel and the levels between them.
  const auto anchorAt = [&](TZRKDockZone* sibling) {
    TZRKDockPanel* first = FirstPanel(sibling);
    if (!first || first == panel) return false;
    hint.Neighbour = first;
    hint.Levels = ZoneOf(first)->Depth() - sibling->Depth();
    return true;
  };
  TZRKDockZone* parent = zone->Parent();
  if (parent && (parent->Kind() == TZRKZoneKind::zkTabs || parent->IsSequence())) {
    const int i = parent->IndexOf(zone);
    const bool tabs = parent->Kind() == TZRKZoneKind::zkTabs;
    const bool horz = parent->Kind() == TZRKZoneKind::zkHorz;
    bool found = false;
    // The next sibling is tried first: the panel stood before it, so it goes left of it or above
    // it. Otherwise the previous sibling is tried, and the panel goes right of it or below it.
    for (int k = i + 1; k < parent->ChildCount() && !found; ++k) found = anchorAt(parent->Child(k));
    if (found)
      hint.Align = static_cast<int>(tabs ? TZRKDockAlign::daClient
                                         : (horz ? TZRKDockAlign::daLeft : TZRKDockAlign::daTop));
    for (int k = i - 1; k >= 0 && !found; --k) {
      found = anchorAt(parent->Child(k));
      if (found)
        hint.Align =
            static_cast<int>(tabs ? TZRKDockAlign::daClient
                                  : (horz ? TZRKDockAlign::daRight : TZRKDockAlign::daBottom));
    }
    // A page remembers its index; a split part remembers its pixels, its share and all the split's
    // shares.
    if (tabs) {
      hint.TabIndex = i;
    } else {
      hint.Size = zone->Size();
      hint.Share = zone->Share();
      for (int k = 0; k < parent->ChildCount(); ++k)
        hint.Shares.push_back(parent->Child(k)->Share());
    }
  }
  panel->FLastPlace = hint;
}

void TZRKDockSite::RememberFloat(TZRKDockPanel* panel) {
  TZRKFloatingForm* form = FloatingForm();
  if (!form || !ZoneOf(panel)) return;
  panel->FFloatPos = form->geometry().topLeft();
  panel->FHasFloatPos = true;
  // An empty window size would record zero, so it is skipped.
  if (!form->size().isEmpty()) panel->SetUndockSize(form->width(), form->height());
}

std::unique_ptr<TZRKDockZone> TZRKDockSite::DetachZone(TZRKDockZone* zone) {
  if (FMaximized) {
    // The loop walks up from the maximised zone, so detaching that zone or any ancestor of it ends
    // the maximise.
    for (TZRKDockZone* z = FMaximized; z; z = z->Parent())
      if (z == zone) {
        FMaximized = nullptr;
        break;
      }
  }
  // Detaching the root hands back the whole tree and leaves the site empty.
  if (zone == FRoot.get()) return std::move(FRoot);
  TZRKDockZone* parent = zone->Parent();
  std::unique_ptr<TZRKDockZone> out = parent->TakeChild(parent->IndexOf(zone));
  // The others divide the part it leaves, keeping their proportions.
  if (parent->IsSequence()) TZRKZoneSizing::RepairShares(parent);
  return out;
}

// Tidy climbs from the given zone and stops at a panel zone or at the first container with two or
// more children. Example: a tab group left with one page is replaced by that page, and then its
// parent is checked.
void TZRKDockSite::Tidy(TZRKDockZone* from) {
  TZRKDockZone* z = from;
  while (z && z->Kind() != TZRKZoneKind::zkPanel) {
    TZRKDockZone* parent = z->Parent();
    if (z->ChildCount() == 0) {
      DetachZone(z);  // freed here
      z = parent;
      continue;
    }
    if (z->ChildCount() == 1) {
      // The only child takes its container's place and its numbers.
      std::unique_ptr<TZRKDockZone> child = z->TakeChild(0);
      child->SetSize(z->Size());
      child->SetShare(z->Share());
      // Auto-hide and space flags are OR'ed in, so collapsing a container never drops them.
      child->SetAutoHide(child->AutoHide() || z->AutoHide());
      child->SetIsSpace(child->IsSpace() || z->IsSpace());
      if (FMaximized == z) FMaximized = child.get();
      if (!parent) {
        FRoot = std::move(child);
      } else {
        const int index = parent->IndexOf(z);
        const int active = parent->ActiveTab();
        parent->TakeChild(index);
        parent->InsertChild(index, std::move(child));
        // Taking and reinserting a child could move the selection, so the tab group's active page
        // is restored.
        if (parent->Kind() == TZRKZoneKind::zkTabs) parent->SetActiveTab(active);
      }
      z = parent;
      continue;
    }
    break;
  }
}

namespace {

// Inserts a part into a split with the given share; the parts there keep their
// proportions among themselves and give up that share.
TZRKDockZone* InsertPart(TZRKDockZone* seq, int index, std::unique_ptr<TZRKDockZone> zone,
                         double share) {
  // Example: parts at 0.5 and 0.5 with a new share of 0.25 become 0.375 each, and 0.375 + 0.375 +
  // 0.25 = 1.
  TZRKZoneSizing::RepairShares(seq);
  for (int i = 0; i < seq->ChildCount(); ++i)
    seq->Child(i)->SetShare(seq->Child(i)->Share() * (1.0 - share));
  TZRKDockZone* z = seq->InsertChild(index, std::move(zone));
  z->SetShare(share);
  return z;
}

}  // namespace

TZRKDockZone* TZRKDockSite::AttachZone(std::unique_ptr<TZRKDockZone> zone, TZRKDockZone* target,
                                       TZRKDockAlign align, int desired, const Placement& place) {
  // In an empty site the zone becomes the root, whatever the target and alignment.
  if (!FRoot) {
    FRoot = std::move(zone);
    return FRoot.get();
  }
  if (!target) target = FRoot.get();
  // Auto-hidden zones only take pages; docking beside one docks beside the whole tree instead.
  if (target->AutoHiddenOrInside() && align != TZRKDockAlign::daClient) target = FRoot.get();
  // Docking beside a page splits its whole tab group, not the page.
  if (align != TZRKDockAlign::daClient && target->Parent() &&
      target->Parent()->Kind() == TZRKZoneKind::zkTabs)
    target = target->Parent();
  // Deep in the tree a new split would only nest deeper: join the target instead.
  if (align != TZRKDockAlign::daClient && target->Depth() >= kMaxDockDepth)
    align = TZRKDockAlign::daClient;

  // Puts wrapper where old stood and hands back old, now detached. The wrapper takes old's size,
  // share and auto-hide flag, and old loses that flag so it stays only on the outer zone.
  auto replaceWith = [this](TZRKDockZone* old, std::unique_ptr<TZRKDockZone> wrapper) {
    TZRKDockZone* parent = old->Parent();
    TZRKDockZone* w = wrapper.get();
    std::unique_ptr<TZRKDockZone> held;
    if (!parent) {
      held = std::move(FRoot);
      FRoot = std::move(wrapper);
    } else {
      const int index = parent->IndexOf(old);
      const int active = parent->ActiveTab();
      held = parent->TakeChild(index);
      parent->InsertChild(index, std::move(wrapper));
      if (parent->Kind() == TZRKZoneKind::zkTabs) parent->SetActiveTab(active);
    }
    w->SetSize(held->Size());
    w->SetShare(held->Share());
    w->SetAutoHide(held->AutoHide());
    held->SetAutoHide(false);
    if (FMaximized == old) FMaximized = w;
    return std::make_pair(w, std::move(held));
  };

  if (align == TZRKDockAlign::daClient) {
    TZRKDockZone* tabs = nullptr;
    if (target->Kind() == TZRKZoneKind::zkTabs) {
      tabs = target;
    } else if (target->Parent() && target->Parent()->Kind() == TZRKZoneKind::zkTabs) {
      tabs = target->Parent();
    } else if (target->Kind() == TZRKZoneKind::zkPanel) {
      auto [w, held] = replaceWith(target, std::make_unique<TZRKDockZone>(TZRKZoneKind::zkTabs));
      // The space flag moves from the panel to the new tab group around it.
      if (held->IsSpace()) {
        held->SetIsSpace(false);
        w->SetIsSpace(true);
      }
      w->AppendChild(std::move(held));
      tabs = w;
    } else {
      // A split: the panel joins it as one more part.
      return InsertPart(target, -1, std::move(zone), 1.0 / (target->ChildCount() + 1));
    }
    // A remembered index is used only while it lies within 0 to the page count; otherwise -1 is
    // passed.
    const int index =
        place.TabIndex >= 0 && place.TabIndex <= tabs->ChildCount() ? place.TabIndex : -1;
    TZRKDockZone* z = tabs->InsertChild(index, std::move(zone));
    // The page just added becomes the selected one.
    tabs->SetActiveTab(tabs->IndexOf(z));
    return z;
  }

  const TZRKZoneKind dir = IsHorz(align) ? TZRKZoneKind::zkHorz : TZRKZoneKind::zkVert;
  TZRKDockZone* seq = nullptr;
  int index = 0;
  // There are three cases: the target is already a split in this direction (the zone goes at an
  // end), the target's parent is one (the zone goes next to the target), or else the target is
  // wrapped in a new split.
  if (target->Kind() == dir) {
    seq = target;
    index = IsBefore(align) ? 0 : seq->ChildCount();
  } else if (target->Parent() && target->Parent()->Kind() == dir) {
    seq = target->Parent();
    index = seq->IndexOf(target) + (IsBefore(align) ? 0 : 1);
  } else {
    auto [w, held] = replaceWith(target, std::make_unique<TZRKDockZone>(dir));
    held->SetShare(1.0);
    held->SetSize(0);  // its old size ran along the other direction
    w->AppendChild(std::move(held));
    seq = w;
    index = IsBefore(align) ? 0 : 1;
  }
  // A part docked back takes the share it had; a new one the room it asks
  // for, within reason. The others give it up in proportion.
  const QRect bounds = ToQ(seq->Bounds());
  int extent = dir == TZRKZoneKind::zkHorz ? bounds.width() : bounds.height();
  // A split that has not been laid out yet has no bounds, so the client area stands in.
  if (extent <= 0)
    extent = dir == TZRKZoneKind::zkHorz ? ClientArea().width() : ClientArea().height();
  double share = 0;
  // A remembered share is reused only while it is usable and below 1.
  if (TZRKZoneSizing::UsableShare(place.Share) && place.Share < 1) {
    share = place.Share;
  } else {
    // Example: desired 300 of extent 1200 gives 0.25; desired 900 gives 0.75, clamped to 0.5;
    // desired 0 in a two-part split gives 1/3.
    share = extent > 0 && desired > 0 ? static_cast<double>(desired) / extent : 0.0;
    if (!(share > 0)) share = 1.0 / (seq->ChildCount() + 1);
    share = std::clamp(share, 0.1, 0.5);
  }
  TZRKDockZone* z = InsertPart(seq, index, std::move(zone), share);
  // Back where it left a split nobody has changed since: the split's shares
  // are those it had then, to the last digit (dividing and multiplying again
  // gets within a rounding of them).
  if (place.Shares && static_cast<int>(place.Shares->size()) == seq->ChildCount()) {
    bool same = true;
    for (int i = 0; i < seq->ChildCount() && same; ++i)
      same = std::abs(seq->Child(i)->Share() - (*place.Shares)[i]) < 1e-9;
    if (same)
      for (int i = 0; i < seq->ChildCount(); ++i) seq->Child(i)->SetShare((*place.Shares)[i]);
  }
  // Example: with no remembered size, desired 800 in an extent of 1000 is capped at 500.
  if (place.Size > 0)
    z->SetSize(std::min(place.Size, kMaxPixels));
  else
    z->SetSize(desired > 0 ? std::min(desired, std::max(extent / 2, 1)) : 0);
  return z;
}

void TZRKDockSite::TakePanel(TZRKDockPanel* panel, bool toOwner) {
  TZRKDockZone* zone = ZoneOf(panel);
  if (!zone) return;
  // The slide-out is closed and the place is remembered while the zone still exists; detaching
  // would lose both.
  if (FSlidPanel == panel) SlideIn(false);
  if (FActivePanel == panel) FActivePanel = nullptr;
  RememberPlace(panel);
  RememberFloat(panel);
  TZRKDockZone* parent = zone->Parent();
  // When a page that carried the space flag leaves, the flag passes to its tab group.
  if (zone->IsSpace() && parent && parent->Kind() == TZRKZoneKind::zkTabs) parent->SetIsSpace(true);
  DetachZone(zone);
  Tidy(parent);
  if (toOwner)
    ReleasePanel(panel);
  else
    panel->FSite = nullptr;
  Changed();
  // No Emptied while a layout is loading.
  if (Panels().empty() && !FLoading) Emptied();
}

void TZRKDockSite::DockPanel(TZRKDockPanel* panel, TZRKDockZone* target, TZRKDockAlign align) {
  DockPanelAt(panel, target, align, nullptr);
}

void TZRKDockSite::DockPanelAt(TZRKDockPanel* panel, TZRKDockZone* target, TZRKDockAlign align,
                               const Placement* place) {
  if (!panel || !CanHold(panel)) return;
  // When the manager's handler claims the insert, the panel leaves every site and is handed to
  // OnCustomInsert instead of the tree.
  if (FManager && FManager->OnCanCustomInsert &&
      FManager->OnCanCustomInsert(this, panel, target, align)) {
    if (panel->FSite) panel->FSite->TakePanel(panel, false);
    panel->FSite = nullptr;
    if (FManager->OnCustomInsert) FManager->OnCustomInsert(this, panel, target, align);
    return;
  }
  TZRKDockZone* own = ZoneOf(panel);
  // Docking a panel onto its own zone changes nothing.
  if (own && own == target) return;
  const QSize before = panel->size();
  // The desired extent is the panel's current width for left or right docking and its height
  // otherwise. A remembered size wins, and so does an undock size when the panel comes from
  // outside.
  int desired = IsHorz(align) ? before.width() : before.height();
  if (place && place->Size > 0)
    desired = place->Size;
  else if (panel->UndockWidth() > 0 && !own)
    desired = IsHorz(align) ? panel->UndockWidth() : panel->UndockHeight();
  std::unique_ptr<TZRKDockZone> zone;
  TZRKDockZone* oldParent = nullptr;
  // A panel moved within this site reuses its detached zone, with auto-hide cleared.
  if (own) {
    if (FSlidPanel == panel) SlideIn(false);
    oldParent = own->Parent();
    if (own->IsSpace() && oldParent && oldParent->Kind() == TZRKZoneKind::zkTabs)
      oldParent->SetIsSpace(true);
    own->SetIsSpace(false);
    zone = DetachZone(own);
    zone->SetAutoHide(false);
  } else {
    if (panel->FSite) panel->FSite->TakePanel(panel, false);
    zone = std::make_unique<TZRKDockZone>(TZRKZoneKind::zkPanel);
    zone->SetPanel(panel);
  }
  AttachZone(std::move(zone), target, align, desired, place ? *place : Placement{});
  // Tidying waits until after attaching, so the target, which may lie in the old parent, is not
  // replaced or freed first.
  if (oldParent) Tidy(oldParent);
  AdoptPanel(panel);
  Changed();
}

void TZRKDockSite::UndockPanel(TZRKDockPanel* panel) {
  if (panel && panel->FSite == this) TakePanel(panel, true);
}

void TZRKDockSite::FloatPanel(TZRKDockPanel* panel, const QRect& screenRect) {
  if (!panel || !FManager) return;
  QRect r = screenRect;
  // Example: with no undock size, a 120x90 panel floats at 200x150, 24 pixels right of and below
  // its screen position (or of the site's point 40,40 when hidden).
  if (r.isEmpty()) {
    const QSize size(
        panel->UndockWidth() > 0 ? panel->UndockWidth() : std::max(panel->width(), 200),
        panel->UndockHeight() > 0 ? panel->UndockHeight() : std::max(panel->height(), 150));
    QPoint at = panel->isVisible() ? panel->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(40, 40));
    r = QRect(at + QPoint(24, 24), size);
    // Floated again, it goes back where its window stood, while that is on a screen.
    if (panel->FHasFloatPos && QGuiApplication::screenAt(panel->FFloatPos + QPoint(8, 8)))
      r.moveTopLeft(panel->FFloatPos);
  }
  FManager->FloatPanel(panel, r);
}

void TZRKDockSite::DockBack(TZRKDockPanel* panel) {
  // The hint is copied because docking can take the panel out of another site, and RememberPlace
  // would then overwrite LastPlace.
  const TZRKDockPanel::DockBackHint hint = panel->LastPlace();
  TZRKDockSite* site = hint.Site ? hint.Site.data() : panel->HomeSite();
  if (!site) return;
  TZRKDockZone* target = nullptr;
  // The neighbour counts only while it still sits in that site; the remembered number of levels is
  // then climbed from its zone.
  if (hint.Neighbour && hint.Neighbour != panel && hint.Neighbour->Site() == site) {
    target = site->ZoneOf(hint.Neighbour);
    for (int i = 0; i < hint.Levels && target && target->Parent(); ++i) target = target->Parent();
  }
  Placement place;
  if (target) {
    place.Size = hint.Size;
    place.Share = hint.Share;
    place.TabIndex = hint.TabIndex;
    place.Shares = &hint.Shares;
  }
  const auto align = target ? static_cast<TZRKDockAlign>(hint.Align) : TZRKDockAlign::daRight;
  site->DockPanelAt(panel, target, align, &place);
  site->ActivatePanel(panel);
}

void TZRKDockSite::SetAutoHide(TZRKDockPanel* panel, bool value) {
  TZRKDockZone* group = GroupOf(panel);
  if (!group || group->AutoHide() == value) return;
  if (value) {
    const QRect b = ZoneRect(group);
    group->ForEach([&](TZRKDockZone* z) {
      // Each panel records the group's docked size before auto-hide collapses it, for sliding out
      // later.
      if (z->Panel() && !b.isEmpty()) z->Panel()->SetHiddenSize(b.width(), b.height());
      return true;
    });
    if (FMaximized) RestoreMaximized();
    group->SetAutoHide(true);
  } else {
    if (FSlidPanel && GroupOf(FSlidPanel) == group) SlideIn(false);
    group->SetAutoHide(false);
  }
  Changed();
}

void TZRKDockSite::MaximizePanel(TZRKDockPanel* panel) {
  TZRKDockZone* group = GroupOf(panel);
  if (!group || group->AutoHide()) return;
  // Maximising the group that is already maximised restores it.
  FMaximized = FMaximized == group ? nullptr : group;
  Relayout();
}

void TZRKDockSite::RestoreMaximized() {
  FMaximized = nullptr;
  Relayout();
}

void TZRKDockSite::ActivatePanel(TZRKDockPanel* panel) {
  TZRKDockZone* zone = ZoneOf(panel);
  if (!zone) return;
  // Each tab-group ancestor selects the branch that leads to the panel, so the panel is the one on
  // show.
  for (TZRKDockZone* z = zone; z->Parent(); z = z->Parent())
    if (z->Parent()->Kind() == TZRKZoneKind::zkTabs)
      z->Parent()->SetActiveTab(z->Parent()->IndexOf(z));
  FActivePanel = panel;
  Relayout();
  // Focus is moved only when it is not already inside the panel.
  if (!panel->isAncestorOf(QApplication::focusWidget())) {
    QWidget* target = panel->Control() ? panel->Control() : panel;
    if (target->focusPolicy() != Qt::NoFocus) target->setFocus(Qt::OtherFocusReason);
  }
}

// Called from the panel's destructor; every reference the site holds to the panel is dropped
// before its zone is removed.
void TZRKDockSite::PanelDestroyed(TZRKDockPanel* panel) {
  if (FSlidPanel == panel) {
    FSlidPanel = nullptr;
    FSlideHost->Panel = nullptr;
    FSlideHost->hide();
  }
  if (FDragCandidate == panel) FDragCandidate = nullptr;
  if (FActivePanel == panel) FActivePanel = nullptr;
  TZRKDockZone* zone = ZoneOf(panel);
  if (!zone) return;
  TZRKDockZone* parent = zone->Parent();
  DetachZone(zone);
  Tidy(parent);
  panel->FSite = nullptr;
  Changed();
  if (Panels().empty() && !FLoading) Emptied();
}

void TZRKDockSite::PanelVisibilityChanged(TZRKDockPanel* panel) {
  if (!panel->PanelVisible()) {
    if (FSlidPanel == panel) SlideIn(false);
    if (FActivePanel == panel) FActivePanel = nullptr;
  }
  Changed();
}

TZRKDockPanel* TZRKDockSite::PanelForControl(QWidget* control) {
  // The panel that already holds it: the one it is the content of, or the one
  // made around it before (by any site).
  if (auto* holder = qobject_cast<TZRKDockPanel*>(control->parentWidget());
      holder && holder->Control() == control)
    return holder;
  for (TZRKDockPanel* p : TZRKDockPanel::AllPanels())
    if (p->WrappedControl() == control) return p;
  // A new one belongs to the form the control was placed on, so the control
  // keeps its id wherever the panel goes.
  auto* owner = qobject_cast<QWidget*>(ComponentOwner(control));
  auto* panel = new TZRKDockPanel(owner ? owner : window());
  panel->SetCaption(control->windowTitle());
  panel->SetWrappedControl(control);
  return panel;
}

bool TZRKDockSite::CanHold(const QWidget* control) const {
  // A control that is the site or any of its ancestors cannot go inside the site.
  if (!control || control == FSlideHost) return false;
  // isAncestorOf stops at windows; a floating site's chain goes on to the
  // program's window, so walk it all.
  for (const QWidget* w = this; w; w = w->parentWidget())
    if (w == control) return false;
  return true;
}

void TZRKDockSite::CyclePanels(bool forward) {
  std::vector<TZRKDockPanel*> order;
  for (TZRKDockPanel* p : Panels())
    if (p->PanelVisible()) order.push_back(p);
  if (order.empty()) return;
  const int n = static_cast<int>(order.size());
  TZRKDockPanel* current = FSlidPanel ? FSlidPanel : FActivePanel;
  const auto it = std::find(order.begin(), order.end(), current);
  const int i = it == order.end() ? -1 : static_cast<int>(it - order.begin());
  // Example: with 4 panels, forward from index 3 wraps to 0 and backward from 0 wraps to 3; with
  // no current panel it starts at either end.
  const int next = i < 0 ? (forward ? 0 : n - 1) : (i + (forward ? 1 : n - 1)) % n;
  TZRKDockPanel* panel = order[next];
  // An auto-hidden panel is slid out rather than activated.
  if (IsAutoHidden(panel)) {
    SlideOut(panel, true);
    return;
  }
  if (FSlidPanel) SlideIn(false);
  if (FMaximized && !FMaximized->FindPanel(panel)) RestoreMaximized();
  ActivatePanel(panel);
}

void TZRKDockSite::Changed() {
  // While a layout is loading, edits only change the tree; layout waits until loading ends.
  if (FLoading) return;
  updateGeometry();
  Relayout();
  TreeChanged();
}

// --- Design layout -----------------------------------------------------------

void TZRKDockSite::SetDesignLayout(const std::string& xml) {
  FDesignLayout = xml;
  FDesignPending = true;
  // The layout is applied only once the form exists and loading of the design layout is enabled;
  // until then it stays pending.
  if (FFormCreated && FLoadDesignLayout) ApplyDesignLayout();
}

void TZRKDockSite::FormCreated() {
  if (FFormCreated) return;
  FFormCreated = true;
  if (FDesignPending && FLoadDesignLayout) ApplyDesignLayout();
}

void TZRKDockSite::showEvent(QShowEvent*) {
  FormCreated();
  Relayout();
}

// --- DPI and look ------------------------------------------------------------

int TZRKDockSite::Dpi() const {
  int dpi = 96;
  if (QScreen* s = screen()) dpi = qRound(s->logicalDotsPerInch());
  if (FManager && FManager->OnGetSiteDpi)
    FManager->OnGetSiteDpi(FManager, const_cast<TZRKDockSite*>(this), dpi);
  // A handler that sets zero or less gets 96.
  return dpi > 0 ? dpi : 96;
}

TZRKDockMetrics TZRKDockSite::Metrics() const {
  return Painter().Metrics(Dpi(), font());
}

const TZRKDockPainter& TZRKDockSite::Painter() const {
  // Without a manager the built-in painter paints.
  return FManager ? FManager->Painter() : TZRKDefaultDockPainter::Instance();
}
