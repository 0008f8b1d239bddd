// Tab strips of a site: arranging tabs that overflow, their close boxes and
// buttons, the list of every tab, reordering by dragging, and the painted
// parts that tooltips and accessibility describe.
#include "docksite/DockSite.h"

#include "docksite/core/TabStrip.h"
#include "docksite/internal/DockSiteParts.h"

namespace {

// The narrowest a tool tab shrinks to before its strip overflows.
int MinToolTab(int dpi) {
  // 56 px scaled to the DPI.
  return ScalePixels(56, dpi);
}

}  // namespace

int TZRKDockSite::StripMinimumWidth() const {
  const TZRKDockMetrics m = Metrics();
  // Room for the three strip buttons and one tool tab at its narrowest.
  return 3 * m.TabButtonWidth + MinToolTab(Dpi());
}

int TZRKDockSite::CaptionButtonCount() const {
  const bool floating = IsFloating();
  // The bools add 0 or 1. The count matches the has[] slots that AddZoneParts gives each caption:
  // two always, one more when docked, and one more when docked with a root that is not a single
  // panel.
  return 2 + (floating ? 0 : 1) + (!floating && FRoot && FRoot->Kind() != TZRKZoneKind::zkPanel);
}

int TZRKDockSite::CaptionMinimumWidth() const {
  const TZRKDockMetrics m = Metrics();
  const int n = CaptionButtonCount();
  // The buttons and a little of the caption's text.
  return n * m.ButtonSize + (n - 1) * m.ButtonSpacing + 3 + ScalePixels(40, Dpi());
}

void TZRKDockSite::AddStrip(TZRKDockZone* z, const QRect& sr, bool document) {
  const TZRKDockMetrics m = Metrics();
  const int dpi = Dpi();
  StripPart s;
  s.Rect = sr;
  s.Zone = z;
  s.Document = document;
  if (z->Kind() == TZRKZoneKind::zkTabs) {
    // Only shown pages that have a panel get tabs, so s.Pages indices need not match the group's
    // child indices.
    for (int i = 0; i < z->ChildCount(); ++i)
      if (FSizing->Shown(z->Child(i)) && FirstPanel(z->Child(i))) s.Pages.push_back(z->Child(i));
  } else if (FirstPanel(z)) {
    s.Pages.push_back(z);
  }
  const TZRKDockZone* shown = z->Kind() == TZRKZoneKind::zkTabs ? FSizing->DisplayedPage(z) : z;
  // Tool strips are inset by 2 px on the left, and their usable length shrinks by the same amount.
  const int inset = document ? 0 : 2;
  // Document tabs are widened by the close box plus 4 scaled px. Without a close size, no room is
  // added.
  const int closeBox = document && m.TabCloseSize > 0 ? m.TabCloseSize + ScalePixels(4, dpi) : 0;

  TZRKTabStripInput in;
  for (size_t i = 0; i < s.Pages.size(); ++i) {
    in.Widths.push_back(
        Painter().TabWidth(dpi, font(), FirstPanel(s.Pages[i])->Caption(), document) + closeBox);
    if (s.Pages[i] == shown) in.Selected = static_cast<int>(i);
  }
  in.Length = sr.width() - inset;
  in.First = z->TabScroll();
  in.MinWidth = document ? 0 : MinToolTab(dpi);
  in.Spacing = document ? m.TabSpacing : 0;
  in.ButtonWidth = m.TabButtonWidth;
  // A document tab group always gets a list button; a lone document strip and tool strips get one
  // only as ArrangeTabStrip decides.
  in.AlwaysList = document && z->Kind() == TZRKZoneKind::zkTabs;
  const TZRKTabStripLayout layout = ArrangeTabStrip(in);
  // The first visible tab the arrangement settled on is stored on the zone, and the next layout
  // starts from it.
  z->SetTabScroll(layout.First);

  const int x0 = sr.left() + inset;
  for (size_t i = 0; i < s.Pages.size(); ++i) {
    const TZRKTabStripLayout::Tab& t = layout.Tabs[i];
    // Tabs given no width get no rectangle, so s.Tabs can be shorter than s.Pages. Hit sub-indices
    // for tabs count in s.Tabs.
    if (t.Width <= 0) continue;
    StripPart::Tab tab;
    tab.Rect = QRect(x0 + t.Left, sr.top(), t.Width, sr.height());
    tab.Page = s.Pages[i];
    // The close box is added only when the tab is at least the close room plus 16 scaled px wide.
    // It sits 3 scaled px from the tab's right edge, centred vertically.
    if (closeBox > 0 && t.Width >= closeBox + ScalePixels(16, dpi))
      tab.Close = QRect(tab.Rect.right() - ScalePixels(3, dpi) - m.TabCloseSize + 1,
                        tab.Rect.top() + (tab.Rect.height() - m.TabCloseSize) / 2, m.TabCloseSize,
                        m.TabCloseSize);
    s.Tabs.push_back(tab);
  }
  int bx = x0 + layout.ButtonsLeft;
  // The button slots are filled from the end. One button takes slot 2 only; two take slots 1 and
  // 2; three take all; none gives first = 3, so no slot is filled. Unfilled slots stay empty
  // rectangles.
  const int first = layout.ButtonCount == 1 ? 2 : 3 - layout.ButtonCount;
  for (int b = first; b < 3; ++b) {
    // Document strip buttons are 2 px shorter than the strip.
    s.Buttons[b] = QRect(bx, sr.top(), m.TabButtonWidth, sr.height() - (document ? 2 : 0));
    bx += m.TabButtonWidth;
  }
  const int selected = in.Selected;
  // Back and on are enabled when a page exists before or after the displayed one, which are the
  // moves ScrollStrip makes.
  s.CanBack = selected > 0;
  s.CanOn = selected >= 0 && selected + 1 < static_cast<int>(s.Pages.size());
  FStrips.push_back(std::move(s));
}

