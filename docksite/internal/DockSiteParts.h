// Pieces of a dock site that only its own sources see: the painted parts it
// hit-tests, its sizing rules, and the frame an auto-hidden panel slides out in.
#pragma once

#include "docksite/DockSite.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QVariantAnimation>
#include <algorithm>

#include "docksite/DefaultDockPainter.h"
#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/core/LayoutRecord.h"
#include "docksite/core/ZoneSizing.h"
#include "docksite/internal/DockSiteAccessible.h"

namespace docksite_internal {

// Maps left, top, width and height straight across, so a width of 10 at Left 5 gives right() 14
// under QRect's inclusive convention.
inline QRect ToQ(const TZRKDockRect& r) {
  return QRect(r.Left, r.Top, r.Width, r.Height);
}
inline TZRKDockRect FromQ(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// Only left and right count as horizontal; top, bottom, client and any other align do not.
inline bool IsHorz(TZRKDockAlign a) {
  return a == TZRKDockAlign::daLeft || a == TZRKDockAlign::daRight;
}
inline bool IsBefore(TZRKDockAlign a) {
  return a == TZRKDockAlign::daLeft || a == TZRKDockAlign::daTop;
}

// The callback returns false once a zone with a panel is met, asking ForEach to stop. Returns null
// for a null zone or a tree without panels.
inline TZRKDockPanel* FirstPanel(TZRKDockZone* zone) {
  TZRKDockPanel* found = nullptr;
  if (zone)
    zone->ForEach([&](TZRKDockZone* z) {
      found = z->Panel();
      return found == nullptr;
    });
  return found;
}

// Four kinds, the same count as CaptionPart's Buttons and Has entries.
inline constexpr TZRKPanelBtnKind kButtonOrder[] = {
    TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin, TZRKPanelBtnKind::pbMaximize,
    TZRKPanelBtnKind::pbClose};

// The buttons at the end of a tab strip, in their order there.
inline constexpr TZRKTabBtnKind kStripButtons[] = {TZRKTabBtnKind::tbLeft, TZRKTabBtnKind::tbRight,
                                                   TZRKTabBtnKind::tbMenu};

// Adding 48, half of 96, rounds to the nearest pixel: 16 at 144 dpi gives 24, and 5 at 120 dpi
// gives (600+48)/96 = 6.
inline int ScalePixels(int v, int dpi) {
  return (v * dpi + 48) / 96;
}

// What the user is told about a caption button.
inline QString CaptionButtonName(TZRKPanelBtnKind kind, bool pinned, bool maximized) {
  switch (kind) {
    case TZRKPanelBtnKind::pbMenu:
      return QApplication::translate("TZRKDockSite", "Menu");
    case TZRKPanelBtnKind::pbPin:
      return pinned ? QApplication::translate("TZRKDockSite", "Dock")
                    : QApplication::translate("TZRKDockSite", "Auto Hide");
    case TZRKPanelBtnKind::pbMaximize:
      return maximized ? QApplication::translate("TZRKDockSite", "Restore")
                       : QApplication::translate("TZRKDockSite", "Maximize");
    case TZRKPanelBtnKind::pbClose:
      return QApplication::translate("TZRKDockSite", "Close");
  }
  // Reached only for a value outside the enum's cases, which gets an empty name.
  return {};
}

inline QString TabButtonName(TZRKTabBtnKind kind) {
  switch (kind) {
    case TZRKTabBtnKind::tbClose:
      return QApplication::translate("TZRKDockSite", "Close");
    case TZRKTabBtnKind::tbLeft:
      return QApplication::translate("TZRKDockSite", "Previous Tab");
    case TZRKTabBtnKind::tbRight:
      return QApplication::translate("TZRKDockSite", "Next Tab");
    case TZRKTabBtnKind::tbMenu:
      return QApplication::translate("TZRKDockSite", "All Tabs");
  }
  return {};
}

}  // namespace docksite_internal

using namespace docksite_internal;

struct TZRKDockSite::CaptionPart {
  QRect Rect;
  TZRKDockPanel* Panel = nullptr;
  QRect Buttons[4];
  bool Has[4] = {};
};

struct TZRKDockSite::StripPart {
  QRect Rect;
  TZRKDockZone* Zone = nullptr;  // the tab group, or a lone document panel zone
  bool Document = false;
  struct Tab {
    QRect Rect;
    TZRKDockZone* Page = nullptr;
    QRect Close;  // empty when the tab has no close box
  };
  std::vector<Tab> Tabs;             // the tabs shown, in order
  std::vector<TZRKDockZone*> Pages;  // every page with a tab, shown or not
  QRect Buttons[3];                  // kStripButtons; empty when not shown
  bool CanBack = false, CanOn = false;
};

struct TZRKDockSite::PinPart {
  QRect Rect;
  TZRKDockPanel* Panel = nullptr;
  TZRKSide Side = TZRKSide::sdLeft;
};

// Feeds TZRKZoneSizing the site's own measures: which panels count as shown, how much chrome a tab
// group takes, and panel minimums.
class TZRKDockSite::Sizing : public TZRKZoneSizing {
 public:
  explicit Sizing(const TZRKDockSite* site) : FSite(site) {}
  bool PanelShown(const TZRKDockPanel* panel) const override {
    return panel && panel->PanelVisible();
  }
  // A document group loses a tab strip at the top. Any other group loses the displayed panel's
  // caption at the top and a tab strip at the bottom, but the strip only when more than one page
  // is shown. Height 300 with caption 20, tab 24 and three shown pages leaves 256.
  TZRKDockRect TabsContent(const TZRKDockZone* tabs, const TZRKDockRect& r) const override {
    const TZRKDockMetrics m = FSite->Metrics();
    QRect q = ToQ(r);
    if (FSite->IsDocumentGroup(tabs)) {
      q.setTop(q.top() + m.TabHeight);
      return FromQ(q);
    }
    const TZRKDockZone* active = DisplayedPage(tabs);
    if (active && active->Panel() && FSite->CaptionShown(active->Panel()))
      q.setTop(q.top() + m.CaptionHeight);
    int shown = 0;
    for (int i = 0; i < tabs->ChildCount(); ++i) shown += Shown(tabs->Child(i)) ? 1 : 0;
    if (shown > 1) q.setBottom(q.bottom() - m.TabHeight);
    return FromQ(q);
  }
  // A panel's content at its minimum, inside the frame the site draws, and
  // the caption or document strip of a panel that is no page.
  TZRKSize PanelMinimum(const TZRKDockZone* zone) const override {
    const TZRKDockMetrics m = FSite->Metrics();
    const TZRKDockPanel* p = zone->Panel();
    // The larger of the hint and the minimum size, clamped to at least zero and at most kMaxPixels
    // on each side.
    QSize content = p->minimumSizeHint().expandedTo(p->minimumSize()).expandedTo(QSize(0, 0));
    content = content.boundedTo(QSize(kMaxPixels, kMaxPixels));
    // Adds 2 pixels of width and 1 of height for the frame, and keeps room for at least two
    // buttons across and one button high.
    int w = std::max(content.width() + 2, m.ButtonSize * 2);
    int h = std::max(content.height() + 1, m.ButtonSize);
    // A page of a tab group gets its caption or strip space from TabsMinimum instead, so it is
    // added here only for zones that are no page.
    const bool page = zone->Parent() && zone->Parent()->Kind() == TZRKZoneKind::zkTabs;
    if (!page && p->IsDocument()) {
      h += m.TabHeight;
      w = std::max(w, FSite->StripMinimumWidth());
    } else if (!page && FSite->CaptionShown(p)) {
      h += m.CaptionHeight;
      w = std::max(w, FSite->CaptionMinimumWidth());
    }
    return {w, h};
  }
  TZRKSize TabsMinimum(const TZRKDockZone* tabs, const TZRKSize& pages) const override {
    // Measures the chrome by running TabsContent on a rect too big to clip and taking the height
    // lost, so minimum and layout cannot disagree. Caption 20 and tab 24 give pages.Height + 44.
    const TZRKDockRect big{0, 0, 1 << 20, 1 << 20};
    const TZRKDockRect content = TabsContent(tabs, big);
    return {std::max(pages.Width, FSite->StripMinimumWidth()),
            pages.Height + (big.Height - content.Height)};
  }

