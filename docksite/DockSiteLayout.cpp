// Laying a site out, sliding auto-hidden panels, and painting.
#include "docksite/DockSite.h"

#include <QAccessible>
#include <tuple>

#include "docksite/FloatingForm.h"
#include "docksite/internal/DockSiteParts.h"

// --- Layout ------------------------------------------------------------------

QRect TZRKDockSite::ClientArea() const {
  // FClient is valid once LayoutParts has run, and is then the site minus the pin strips that
  // AddPinParts took off; before that the whole widget rectangle stands in as the client area.
  return FClient.isValid() ? FClient : rect();
}

// A null zone gives an empty QRect, so callers can pass a missing zone straight through.
QRect TZRKDockSite::ZoneRect(const TZRKDockZone* zone) const {
  return zone ? ToQ(zone->Bounds()) : QRect();
}

// Walks up from the group to the first ancestor that is a sequence with at least two children.
// Whether the branch sits in that parent's second half picks the side. Example: with 3 children,
// index 1 gives 2 >= 3, false, so left or top; index 2 gives 4 >= 3, so right or bottom. A group
// with no such ancestor pins to the left.
TZRKSide TZRKDockSite::PinSide(const TZRKDockZone* group) const {
  for (const TZRKDockZone* z = group; z && z->Parent(); z = z->Parent()) {
    const TZRKDockZone* p = z->Parent();
    // The continue still runs the loop step, so the walk carries on from the parent.
    if (!p->IsSequence() || p->ChildCount() < 2) continue;
    const bool after = p->IndexOf(z) * 2 >= p->ChildCount();
    if (p->Kind() == TZRKZoneKind::zkHorz) return after ? TZRKSide::sdRight : TZRKSide::sdLeft;
    return after ? TZRKSide::sdBottom : TZRKSide::sdTop;
  }
  return TZRKSide::sdLeft;
}

// A caption needs both the panel's own flag and the site-wide PanelCaptions setting.
bool TZRKDockSite::CaptionShown(const TZRKDockPanel* panel) const {
  return panel->ShowCaption() && PanelCaptions();
}

void TZRKDockSite::Relayout() {
  // A floating window's frame may change with the painter or the DPI.
  if (TZRKFloatingForm* form = FloatingForm()) form->UpdateFrame();
  // The frame is updated before laying out, because a changed frame can change the widget's size
  // that LayoutParts reads.
  LayoutParts();
  update();
}