void TZRKDockSite::PaintStrips(QPainter& p, const QRegion& region, int dpi) const {
  const TZRKDockPainter& painter = Painter();
  auto needed = [&region](const QRect& r) { return !r.isEmpty() && region.intersects(r); };
  for (size_t i = 0; i < FStrips.size(); ++i) {
    const StripPart& s = FStrips[i];
    const int part = static_cast<int>(i);
    if (!needed(s.Rect)) continue;
    // A selected tab may be painted a little beyond its rectangle (reaching
    // over its neighbours' edges): it is tried with this reach.
    const int reach = s.Rect.height() / 2;
    TZRKDockZone* active =
        s.Zone->Kind() == TZRKZoneKind::zkTabs ? FSizing->DisplayedPage(s.Zone) : s.Zone;
    bool groupActive = false;
    s.Zone->ForEach([&](TZRKDockZone* z) {
      if (z->Panel() && (PanelHasFocus(z->Panel()) || z->Panel() == FActivePanel))
        groupActive = true;
      // The walk stops once one panel of the group is found focused or active.
      return !groupActive;
    });
    painter.PaintTabStrip(p, s.Rect, s.Document, groupActive, dpi);
    p.save();
    // The clip keeps the tab overhangs and buttons inside the strip.
    p.setClipRect(s.Rect);
    for (size_t t = 0; t < s.Tabs.size(); ++t) {
      const StripPart::Tab& tab = s.Tabs[t];
      const int sub = static_cast<int>(t);
      const int r = tab.Page == active ? reach : 0;
      if (!needed(tab.Rect.adjusted(-r, 0, r, 0))) continue;
      TZRKTabState st;
      st.Document = s.Document;
      st.Selected = tab.Page == active;
      st.Active = groupActive;
      // A tab also counts as hot while its close box is hovered.
      st.Hot = (FHot.Kind == HitKind::Tab || FHot.Kind == HitKind::TabClose) && FHot.Part == part &&
               FHot.Sub == sub;
      st.HasClose = !tab.Close.isEmpty();
      painter.PaintTab(p, tab.Rect, FirstPanel(tab.Page)->Caption(), st, dpi);
      if (t + 1 < s.Tabs.size()) {
        const QRect& next = s.Tabs[t + 1].Rect;
        // Any gap between two neighbouring tabs, such as document tab spacing, is filled with a
        // spacer.
        if (next.left() > tab.Rect.right() + 1)
          painter.PaintTabSpacer(p,
                                 QRect(tab.Rect.right() + 1, tab.Rect.top(),
                                       next.left() - tab.Rect.right() - 1, tab.Rect.height()),
                                 s.Document, groupActive, dpi);
      }
      if (tab.Close.isEmpty()) continue;
      TZRKTabButtonState bs;
      bs.AreaActive = groupActive;
      bs.TabSelected = st.Selected;
      bs.TabHot = st.Hot;
      bs.Hot = FHot.Kind == HitKind::TabClose && FHot.Part == part && FHot.Sub == sub;
      bs.Down = bs.Hot && FPressed.Kind == HitKind::TabClose && FPressed.Part == part &&
                FPressed.Sub == sub;
      painter.PaintTabButton(p, tab.Close, TZRKTabBtnKind::tbClose, s.Document, bs, dpi);
    }
    for (int b = 0; b < 3; ++b) {
      if (!needed(s.Buttons[b])) continue;
      TZRKTabButtonState bs;
      bs.AreaActive = groupActive;
      // Slots 0 and 1 follow CanBack and CanOn; slot 2 is always enabled.
      bs.Enabled = b == 0 ? s.CanBack : b == 1 ? s.CanOn : true;
      bs.Hot = FHot.Kind == HitKind::StripButton && FHot.Part == part && FHot.Sub == b;
      bs.Down = bs.Hot && FPressed.Kind == HitKind::StripButton && FPressed.Part == part &&
                FPressed.Sub == b;
      painter.PaintTabButton(p, s.Buttons[b], kStripButtons[b], s.Document, bs, dpi);
    }
    p.restore();
  }
}