 private:
  const TZRKDockSite* FSite;
};

// The frame an auto-hidden panel slides out in: a caption with buttons, the
// panel, and a splitter on the side facing the site that resizes it.
class TZRKDockSite::SlideHost : public QWidget, public TZRKPartsSource {
 public:
  // Starts hidden. Mouse tracking lets the hot button and the splitter light up without a press.
  explicit SlideHost(TZRKDockSite* site) : QWidget(site), FSite(site) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    hide();
  }
  TZRKSide Side = TZRKSide::sdLeft;
  TZRKDockPanel* Panel = nullptr;

  QRect CaptionRect() const {
    const TZRKDockMetrics m = FSite->Metrics();
    QRect c = Content();
    return QRect(c.left(), c.top(), c.width(), m.CaptionHeight);
  }
  // Cuts the splitter off the side facing the site. A left host 300 wide with a 5-pixel splitter
  // has content x 0..294 and splitter x 295..299, matching Splitter.
  QRect Content() const {
    const int s = FSite->Metrics().SlideSplitterWidth;
    QRect r = rect();
    switch (Side) {
      case TZRKSide::sdLeft:
        r.setRight(r.right() - s);
        break;
      case TZRKSide::sdRight:
        r.setLeft(r.left() + s);
        break;
      case TZRKSide::sdTop:
        r.setBottom(r.bottom() - s);
        break;
      case TZRKSide::sdBottom:
        r.setTop(r.top() + s);
        break;
    }
    return r;
  }
  QRect Splitter() const {
    const int s = FSite->Metrics().SlideSplitterWidth;
    switch (Side) {
      case TZRKSide::sdLeft:
        return QRect(width() - s, 0, s, height());
      case TZRKSide::sdRight:
        return QRect(0, 0, s, height());
      case TZRKSide::sdTop:
        return QRect(0, height() - s, width(), s);
      case TZRKSide::sdBottom:
        return QRect(0, 0, width(), s);
    }
    return {};
  }
  static constexpr TZRKPanelBtnKind kOwnButtons[] = {
      TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin, TZRKPanelBtnKind::pbClose};
  // Packs the three buttons against the caption's right end and centers them vertically. With
  // right() 299, size 16 and spacing 2, x starts at 299-3-48-4 = 244, giving 244, 262 and 280.
  // Kinds not in kOwnButtons get an empty rect.
  QRect Button(TZRKPanelBtnKind kind) const {
    const TZRKDockMetrics m = FSite->Metrics();
    const QRect c = CaptionRect();
    int x = c.right() - 3 - 3 * m.ButtonSize - 2 * m.ButtonSpacing;
    for (TZRKPanelBtnKind k : kOwnButtons) {
      if (k == kind)
        return QRect(x, c.top() + (c.height() - m.ButtonSize) / 2, m.ButtonSize, m.ButtonSize);
      x += m.ButtonSize + m.ButtonSpacing;
    }
    return {};
  }
  // Returns the enum value cast to int, not the position in kOwnButtons, or -1 over no button.
  // FHotButton and FDownButton hold values of the same kind.
  int ButtonAt(const QPoint& pos) const {
    for (TZRKPanelBtnKind k : kOwnButtons)
      if (Button(k).contains(pos)) return static_cast<int>(k);
    return -1;
  }
  // Places the panel below the caption, inset one pixel at left, right and bottom.
  void Arrange() {
    if (!Panel) return;
    QRect c = Content();
    c.setTop(c.top() + FSite->Metrics().CaptionHeight);
    Panel->setGeometry(c.adjusted(1, 0, -1, -1));
  }

