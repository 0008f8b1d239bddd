// The mouse on a site, and the geometry drags and tests ask for.
#include "docksite/DockSite.h"

#include "docksite/internal/DockSiteParts.h"

// --- Hit testing and the mouse -------------------------------------------------

TZRKDockSite::Hit TZRKDockSite::HitTest(const QPoint& pos) const {
  // Checks parts in a fixed order and returns the first match: pin tabs, then splitters, then
  // captions (buttons before the caption body), then strips (strip buttons, then each tab's close
  // box before its tab). The close box is tested first so it wins inside its tab.
  Hit h;
  for (size_t i = 0; i < FPins.size(); ++i)
    if (FPins[i].Rect.contains(pos)) return {HitKind::PinTab, static_cast<int>(i), -1};
  const auto& splitters = FSizing->Splitters();
  for (size_t i = 0; i < splitters.size(); ++i)
    if (ToQ(splitters[i].Rect).contains(pos)) return {HitKind::Splitter, static_cast<int>(i), -1};
  for (size_t i = 0; i < FCaptions.size(); ++i) {
    const CaptionPart& c = FCaptions[i];
    if (!c.Rect.contains(pos)) continue;
    // Caption buttons are tested only where Has marks them present. A strip button's rectangle is
    // tested as it stands.
    for (int b = 0; b < 4; ++b)
      if (c.Has[b] && c.Buttons[b].contains(pos)) return {HitKind::Button, static_cast<int>(i), b};
    return {HitKind::Caption, static_cast<int>(i), -1};
  }
  for (size_t i = 0; i < FStrips.size(); ++i) {
    const StripPart& s = FStrips[i];
    for (int b = 0; b < 3; ++b)
      if (s.Buttons[b].contains(pos)) return {HitKind::StripButton, static_cast<int>(i), b};
    for (size_t t = 0; t < s.Tabs.size(); ++t) {
      if (s.Tabs[t].Close.contains(pos))
        return {HitKind::TabClose, static_cast<int>(i), static_cast<int>(t)};
      if (s.Tabs[t].Rect.contains(pos))
        return {HitKind::Tab, static_cast<int>(i), static_cast<int>(t)};
    }
  }
  // Points outside every part give HitKind::None.
  return h;
}

// The menu opens at the bottom-left of the menu button, in screen coordinates. The pin button
// toggles auto-hide of the panel's group.
void TZRKDockSite::PressButton(TZRKDockPanel* panel, TZRKPanelBtnKind kind) {
  switch (kind) {
    case TZRKPanelBtnKind::pbMenu:
      ShowPanelMenu(panel, mapToGlobal(CaptionButtonRect(panel, kind).bottomLeft()));
      break;
    case TZRKPanelBtnKind::pbPin:
      SetAutoHide(panel, !IsAutoHidden(panel));
      break;
    case TZRKPanelBtnKind::pbMaximize:
      MaximizePanel(panel);
      break;
    case TZRKPanelBtnKind::pbClose:
      panel->ClosePanel();
      break;
  }
}

void TZRKDockSite::ShowPanelMenu(TZRKDockPanel* panel, const QPoint& globalPos) {
  // The menu runs its own event loop, and an action may run after the panel has gone. Each action
  // therefore checks the guard before it uses the panel.
  QPointer<TZRKDockPanel> guard(panel);
  QMenu menu(this);
  // A floating site offers only Dock. A docked site offers Float, Auto Hide and Maximize. Close is
  // offered in both.
  if (IsFloating()) {
    menu.addAction(tr("Dock"), this, [this, guard] {
      if (guard) DockBack(guard);
    });
  } else {
    menu.addAction(tr("Float"), this, [this, guard] {
      if (guard) FloatPanel(guard);
    });
    QAction* hide = menu.addAction(tr("Auto Hide"), this, [this, guard] {
      if (guard) SetAutoHide(guard, !IsAutoHidden(guard));
    });
    hide->setCheckable(true);
    hide->setChecked(IsAutoHidden(panel));
    QAction* max = menu.addAction(tr("Maximize"), this, [this, guard] {
      if (guard) MaximizePanel(guard);
    });
    max->setCheckable(true);
    // Maximize shows as checked only when the maximised zone is this panel's group.
    max->setChecked(FMaximized && FMaximized == GroupOf(panel));
  }
  menu.addSeparator();
  menu.addAction(tr("Close"), this, [guard] {
    if (guard) guard->ClosePanel();
  });
  menu.exec(globalPos);
}