// Moves the selection rather than the scroll offset: it activates the page delta positions away
// from the displayed one. Example: with 3 pages, the last one displayed and delta +1, the target
// is index 3, which is out of range, so nothing happens.
void TZRKDockSite::ScrollStrip(int strip, int delta) {
  if (strip < 0 || strip >= static_cast<int>(FStrips.size()) || delta == 0) return;
  const StripPart& s = FStrips[strip];
  TZRKDockZone* shown =
      s.Zone->Kind() == TZRKZoneKind::zkTabs ? FSizing->DisplayedPage(s.Zone) : s.Zone;
  const auto it = std::find(s.Pages.begin(), s.Pages.end(), shown);
  if (it == s.Pages.end()) return;
  const long long next = (it - s.Pages.begin()) + delta;
  if (next < 0 || next >= static_cast<long long>(s.Pages.size())) return;
  ActivatePanel(FirstPanel(s.Pages[static_cast<size_t>(next)]));
}

void TZRKDockSite::PressStripButton(int strip, TZRKTabBtnKind kind, const QPoint& globalPos) {
  if (strip < 0 || strip >= static_cast<int>(FStrips.size())) return;
  switch (kind) {
    case TZRKTabBtnKind::tbLeft:
      ScrollStrip(strip, -1);
      break;
    case TZRKTabBtnKind::tbRight:
      ScrollStrip(strip, 1);
      break;
    case TZRKTabBtnKind::tbMenu:
      // The first page's panel only serves to find this strip again in ShowTabList.
      if (!FStrips[strip].Pages.empty())
        ShowTabList(FirstPanel(FStrips[strip].Pages.front()), globalPos);
      break;
    // Close boxes belong to tabs, not strip buttons, so there is nothing to do here.
    case TZRKTabBtnKind::tbClose:
      break;
  }
}

void TZRKDockSite::ShowTabList(TZRKDockPanel* panel, const QPoint& globalPos) {
  const StripPart* strip = nullptr;
  // If a panel appeared in several strips, the last one would be used.
  for (const StripPart& s : FStrips)
    for (TZRKDockZone* page : s.Pages)
      if (FirstPanel(page) == panel) strip = &s;
  if (!strip) return;
  TZRKDockZone* shown = strip->Zone->Kind() == TZRKZoneKind::zkTabs
                            ? FSizing->DisplayedPage(strip->Zone)
                            : strip->Zone;
  QMenu menu(this);
  for (TZRKDockZone* page : strip->Pages) {
    // QPointer lets the action notice whether the panel was destroyed while the menu was open; the
    // action also checks that the panel still belongs to this site.
    QPointer<TZRKDockPanel> target(FirstPanel(page));
    QString text = target->Caption();
    // Ampersands are doubled so that QMenu shows them literally instead of reading them as
    // shortcut markers.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* a = menu.addAction(text, this, [this, target] {
      if (target && target->Site() == this) ActivatePanel(target);
    });
    a->setCheckable(true);
    a->setChecked(page == shown);
  }
  menu.exec(globalPos);
}