  // The caption is part 0 and the buttons are parts 1 to 3 in kOwnButtons order, which
  // PressPaintedPart relies on. A hidden host has no parts, so its accessible children turn
  // invalid.
  std::vector<TZRKDockSitePart> PaintedParts() const override {
    std::vector<TZRKDockSitePart> parts;
    if (!Panel || !isVisible()) return parts;
    TZRKDockSitePart caption;
    caption.PartKind = TZRKDockSitePart::Kind::Caption;
    caption.Rect = CaptionRect();
    caption.Name = caption.ToolTip = Panel->Caption();
    caption.Panel = Panel;
    parts.push_back(caption);
    for (TZRKPanelBtnKind k : kOwnButtons) {
      TZRKDockSitePart b;
      b.PartKind = TZRKDockSitePart::Kind::CaptionButton;
      b.Rect = Button(k);
      // Named with pinned true and maximized false, the same state paintEvent draws them in.
      b.Name = b.ToolTip = CaptionButtonName(k, true, false);
      b.Panel = Panel;
      parts.push_back(b);
    }
    return parts;
  }
  void PressPaintedPart(int index) override {
    // Index 0 is the caption, which has no press. Indices past the three buttons are ignored.
    if (!Panel || index < 1 || index > 3) return;
    const TZRKPanelBtnKind kind = kOwnButtons[index - 1];
    if (kind == TZRKPanelBtnKind::pbMenu)
      FSite->ShowPanelMenu(Panel, mapToGlobal(Button(kind).bottomLeft()));
    else
      FSite->PressButton(Panel, kind);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      // Shows the tip of the part under the mouse, bound to that part's rect. Away from every
      // part, any tip is hidden and the event is still consumed.
      for (const TZRKDockSitePart& part : PaintedParts())
        if (part.Rect.contains(help->pos())) {
          QToolTip::showText(help->globalPos(), part.ToolTip, this, part.Rect);
          return true;
        }
      QToolTip::hideText();
      e->ignore();
      return true;
    }
    return QWidget::event(e);
  }
  void resizeEvent(QResizeEvent*) override { Arrange(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(FSite->font());
    const TZRKDockPainter& painter = FSite->Painter();
    const int dpi = FSite->Dpi();
    const bool active = Panel && FSite->PanelHasFocus(Panel);
    painter.PaintSiteBackground(p, rect(), dpi);
    painter.PaintSplitter(p, Splitter(), Side == TZRKSide::sdLeft || Side == TZRKSide::sdRight,
                          FHotSplitter, dpi);
    painter.PaintPanelFrame(p, Content(), active, dpi);
    if (!Panel) return;
    // Passes the span from the menu to the close button so the painter knows where the buttons sit
    // over the caption.
    painter.PaintCaption(p, CaptionRect(),
                         Button(TZRKPanelBtnKind::pbMenu).united(Button(TZRKPanelBtnKind::pbClose)),
                         Panel->Caption(), active, dpi);
    for (TZRKPanelBtnKind k : kOwnButtons) {
      TZRKButtonState s;
      s.Active = active;
      s.Pinned = true;
      s.Hot = FHotButton == static_cast<int>(k);
      // Down shows only while the pressed button is still hot, so moving off it draws it raised.
      s.Down = s.Hot && FDownButton == static_cast<int>(k);
      painter.PaintCaptionButton(p, Button(k), k, s, dpi);
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint pos = e->position().toPoint();
    // Only the edge facing the site moves, kept 40 pixels from the far edge and 20 from the client
    // area's opposite edge. For left and top hosts the splitter moves with that edge, so FGrab
    // shifts by the size change, using width() before setGeometry. A left host 300 wide dragged 30
    // to the right becomes 330 wide with FGrab.x up by 30.
    if (FResizing) {
      const QPoint d = pos - FGrab;
      QRect g = geometry();
      const QRect client = FSite->ClientArea();
      switch (Side) {
        case TZRKSide::sdLeft:
          g.setRight(std::clamp(g.right() + d.x(), g.left() + 40, client.right() - 20));
          FGrab.rx() += g.width() - width();
          break;
        case TZRKSide::sdRight:
          g.setLeft(std::clamp(g.left() + d.x(), client.left() + 20, g.right() - 40));
          break;
        case TZRKSide::sdTop:
          g.setBottom(std::clamp(g.bottom() + d.y(), g.top() + 40, client.bottom() - 20));
          FGrab.ry() += g.height() - height();
          break;
        case TZRKSide::sdBottom:
          g.setTop(std::clamp(g.top() + d.y(), client.top() + 20, g.bottom() - 40));
          break;
      }
      setGeometry(g);
      // Each new size is also given to the panel through SetHiddenSize.
      if (Panel) Panel->SetHiddenSize(g.width(), g.height());
      return;
    }
    const int hot = ButtonAt(pos);
    const bool hotSplitter = Splitter().contains(pos);
    setCursor(hotSplitter
                  ? (Side == TZRKSide::sdLeft || Side == TZRKSide::sdRight ? Qt::SplitHCursor
                                                                           : Qt::SplitVCursor)
                  : Qt::ArrowCursor);
    // Repaints only when the hot button or the splitter highlight changes.
    if (hot != FHotButton || hotSplitter != FHotSplitter) {
      FHotButton = hot;
      FHotSplitter = hotSplitter;
      update();
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    if (Splitter().contains(pos)) {
      FResizing = true;
      FGrab = pos;
      return;
    }
    // A press outside the splitter records the button under it (or -1) and gives the panel focus
    // even when no button is hit.
    FHotButton = ButtonAt(pos);
    FDownButton = FHotButton;
    if (Panel) Panel->setFocus(Qt::MouseFocusReason);
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Any release ends a resize and clears the down button.
    FResizing = false;
    const int down = FDownButton;
    FDownButton = -1;
    update();
    // The button fires only if the release lands on the same button that was pressed.
    if (down >= 0 && down == ButtonAt(e->position().toPoint()) && Panel) {
      const auto kind = static_cast<TZRKPanelBtnKind>(down);
      if (kind == TZRKPanelBtnKind::pbMenu)
        FSite->ShowPanelMenu(Panel, mapToGlobal(Button(kind).bottomLeft()));
      else
        FSite->PressButton(Panel, kind);
    }
  }
  void leaveEvent(QEvent*) override {
    FHotButton = -1;
    FHotSplitter = false;
    update();
  }

 private:
  TZRKDockSite* FSite;
  int FHotButton = -1;
  int FDownButton = -1;
  bool FHotSplitter = false;
  bool FResizing = false;
  QPoint FGrab;
};