void TZRKDockSite::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const Hit hit = HitTest(pos);
  // Any press away from a pin tab slides the slid-out panel back in before the press is handled.
  if (FSlidPanel && hit.Kind != HitKind::PinTab) SlideIn(true);
  TZRKDockPanel* panel = nullptr;
  if (hit.Kind == HitKind::Caption || hit.Kind == HitKind::Button)
    panel = FCaptions[hit.Part].Panel;
  // A tab stands for the first panel of its page.
  if (hit.Kind == HitKind::Tab || hit.Kind == HitKind::TabClose)
    panel = FirstPanel(FStrips[hit.Part].Tabs[hit.Sub].Page);
  if (e->button() == Qt::MiddleButton) {
    // A middle click closes a document tab, as tab strips do.
    if (panel && (hit.Kind == HitKind::Tab || hit.Kind == HitKind::TabClose) &&
        FStrips[hit.Part].Document)
      panel->ClosePanel();
    return;
  }
  // A right press activates the panel and opens its menu without recording any press state.
  if (e->button() == Qt::RightButton) {
    if (panel) {
      ActivatePanel(panel);
      ShowPanelMenu(panel, e->globalPosition().toPoint());
    }
    return;
  }
  // Only the left button records a press, so only it can drag, reorder or act on release.
  if (e->button() != Qt::LeftButton) return;
  FPressed = hit;
  FPressPos = pos;
  FSplitterGrab = 0;
  FReorderGroup = nullptr;
  switch (hit.Kind) {
    case HitKind::PinTab: {
      TZRKDockPanel* p = FPins[hit.Part].Panel;
      // Pressing the pin tab of the panel that is already out slides it back in. FPressed is then
      // cleared so that the release does nothing more.
      if (FSlidPanel == p)
        SlideIn(true);
      else
        SlideOut(p, true);
      FPressed = {};
      break;
    }
    case HitKind::Caption:
    case HitKind::Tab: {
      // Reordering is armed only for tabs of a real tab group, not for every strip.
      TZRKDockZone* group = hit.Kind == HitKind::Tab ? FStrips[hit.Part].Zone : nullptr;
      ActivatePanel(panel);
      FDragCandidate = panel;
      if (group && group->Kind() == TZRKZoneKind::zkTabs) FReorderGroup = group;
      break;
    }
    case HitKind::StripButton:
      // The list opens on the press, as menus do; the scroll buttons act on release.
      if (kStripButtons[hit.Sub] == TZRKTabBtnKind::tbMenu) {
        FPressed = {};
        PressStripButton(hit.Part, TZRKTabBtnKind::tbMenu,
                         mapToGlobal(FStrips[hit.Part].Buttons[hit.Sub].bottomLeft()));
      }
      break;
    default:
      break;
  }
  // Repaints so that the pressed look shows.
  update();
}