bool TZRKDockSite::ReorderTab(const QPoint& pos) {
  const StripPart* strip = nullptr;
  for (const StripPart& s : FStrips)
    if (s.Zone == FReorderGroup) strip = &s;
  // Returns true whenever the pointer is within the band, even if no move happens, so the caller
  // keeps treating the drag as a reorder. False hands it to docking.
  if (!strip || !FDragCandidate) return false;
  // Along the strip (and a strip's height above or below it) the tab moves
  // among its neighbours; further away the drag docks it elsewhere.
  const QRect band = strip->Rect.adjusted(0, -strip->Rect.height(), 0, strip->Rect.height());
  if (!band.contains(pos)) return false;
  TZRKDockZone* group = strip->Zone;
  TZRKDockZone* dragged = ZoneOf(FDragCandidate);
  while (dragged && dragged->Parent() != group) dragged = dragged->Parent();
  if (!dragged) return false;
  QRect draggedRect;
  for (const StripPart::Tab& t : strip->Tabs)
    if (t.Page == dragged) draggedRect = t.Rect;
  for (const StripPart::Tab& t : strip->Tabs) {
    // Only the horizontal position is compared; the tab's centre line stands in for the pointer's
    // height.
    if (t.Page == dragged || !t.Rect.contains(pos.x(), t.Rect.center().y())) continue;
    const int from = group->IndexOf(dragged), to = group->IndexOf(t.Page);
    // Moved once the mouse lies where the tab will lie, so it does not swap back.
    const int w = draggedRect.isEmpty() ? t.Rect.width() : draggedRect.width();
    const bool ready =
        to > from ? pos.x() >= t.Rect.right() + 1 - w : pos.x() <= t.Rect.left() + w - 1;
    if (!ready) break;
    // from and to are indices among the group's children, not tab indices.
    group->MoveChild(from, to);
    Changed();
    break;
  }
  return true;
}

QRect TZRKDockSite::TabRect(const TZRKDockPanel* panel) const {
  for (const StripPart& s : FStrips)
    for (const StripPart::Tab& t : s.Tabs)
      if (FirstPanel(t.Page) == panel) return t.Rect;
  // An empty rectangle means the panel has no tab with width in any strip.
  return {};
}

QRect TZRKDockSite::TabCloseRect(const TZRKDockPanel* panel) const {
  for (const StripPart& s : FStrips)
    for (const StripPart::Tab& t : s.Tabs)
      if (FirstPanel(t.Page) == panel) return t.Close;
  return {};
}

QRect TZRKDockSite::TabStripButtonRect(const TZRKDockPanel* panel, TZRKTabBtnKind kind) const {
  if (kind == TZRKTabBtnKind::tbClose) return TabCloseRect(panel);
  // The strip is found through its pages, so a panel whose tab is scrolled out of view still gets
  // its strip's buttons.
  for (const StripPart& s : FStrips)
    for (TZRKDockZone* page : s.Pages)
      if (FirstPanel(page) == panel)
        for (int b = 0; b < 3; ++b)
          if (kStripButtons[b] == kind) return s.Buttons[b];
  return {};
}

// The hit's Part indexes FCaptions, FStrips or FPins according to its kind. Sub indexes a
// caption's buttons, a strip's Tabs or its button slots, as HitTest produced them.
QString TZRKDockSite::HitToolTip(const Hit& hit) const {
  switch (hit.Kind) {
    case HitKind::Button: {
      const CaptionPart& c = FCaptions[hit.Part];
      return CaptionButtonName(kButtonOrder[hit.Sub], IsAutoHidden(c.Panel),
                               FMaximized && FMaximized == GroupOf(c.Panel));
    }
    case HitKind::Caption:
      return FCaptions[hit.Part].Panel->Caption();
    case HitKind::Tab:
      return FirstPanel(FStrips[hit.Part].Tabs[hit.Sub].Page)->Caption();
    case HitKind::TabClose:
      return TabButtonName(TZRKTabBtnKind::tbClose);
    case HitKind::StripButton:
      return TabButtonName(kStripButtons[hit.Sub]);
    case HitKind::PinTab:
      return FPins[hit.Part].Panel->Caption();
    default:
      return {};
  }
}