QSize TZRKDockSite::minimumSizeHint() const {
  if (!FRoot) return QSize(0, 0);
  const TZRKDockMetrics m = Metrics();
  // These are the same values LayoutParts gives FSizing, so the minimum agrees with the sizes the
  // layout would produce.
  FSizing->SplitterWidth = m.SplitterWidth;
  FSizing->MinSize = m.CaptionHeight + 4;
  const TZRKSize root = FSizing->ComputeMinimum(FRoot.get());
  QSize size(root.Width, root.Height);
  // The pin areas in use take their strips off the client area.
  bool used[4] = {};
  FRoot->ForEach([&](TZRKDockZone* z) {
    // Only the outermost auto-hidden zone of a branch is counted. A zone inside an auto-hidden
    // ancestor is skipped here, so its panels mark the ancestor's side, not a side of their own.
    if (z->AutoHide() && !(z->Parent() && z->Parent()->AutoHiddenOrInside()))
      z->ForEach([&](TZRKDockZone* c) {
        if (c->Panel() && c->Panel()->PanelVisible()) used[static_cast<int>(PinSide(z))] = true;
        return true;
      });
    return true;
  });
  // Each used side adds one strip. Example: with pins on the left and right and a thickness of 24,
  // the width grows by 48.
  size.rwidth() +=
      m.PinAreaThickness * (used[int(TZRKSide::sdLeft)] + used[int(TZRKSide::sdRight)]);
  size.rheight() +=
      m.PinAreaThickness * (used[int(TZRKSide::sdTop)] + used[int(TZRKSide::sdBottom)]);
  // Never more than the screen: past that the parts share what there is.
  if (QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
  return size;
}

// Fills FPins and sets FClient. The caller must have cleared FPins, which LayoutParts does.
// Without a root it returns before touching FClient, so LayoutParts sets FClient to rect() first.
void TZRKDockSite::AddPinParts(const QRect& area) {
  if (!FRoot) return;
  const TZRKDockMetrics m = Metrics();
  const int dpi = Dpi();
  // Auto-hidden groups by side, in tree order.
  std::vector<std::pair<TZRKSide, TZRKDockZone*>> groups;
  FRoot->ForEach([&](TZRKDockZone* z) {
    if (!z->AutoHide()) return true;
    bool anyShown = false;
    z->ForEach([&](TZRKDockZone* c) {
      if (c->Panel() && c->Panel()->PanelVisible()) anyShown = true;
      // The callback returns false once a shown panel is found, so the walk can stop there.
      return !anyShown;
    });
    // A group with no visible panel gets no pin tabs and takes no strip. Nested auto-hidden groups
    // are excluded here, as in minimumSizeHint.
    if (anyShown && !(z->Parent() && z->Parent()->AutoHiddenOrInside()))
      groups.emplace_back(PinSide(z), z);
    return true;
  });
  bool used[4] = {};
  for (auto& g : groups) used[static_cast<int>(g.first)] = true;
  QRect client = area;
  const int t = m.PinAreaThickness;
  // QRect::right() and bottom() are inclusive, so subtracting t from them shrinks the width or
  // height by exactly t.
  if (used[int(TZRKSide::sdLeft)]) client.setLeft(client.left() + t);
  if (used[int(TZRKSide::sdRight)]) client.setRight(client.right() - t);
  if (used[int(TZRKSide::sdTop)]) client.setTop(client.top() + t);
  if (used[int(TZRKSide::sdBottom)]) client.setBottom(client.bottom() - t);
  FClient = client;
  // Each side's tabs, at their natural length; a side they overflow shrinks
  // them all alike (their text is shortened, the tooltip has it whole).
  struct PinTab {
    TZRKSide Side;
    TZRKDockPanel* Panel;
    int Length;
    bool GroupStart;
  };
  std::vector<PinTab> tabs;
  // Kept as long long so that summing many tab lengths cannot overflow int.
  long long wanted[4] = {};
  const int gap = m.ButtonSize;
  for (const auto& g : groups) {
    const TZRKSide side = g.first;
    TZRKDockZone* group = g.second;
    bool start = true;
    group->ForEach([&](TZRKDockZone* z) {
      TZRKDockPanel* panel = z->Panel();
      if (!panel || !panel->PanelVisible()) return true;
      const int len = Painter().TabWidth(dpi, font(), panel->Caption(), false);
      tabs.push_back({side, panel, len, start});
      // Each tab asks for its text width plus spacing on both sides. The first tab of each group
      // also asks for a gap of one button size, which separates groups on the same side.
      wanted[static_cast<int>(side)] += len + m.ButtonSpacing * 2 + (start ? gap : 0);
      start = false;
      return true;
    });
  }
  double scale[4] = {1, 1, 1, 1};
  for (int side = 0; side < 4; ++side) {
    const bool vertical = side == int(TZRKSide::sdLeft) || side == int(TZRKSide::sdRight);
    const int room = vertical ? client.height() : client.width();
    // A side is scaled only if its tabs overflow, and all of its tabs shrink by the same factor.
    // Example: room 300 and wanted 400 give 0.75, so a 100 px tab becomes 75 px. The max with 0
    // covers a client area with no room left.
    if (wanted[side] > room && wanted[side] > 0)
      scale[side] = std::max(0.0, static_cast<double>(room) / static_cast<double>(wanted[side]));
  }
  // The start values follow the side order left, right, top, bottom. Vertical sides start at the
  // client's top and horizontal sides at its left. The paint event's pinAreas array uses the same
  // order.
  int cursor[4] = {client.top(), client.left(), client.top(), client.left()};
  for (const PinTab& tab : tabs) {
    const int s = static_cast<int>(tab.Side);
    int& at = cursor[s];
    // The group gap goes in front of a group only when something already lies before it on that
    // side, so the first group sits flush with the client's start.
    if (tab.GroupStart &&
        at != (s == int(TZRKSide::sdLeft) || s == int(TZRKSide::sdRight) ? client.top()
                                                                         : client.left()))
      at += static_cast<int>(gap * scale[s]);
    // The tab is at least 1 px long, so that even a heavily scaled tab keeps a non-empty rectangle
    // and is still painted and hit-tested.
    const int len = std::max(1, static_cast<int>(tab.Length * scale[s]));
    PinPart part;
    part.Panel = tab.Panel;
    part.Side = tab.Side;
    switch (tab.Side) {
      case TZRKSide::sdLeft:
        // Pin tabs lie in the strip between the outer area and the client, against the outer edge.
        // The right and bottom strips start at edge - t + 1 because QRect edges are inclusive.
        part.Rect = QRect(area.left(), at, t, len);
        break;
      case TZRKSide::sdRight:
        part.Rect = QRect(area.right() - t + 1, at, t, len);
        break;
      case TZRKSide::sdTop:
        part.Rect = QRect(at, area.top(), len, t);
        break;
      case TZRKSide::sdBottom:
        part.Rect = QRect(at, area.bottom() - t + 1, len, t);
        break;
    }
    // The spacing after a tab shrinks with the same scale as the tab itself.
    at += len + static_cast<int>(m.ButtonSpacing * 2 * scale[s]);
    FPins.push_back(part);
  }
}

void TZRKDockSite::LayoutParts() {
  // A site that is not shown has no real size yet; laying it out would squeeze
  // the sizes it was given (a layout applied before the window appears).
  FCaptions.clear();
  // All parts are cleared even when the site is hidden, so a hidden site keeps no stale rectangles
  // for hit testing or painting.
  FStrips.clear();
  FPins.clear();
  FSizing->ClearSplitters();
  if (!isVisible()) return;
  const TZRKDockMetrics m = Metrics();
  FSizing->SplitterWidth = m.SplitterWidth;
  FSizing->MinSize = m.CaptionHeight + 4;
  // FClient is reset to the full rectangle in case AddPinParts returns early without a root.
  FClient = rect();
  // AddPinParts must run before the tree layout, because it decides FClient, the rectangle the
  // zones are laid into.
  AddPinParts(rect());
  if (FRoot) {
    FSizing->Layout(FRoot.get(), FromQ(FClient));
    // While a group is maximised, the normal layout first computes each zone's size and share.
    // Every zone's bounds are then emptied, so only the maximised group gets space again. The rest
    // stay empty, which makes AddZoneParts skip them and the loop below hide their panels.
    if (FMaximized && FSizing->Shown(FMaximized)) {
      FSizing->ClearSplitters();
      FRoot->ForEach([](TZRKDockZone* z) {
        z->SetBounds({});
        return true;
      });
      // The maximised group borrows the whole site; its parts keep the sizes
      // and shares of the normal arrangement, which is what a save writes.
      std::vector<std::tuple<TZRKDockZone*, int, double>> kept;
      FMaximized->ForEach([&](TZRKDockZone* z) {
        kept.emplace_back(z, z->Size(), z->Share());
        return true;
      });
      // This layout overwrites the sizes and shares inside the maximised group for the full site;
      // they are restored right after.
      FSizing->Layout(FMaximized, FromQ(FClient));
      for (auto& [z, size, share] : kept) {
        z->SetSize(size);
        z->SetShare(share);
      }
    }
    // Parts come only from the maximised group when it is shown, otherwise from the whole tree.
    AddZoneParts(FMaximized && FSizing->Shown(FMaximized) ? FMaximized : FRoot.get());
  }
  // The part list was just rebuilt, so accessibility clients are told that the site's children
  // have been reordered.
  if (QAccessible::isActive()) {
    QAccessibleEvent e(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&e);
  }
  for (TZRKDockPanel* p : Panels()) {
    // The slid-out panel lives in the slide host and is placed there, so the empty-bounds check
    // must not hide it.
    if (p == FSlidPanel) continue;
    TZRKDockZone* z = ZoneOf(p);
    if (z->Bounds().IsEmpty()) p->hide();
  }
  if (FSlidPanel) {
    TZRKDockZone* group = GroupOf(FSlidPanel);
    FSlideHost->Side = PinSide(group);
    // While the slide-out animation runs, it drives the host's geometry through valueChanged.
    // Setting the geometry here would make the slide jump to its end.
    if (!FSlideAnim || FSlideAnim->state() != QAbstractAnimation::Running)
      FSlideHost->setGeometry(SlideRect(FSlidPanel, FSlideHost->Side));
    FSlideHost->Arrange();
    FSlideHost->raise();
  }
}

void TZRKDockSite::AddZoneParts(TZRKDockZone* zone) {
  // Empty bounds cover both hidden zones and zones emptied while another group is maximised; they
  // add no parts and place no panels.
  if (zone->Bounds().IsEmpty()) return;
  const TZRKDockMetrics m = Metrics();
  const QRect r = ToQ(zone->Bounds());
  auto addCaption = [&](TZRKDockPanel* panel, const QRect& cr) {
    CaptionPart c;
    c.Rect = cr;
    c.Panel = panel;
    const bool floating = IsFloating();
    // Four button slots: the first and last always exist. The second exists only when docked. The
    // third exists only when docked and the root is not a single panel. CaptionButtonCount counts
    // the same way.
    bool has[4] = {true, !floating, !floating && FRoot && FRoot->Kind() != TZRKZoneKind::zkPanel,
                   true};
    int n = 0;
    for (bool h : has) n += h ? 1 : 0;
    // The buttons are right-aligned so the last one ends 3 px before the caption's right edge.
    // Example: n = 4, size 16, spacing 2 and right edge 199 give x = 127. The buttons then start
    // at 127, 145, 163 and 181, and the last ends at 196.
    int x = cr.right() - 3 - n * m.ButtonSize - (n - 1) * m.ButtonSpacing + 1;
    for (int i = 0; i < 4; ++i) {
      c.Has[i] = has[i];
      if (!has[i]) continue;
      c.Buttons[i] =
          QRect(x, cr.top() + (cr.height() - m.ButtonSize) / 2, m.ButtonSize, m.ButtonSize);
      x += m.ButtonSize + m.ButtonSpacing;
    }
    FCaptions.push_back(c);
  };
  auto addStrip = [&](TZRKDockZone* z, const QRect& sr, bool document) {
    AddStrip(z, sr, document);
  };
  auto placePanel = [&](TZRKDockPanel* p, QRect content) {
    if (!p) return;
    // The slid-out panel is parented to the slide host, so giving it site coordinates here would
    // misplace it.
    if (p == FSlidPanel) return;
    // One pixel is left free on the left, right and bottom. The paint event draws the panel frame
    // there by growing the geometry back by the same amounts.
    p->setGeometry(content.adjusted(1, 0, -1, -1));
    p->show();
  };

  switch (zone->Kind()) {
    case TZRKZoneKind::zkTabs: {
      const bool doc = IsDocumentGroup(zone);
      TZRKDockZone* active = FSizing->DisplayedPage(zone);
      // A document group has its tab strip on top. A tool group has a caption for the displayed
      // page on top and a tab strip at the bottom, but the strip appears only when more than one
      // page is shown.
      if (doc) {
        addStrip(zone, QRect(r.left(), r.top(), r.width(), m.TabHeight), true);
      } else {
        if (active && active->Panel() && CaptionShown(active->Panel()))
          addCaption(active->Panel(), QRect(r.left(), r.top(), r.width(), m.CaptionHeight));
        int shown = 0;
        for (int i = 0; i < zone->ChildCount(); ++i)
          shown += FSizing->Shown(zone->Child(i)) ? 1 : 0;
        if (shown > 1)
          addStrip(zone, QRect(r.left(), r.bottom() - m.TabHeight + 1, r.width(), m.TabHeight),
                   false);
      }
      for (int i = 0; i < zone->ChildCount(); ++i) AddZoneParts(zone->Child(i));
      break;
    }
    case TZRKZoneKind::zkPanel: {
      TZRKDockPanel* p = zone->Panel();
      QRect content = r;
      // Inside a tab group, the group has already added the strip or caption, so the panel's
      // content is its whole rectangle.
      const bool inTabs = zone->Parent() && zone->Parent()->Kind() == TZRKZoneKind::zkTabs;
      if (!inTabs && p) {
        // A lone document panel still gets a one-tab strip, and its content starts below that
        // strip.
        if (p->IsDocument()) {
          addStrip(zone, QRect(r.left(), r.top(), r.width(), m.TabHeight), true);
          content.setTop(r.top() + m.TabHeight);
        } else if (CaptionShown(p)) {
          addCaption(p, QRect(r.left(), r.top(), r.width(), m.CaptionHeight));
          content.setTop(r.top() + m.CaptionHeight);
        }
      }
      placePanel(p, content);
      break;
    }
    default:
      for (int i = 0; i < zone->ChildCount(); ++i) AddZoneParts(zone->Child(i));
      break;
  }
}

// The width or height comes from the panel's hidden size plus the slide splitter, or from a third
// of the client when no hidden size is stored. It is then kept between 60 px and the client size
// minus 20 px. The lower bound never exceeds the upper one, so the std::clamp precondition holds
// even for a client narrower than 60 px. Example: an 800 px client with no hidden width gives 266.
QRect TZRKDockSite::SlideRect(TZRKDockPanel* panel, TZRKSide side) const {
  const QRect c = ClientArea();
  const int s = Metrics().SlideSplitterWidth;
  int w = panel->HiddenWidth() > 0 ? panel->HiddenWidth() + s : c.width() / 3;
  int h = panel->HiddenHeight() > 0 ? panel->HiddenHeight() + s : c.height() / 3;
  w = std::clamp(w, std::min(60, c.width()), std::max(60, c.width() - 20));
  h = std::clamp(h, std::min(60, c.height()), std::max(60, c.height() - 20));
  switch (side) {
    case TZRKSide::sdLeft:
      return QRect(c.left(), c.top(), w, c.height());
    case TZRKSide::sdRight:
      return QRect(c.right() - w + 1, c.top(), w, c.height());
    case TZRKSide::sdTop:
      return QRect(c.left(), c.top(), c.width(), h);
    case TZRKSide::sdBottom:
      return QRect(c.left(), c.bottom() - h + 1, c.width(), h);
  }
  return c;
}

// --- Auto-hide sliding -------------------------------------------------------

void TZRKDockSite::SlideOut(TZRKDockPanel* panel, bool animate) {
  if (!panel || !IsAutoHidden(panel) || !panel->PanelVisible()) return;
  if (FSlideAnim) FSlideAnim->stop();
  if (FSlidPanel && FSlidPanel != panel) SlideIn(false);
  // FSlidPanel is set before focus is given below, so FocusChanged sees the focused panel as the
  // slid one and does not slide it back in.
  FSlidPanel = panel;
  FSlideHost->Panel = panel;
  FSlideHost->Side = PinSide(GroupOf(panel));
  panel->setParent(FSlideHost);
  const QRect full = SlideRect(panel, FSlideHost->Side);
  // The host gets its final geometry and arranges the panel before any animation, so the contents
  // are laid out at full size while the host grows over them.
  FSlideHost->setGeometry(full);
  FSlideHost->Arrange();
  panel->show();
  FSlideHost->show();
  FSlideHost->raise();
  FActivePanel = panel;
  if (animate && isVisible()) {
    QRect from = full;
    // The animation starts from a 1 px line at the pinned edge. For the right and bottom sides,
    // that line is the rectangle's far edge.
    switch (FSlideHost->Side) {
      case TZRKSide::sdLeft:
        from.setWidth(1);
        break;
      case TZRKSide::sdRight:
        from.setLeft(full.right());
        break;
      case TZRKSide::sdTop:
        from.setHeight(1);
        break;
      case TZRKSide::sdBottom:
        from.setTop(full.bottom());
        break;
    }
    // One slide-out animation is created and reused. Only this one is stopped by SlideOut, SlideIn
    // and the layout check.
    if (!FSlideAnim) {
      FSlideAnim = new QVariantAnimation(this);
      connect(FSlideAnim, &QVariantAnimation::valueChanged, this,
              [this](const QVariant& v) { FSlideHost->setGeometry(v.toRect()); });
    }
    FSlideAnim->setDuration(140);
    FSlideAnim->setStartValue(from);
    FSlideAnim->setEndValue(full);
    FSlideAnim->start();
  }
  QWidget* focus = panel->Control() ? panel->Control() : panel;
  focus->setFocus(Qt::OtherFocusReason);
  update();
}

// When animated, the host shrinks to a 1 px line at its edge in 120 ms. The state is reset only
// when the animation finishes.
void TZRKDockSite::SlideIn(bool animate) {
  if (!FSlidPanel) return;
  if (FSlideAnim) FSlideAnim->stop();
  TZRKDockPanel* panel = FSlidPanel;
  auto finish = [this, panel] {
    // If another panel was slid out while this one was sliding in, finish leaves the new state
    // alone.
    if (FSlidPanel != panel) return;
    FSlidPanel = nullptr;
    FSlideHost->Panel = nullptr;
    FSlideHost->hide();
    // The panel is taken back from the host only if it still belongs to this site; a panel moved
    // to another site meanwhile is left where it is.
    if (panel->FSite == this) {
      panel->setParent(this);
      panel->hide();
    }
    if (FActivePanel == panel) FActivePanel = nullptr;
    update();
  };
  if (!animate || !isVisible()) {
    finish();
    return;
  }
  QRect to = FSlideHost->geometry();
  switch (FSlideHost->Side) {
    case TZRKSide::sdLeft:
      to.setWidth(1);
      break;
    case TZRKSide::sdRight:
      to.setLeft(to.right());
      break;
    case TZRKSide::sdTop:
      to.setHeight(1);
      break;
    case TZRKSide::sdBottom:
      to.setTop(to.bottom());
      break;
  }
  auto* anim = new QVariantAnimation(this);
  anim->setDuration(120);
  anim->setStartValue(FSlideHost->geometry());
  anim->setEndValue(to);
  connect(anim, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { FSlideHost->setGeometry(v.toRect()); });
  connect(anim, &QVariantAnimation::finished, this, finish);
  // A new animation is made each time and deletes itself when stopped, so no pointer to it is
  // kept.
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

bool TZRKDockSite::PanelHasFocus(const TZRKDockPanel* panel) const {
  QWidget* f = QApplication::focusWidget();
  // True when focus is on the panel itself or on any widget inside it.
  return f && (f == panel || panel->isAncestorOf(f));
}

void TZRKDockSite::FocusChanged(QWidget*, QWidget* now) {
  if (!now) return;
  TZRKDockPanel* active = nullptr;
  // The last panel in Panels() that contains the new focus widget wins.
  for (TZRKDockPanel* p : Panels())
    if (p == now || p->isAncestorOf(now)) active = p;
  // Focus moving elsewhere in the same window slides the panel back. Focus in another window, such
  // as a popup or a dialog, keeps it out.
  if (FSlidPanel && active != FSlidPanel && now->window() == window()) SlideIn(true);
  // The active panel changes only when focus lands in a panel or elsewhere inside the site. Focus
  // leaving the site keeps the last panel highlighted.
  if (active != FActivePanel && (active || isAncestorOf(now))) {
    FActivePanel = active;
    update();
    // The slide host is painted separately, so it is repainted too when the highlight changes.
    if (FSlideHost->isVisible()) FSlideHost->update();
  }
}

// --- Painting ----------------------------------------------------------------

void TZRKDockSite::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setFont(font());
  const TZRKDockPainter& painter = Painter();
  const int dpi = Dpi();
  // Only the parts that meet the update region are painted: a hover change
  // repaints the two tabs (or buttons) it concerns, not the whole site.
  const QRegion& region = e->region();
  auto needed = [&region](const QRect& r) { return !r.isEmpty() && region.intersects(r); };
  // Painting order matters: the background first, then pin areas, pin tabs, splitters, panel
  // frames and captions, and the tab strips last, so that strips lie over anything they overlap.
  painter.PaintSiteBackground(p, rect(), dpi);
  const QRect full = rect();
  const QRect client = ClientArea();
  // The four strips outside the client rectangle, in left, right, top, bottom order. Top and
  // bottom span the full width, corners included; left and right span only the client height. An
  // unused side gives an empty rectangle, which needed rejects.
  const QRect pinAreas[4] = {
      QRect(full.left(), client.top(), client.left() - full.left(), client.height()),
      QRect(client.right() + 1, client.top(), full.right() - client.right(), client.height()),
      QRect(full.left(), full.top(), full.width(), client.top() - full.top()),
      QRect(full.left(), client.bottom() + 1, full.width(), full.bottom() - client.bottom())};
  const TZRKSide pinSides[4] = {TZRKSide::sdLeft, TZRKSide::sdRight, TZRKSide::sdTop,
                                TZRKSide::sdBottom};
  for (int i = 0; i < 4; ++i)
    if (needed(pinAreas[i])) painter.PaintPinArea(p, pinAreas[i], pinSides[i], dpi);
  for (size_t i = 0; i < FPins.size(); ++i) {
    const PinPart& pin = FPins[i];
    if (!needed(pin.Rect)) continue;
    // A pin tab is drawn hot while hovered and also while its panel is slid out.
    const bool hot = (FHot.Kind == HitKind::PinTab && FHot.Part == static_cast<int>(i)) ||
                     pin.Panel == FSlidPanel;
    painter.PaintPinTab(p, pin.Rect, pin.Panel->Caption(), pin.Side, hot, dpi);
  }
  const auto& splitters = FSizing->Splitters();
  for (size_t i = 0; i < splitters.size(); ++i) {
    const QRect r = ToQ(splitters[i].Rect);
    if (!needed(r)) continue;
    // While a splitter is pressed, only the pressed one is drawn hot, even if the pointer has
    // moved off it; otherwise the hovered one is.
    const bool hot =
        (FHot.Kind == HitKind::Splitter || FPressed.Kind == HitKind::Splitter) &&
        (FPressed.Kind == HitKind::Splitter ? FPressed.Part : FHot.Part) == static_cast<int>(i);
    painter.PaintSplitter(p, r, splitters[i].Zone->Kind() == TZRKZoneKind::zkHorz, hot, dpi);
  }
  // Frames around every shown panel's column.
  if (FRoot)
    FRoot->ForEach([&](TZRKDockZone* z) {
      TZRKDockPanel* panel = z->Panel();
      if (!panel || z->Bounds().IsEmpty() || panel == FSlidPanel) return true;
      const QRect frame = panel->geometry().adjusted(-1, 0, 1, 1);
      if (needed(frame)) painter.PaintPanelFrame(p, frame, PanelHasFocus(panel), dpi);
      return true;
    });
  for (size_t i = 0; i < FCaptions.size(); ++i) {
    const CaptionPart& c = FCaptions[i];
    if (!needed(c.Rect)) continue;
    // A caption is drawn active when focus is inside its panel or the panel is the active one.
    const bool active = PanelHasFocus(c.Panel) || c.Panel == FActivePanel;
    QRect group;
    // The rectangle covering all present buttons is handed to PaintCaption along with the
    // caption's own rectangle.
    for (int b = 0; b < 4; ++b)
      if (c.Has[b]) group = group.united(c.Buttons[b]);
    painter.PaintCaption(p, c.Rect, group, c.Panel->Caption(), active, dpi);
    for (int b = 0; b < 4; ++b) {
      if (!c.Has[b] || !needed(c.Buttons[b])) continue;
      TZRKButtonState s;
      s.Active = active;
      s.Pinned = IsAutoHidden(c.Panel);
      s.Maximized = FMaximized && FMaximized == GroupOf(c.Panel);
      s.Hot = FHot.Kind == HitKind::Button && FHot.Part == static_cast<int>(i) && FHot.Sub == b;
      // Down requires Hot, so a pressed button looks pressed only while the pointer stays on it.
      s.Down = s.Hot && FPressed.Kind == HitKind::Button && FPressed.Part == static_cast<int>(i) &&
               FPressed.Sub == b;
      painter.PaintCaptionButton(p, c.Buttons[b], kButtonOrder[b], s, dpi);
    }
  }
  PaintStrips(p, region, dpi);
}