// Handles the move in order of priority: a running manager drag, then a splitter drag, then tab
// reorder or the start of a drag, then hover.
void TZRKDockSite::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QPoint global = e->globalPosition().toPoint();
  if (FManager && FManager->IsDragging()) {
    FManager->DragMove(global);
    return;
  }
  if (FPressed.Kind == HitKind::Splitter) {
    const auto& splitters = FSizing->Splitters();
    // The index is checked because the splitter list can be rebuilt while the mouse is down.
    if (FPressed.Part < static_cast<int>(splitters.size())) {
      const TZRKSplitterPart sp = splitters[FPressed.Part];
      const bool horz = sp.Zone->Kind() == TZRKZoneKind::zkHorz;
      // FSplitterGrab holds the pixels that MoveSplitter has already reported moved. For example:
      // press at x=100, move to 130, want 30; if it moves 20, the grab becomes 20, and at x=135
      // want is 35-20=15.
      const int want = (horz ? pos.x() - FPressPos.x() : pos.y() - FPressPos.y()) - FSplitterGrab;
      FSplitterGrab += FSizing->MoveSplitter(sp.Zone, sp.Index, want);
      Relayout();
    }
    return;
  }
  if (FDragCandidate && (e->buttons() & Qt::LeftButton)) {
    // A pressed tab moves among its neighbours while the mouse stays by the strip.
    if (FReorderGroup && ReorderTab(pos)) return;
    // The drag starts once the manhattan distance reaches the platform threshold. The candidate is
    // cleared so that BeginDrag is called only once.
    if ((pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
      TZRKDockPanel* panel = FDragCandidate;
      FDragCandidate = nullptr;
      FReorderGroup = nullptr;
      FPressed = {};
      if (FManager) FManager->BeginDrag(panel, global);
      return;
    }
  }
  const Hit hot = HitTest(pos);
  SetHot(hot);
  // A horizontal split gets the horizontal split cursor, and a vertical split the vertical one.
  // Elsewhere, a cursor is unset only if one was set.
  if (hot.Kind == HitKind::Splitter)
    setCursor(FSizing->Splitters()[hot.Part].Zone->Kind() == TZRKZoneKind::zkHorz
                  ? Qt::SplitHCursor
                  : Qt::SplitVCursor);
  else if (testAttribute(Qt::WA_SetCursor))
    unsetCursor();
}

// During a manager drag the release ends it. Otherwise a button, close box or strip button acts
// only if the mouse is released over the same part that was pressed: pressing a close box and
// releasing beside it does nothing.
void TZRKDockSite::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint global = e->globalPosition().toPoint();
  if (FManager && FManager->IsDragging()) {
    FManager->EndDrag(global);
    FPressed = {};
    return;
  }
  const Hit pressed = FPressed;
  FPressed = {};
  FDragCandidate = nullptr;
  FReorderGroup = nullptr;
  const Hit now = HitTest(e->position().toPoint());
  const bool same = now.Kind == pressed.Kind && now.Part == pressed.Part && now.Sub == pressed.Sub;
  if (same && pressed.Kind == HitKind::Button)
    PressButton(FCaptions[pressed.Part].Panel, kButtonOrder[pressed.Sub]);
  if (same && pressed.Kind == HitKind::TabClose)
    FirstPanel(FStrips[pressed.Part].Tabs[pressed.Sub].Page)->ClosePanel();
  if (same && pressed.Kind == HitKind::StripButton)
    PressStripButton(pressed.Part, kStripButtons[pressed.Sub], e->globalPosition().toPoint());
  update();
}

// Double-clicking a caption or a tab docks back a floating panel and floats a docked one. The drag
// state from the second press is dropped so that no drag starts.
void TZRKDockSite::mouseDoubleClickEvent(QMouseEvent* e) {
  const Hit hit = HitTest(e->position().toPoint());
  TZRKDockPanel* panel = nullptr;
  if (hit.Kind == HitKind::Caption) panel = FCaptions[hit.Part].Panel;
  if (hit.Kind == HitKind::Tab) panel = FirstPanel(FStrips[hit.Part].Tabs[hit.Sub].Page);
  if (!panel) return;
  FDragCandidate = nullptr;
  FPressed = {};
  if (IsFloating())
    DockBack(panel);
  else
    FloatPanel(panel);
}

// Clearing the hot part repaints the part the mouse left.
void TZRKDockSite::leaveEvent(QEvent*) {
  SetHot({});
}