// The order is captions with their buttons, then strips with tabs, close boxes and buttons, then
// pin tabs. PressPart indexes a fresh list built in this same order.
std::vector<TZRKDockSitePart> TZRKDockSite::Parts() const {
  std::vector<TZRKDockSitePart> parts;
  auto add = [&](TZRKDockSitePart::Kind kind, const QRect& r, const QString& name,
                 TZRKDockPanel* panel, bool selected = false, bool enabled = true) {
    TZRKDockSitePart part;
    part.PartKind = kind;
    part.Rect = r;
    part.Name = part.ToolTip = name;
    part.Panel = panel;
    part.Selected = selected;
    part.Enabled = enabled;
    parts.push_back(part);
  };
  for (const CaptionPart& c : FCaptions) {
    add(TZRKDockSitePart::Kind::Caption, c.Rect, c.Panel->Caption(), c.Panel);
    for (int b = 0; b < 4; ++b)
      if (c.Has[b])
        add(TZRKDockSitePart::Kind::CaptionButton, c.Buttons[b],
            CaptionButtonName(kButtonOrder[b], IsAutoHidden(c.Panel),
                              FMaximized && FMaximized == GroupOf(c.Panel)),
            c.Panel);
  }
  for (const StripPart& s : FStrips) {
    TZRKDockZone* shown =
        s.Zone->Kind() == TZRKZoneKind::zkTabs ? FSizing->DisplayedPage(s.Zone) : s.Zone;
    for (const StripPart::Tab& t : s.Tabs) {
      TZRKDockPanel* panel = FirstPanel(t.Page);
      add(TZRKDockSitePart::Kind::Tab, t.Rect, panel->Caption(), panel, t.Page == shown);
      if (!t.Close.isEmpty())
        add(TZRKDockSitePart::Kind::TabButton, t.Close, TabButtonName(TZRKTabBtnKind::tbClose),
            panel);
    }
    // A strip's buttons report the panel of its first page.
    TZRKDockPanel* first = s.Pages.empty() ? nullptr : FirstPanel(s.Pages.front());
    for (int b = 0; b < 3; ++b)
      if (!s.Buttons[b].isEmpty())
        add(TZRKDockSitePart::Kind::TabButton, s.Buttons[b], TabButtonName(kStripButtons[b]), first,
            false,
            b == 0   ? s.CanBack
            : b == 1 ? s.CanOn
                     : true);
  }
  for (const PinPart& pin : FPins)
    add(TZRKDockSitePart::Kind::PinTab, pin.Rect, pin.Panel->Caption(), pin.Panel,
        pin.Panel == FSlidPanel);
  return parts;
}

void TZRKDockSite::PressPart(int index) {
  const std::vector<TZRKDockSitePart> parts = Parts();
  if (index < 0 || index >= static_cast<int>(parts.size())) return;
  const TZRKDockSitePart& part = parts[index];
  // The action is chosen by hit testing at the part's centre, so it goes through the same paths as
  // a mouse press there.
  const Hit hit = HitTest(part.Rect.center());
  // The global point below the part's bottom-left corner is where a tab list opens.
  const QPoint below = mapToGlobal(part.Rect.bottomLeft());
  switch (hit.Kind) {
    case HitKind::Button:
      PressButton(FCaptions[hit.Part].Panel, kButtonOrder[hit.Sub]);
      break;
    case HitKind::Caption:
    case HitKind::Tab:
      if (part.Panel) ActivatePanel(part.Panel);
      break;
    case HitKind::TabClose:
      if (part.Panel) part.Panel->ClosePanel();
      break;
    case HitKind::StripButton:
      PressStripButton(hit.Part, kStripButtons[hit.Sub], below);
      break;
    case HitKind::PinTab:
      // A pin tab whose panel is already slid out is left as it is.
      if (part.Panel && FSlidPanel != part.Panel) SlideOut(part.Panel, true);
      break;
    default:
      break;
  }
}