QRect TZRKDockSite::HitRect(const Hit& hit) const {
  // A hit kept from before the last layout may name parts that are gone.
  auto in = [](int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
  switch (hit.Kind) {
    case HitKind::PinTab:
      return in(hit.Part, FPins.size()) ? FPins[hit.Part].Rect : QRect();
    case HitKind::Splitter:
      return in(hit.Part, FSizing->Splitters().size()) ? ToQ(FSizing->Splitters()[hit.Part].Rect)
                                                       : QRect();
    case HitKind::Button:
      return in(hit.Part, FCaptions.size()) && in(hit.Sub, 4) ? FCaptions[hit.Part].Buttons[hit.Sub]
                                                              : QRect();
    case HitKind::Tab:
    case HitKind::TabClose:
      // The tab's look and its close box's follow the mouse over either.
      return in(hit.Part, FStrips.size()) && in(hit.Sub, FStrips[hit.Part].Tabs.size())
                 ? FStrips[hit.Part].Tabs[hit.Sub].Rect
                 : QRect();
    case HitKind::StripButton:
      return in(hit.Part, FStrips.size()) && in(hit.Sub, 3) ? FStrips[hit.Part].Buttons[hit.Sub]
                                                            : QRect();
    case HitKind::Caption:
    case HitKind::None:
      break;
  }
  return {};
}

void TZRKDockSite::SetHot(const Hit& hot) {
  if (hot.Kind == FHot.Kind && hot.Part == FHot.Part && hot.Sub == FHot.Sub) return;
  // Only the part that lost the mouse and the one that gained it change.
  const QRect before = HitRect(FHot);
  FHot = hot;
  const QRect after = HitRect(FHot);
  // One update for both. Neighbours in a row (tabs with at most a spacer
  // between them) are repainted as one rectangle: the few pixels between
  // them cost less than painting through a region of two.
  if (!before.isEmpty() && !after.isEmpty() && before.top() == after.top() &&
      before.height() == after.height() &&
      std::max(before.left(), after.left()) - std::min(before.right(), after.right()) - 1 <=
          before.height() / 2) {
    update(before.united(after));
    return;
  }
  QRegion changed;
  if (!before.isEmpty()) changed += before;
  if (!after.isEmpty()) changed += after;
  if (!changed.isEmpty()) update(changed);
}

void TZRKDockSite::keyPressEvent(QKeyEvent* e) {
  // Escape cancels only a running drag; at any other time it passes on.
  if (e->key() == Qt::Key_Escape && FManager && FManager->IsDragging()) {
    FManager->CancelDrag();
    return;
  }
  // Ctrl+Tab from anywhere in the site (the panels' contents pass on what they
  // do not use) moves to the next panel, Ctrl+Shift+Tab to the previous one.
  if ((e->modifiers() & Qt::ControlModifier) &&
      (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
    // Only Tab without Shift goes forward. Backtab or Tab with Shift goes backward.
    CyclePanels(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
    return;
  }
  QWidget::keyPressEvent(e);
}

void TZRKDockSite::wheelEvent(QWheelEvent* e) {
  const QPoint pos = e->position().toPoint();
  for (size_t i = 0; i < FStrips.size(); ++i)
    if (FStrips[i].Rect.contains(pos)) {
      // Horizontal wheels are used when there is no vertical delta. A positive delta (wheel up)
      // scrolls the strip by -1, a negative one by +1.
      const int steps = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
      if (steps != 0) ScrollStrip(static_cast<int>(i), steps > 0 ? -1 : 1);
      // The event is accepted even when its delta is zero, so a wheel over a strip never reaches
      // the parent.
      e->accept();
      return;
    }
  QWidget::wheelEvent(e);
}

bool TZRKDockSite::event(QEvent* e) {
  // A font or screen change alters the metrics, so the minimum size and the layout are worked out
  // again.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::ScreenChangeInternal) {
    updateGeometry();
    Relayout();
  }
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const Hit hit = HitTest(help->pos());
    const QString tip = HitToolTip(hit);
    if (tip.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    // Tooltip events are always reported as handled. With no tip, any shown tooltip is hidden and
    // the event is ignored.
    return true;
  }
  return QWidget::event(e);
}

void TZRKDockSite::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
}

void TZRKDockSite::resizeEvent(QResizeEvent*) {
  // Only the parts are laid out again, because Qt repaints the widget after a resize.
  LayoutParts();
}

// --- Geometry for the drag and the tests ----------------------------------------

TZRKDockZone* TZRKDockSite::DropZoneAt(const QPoint& pos) const {
  // Walks the whole tree and keeps the deepest match, so the innermost zone wins. Returning false
  // at a tab group stops the walk going into its pages. Empty panel zones are never a target.
  if (!FRoot) return nullptr;
  TZRKDockZone* found = nullptr;
  FRoot->ForEach([&](TZRKDockZone* z) {
    if (z->Bounds().IsEmpty() || !z->Bounds().Contains(pos.x(), pos.y())) return true;
    if (z->Kind() == TZRKZoneKind::zkTabs || (z->Kind() == TZRKZoneKind::zkPanel && z->Panel())) {
      found = z;
      return z->Kind() != TZRKZoneKind::zkTabs;  // a group is the target as a whole
    }
    return true;
  });
  return found;
}

// Gives half of the target's rectangle on the aligned side. For example, a target 300 pixels wide
// with daRight starts 150 pixels in. With no tree, or with daClient, the whole rectangle is used.
QRect TZRKDockSite::DockPreviewRect(const TZRKDockZone* target, TZRKDockAlign align) const {
  QRect r = target ? ZoneRect(target) : ClientArea();
  // A target that is not laid out falls back to the client area.
  if (r.isEmpty()) r = ClientArea();
  if (!FRoot) return r;
  switch (align) {
    case TZRKDockAlign::daLeft:
      r.setWidth(r.width() / 2);
      break;
    case TZRKDockAlign::daRight:
      r.setLeft(r.left() + r.width() / 2);
      break;
    case TZRKDockAlign::daTop:
      r.setHeight(r.height() / 2);
      break;
    case TZRKDockAlign::daBottom:
      r.setTop(r.top() + r.height() / 2);
      break;
    case TZRKDockAlign::daClient:
      break;
  }
  return r;
}

QRect TZRKDockSite::CaptionRect(const TZRKDockPanel* panel) const {
  for (const CaptionPart& c : FCaptions)
    if (c.Panel == panel) return c.Rect;
  return {};
}

QRect TZRKDockSite::CaptionButtonRect(const TZRKDockPanel* panel, TZRKPanelBtnKind kind) const {
  // The slid-out panel's buttons lie on the slide host, so they are moved into site coordinates by
  // the host's position. An invalid rectangle is returned unchanged.
  if (panel == FSlidPanel) {
    const QRect r = FSlideHost->Button(kind);
    return r.isValid() ? r.translated(FSlideHost->pos()) : r;
  }
  for (const CaptionPart& c : FCaptions)
    if (c.Panel == panel && c.Has[static_cast<int>(kind)]) return c.Buttons[static_cast<int>(kind)];
  return {};
}

QRect TZRKDockSite::PinTabRect(const TZRKDockPanel* panel) const {
  for (const PinPart& p : FPins)
    if (p.Panel == panel) return p.Rect;
  return {};
}

std::string TZRKDockSite::CheckSanity() const {
  // Splitters are not checked while a zone is maximised. Each check returns the first fault it
  // finds.
  std::string fault = CheckZoneTree(FRoot.get(), FMaximized ? nullptr : FSizing.get());
  if (!fault.empty()) return fault;
  for (TZRKDockPanel* p : Panels()) {
    if (p->Site() != this) return "a panel in the tree names another site";
  }
  // Catches home panels that name this site but are missing from its tree.
  for (const auto& p : FHomePanels)
    if (p && p->Site() == this && !ZoneOf(p))
      return "a panel names this site but is not in its tree";
  if (FSlidPanel && !IsAutoHidden(FSlidPanel)) return "the slid-out panel is not auto-hidden";
  return {};
}
