#include "docksite/DockSite.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <algorithm>

#include "docksite/DefaultDockPainter.h"
#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/core/LayoutRecord.h"
#include "docksite/core/ZoneSizing.h"

namespace {

QRect ToQ(const TZRKRect& r) {
  return QRect(r.Left, r.Top, r.Width, r.Height);
}
TZRKRect FromQ(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

bool IsHorz(TZRKDockAlign a) {
  return a == TZRKDockAlign::daLeft || a == TZRKDockAlign::daRight;
}
bool IsBefore(TZRKDockAlign a) {
  return a == TZRKDockAlign::daLeft || a == TZRKDockAlign::daTop;
}

TZRKDockPanel* FirstPanel(TZRKDockZone* zone) {
  TZRKDockPanel* found = nullptr;
  if (zone)
    zone->ForEach([&](TZRKDockZone* z) {
      found = z->Panel();
      return found == nullptr;
    });
  return found;
}

constexpr TZRKPanelBtnKind kButtonOrder[] = {TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin,
                                             TZRKPanelBtnKind::pbMaximize,
                                             TZRKPanelBtnKind::pbClose};

}  // namespace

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
  std::vector<std::pair<QRect, TZRKDockZone*>> Tabs;
};

struct TZRKDockSite::PinPart {
  QRect Rect;
  TZRKDockPanel* Panel = nullptr;
  TZRKSide Side = TZRKSide::sdLeft;
};

class TZRKDockSite::Sizing : public TZRKZoneSizing {
 public:
  explicit Sizing(const TZRKDockSite* site) : FSite(site) {}
  bool PanelShown(const TZRKDockPanel* panel) const override {
    return panel && panel->PanelVisible();
  }
  TZRKRect TabsContent(const TZRKDockZone* tabs, const TZRKRect& r) const override {
    const TZRKDockMetrics m = FSite->Metrics();
    QRect q = ToQ(r);
    if (FSite->IsDocumentGroup(tabs)) {
      q.setTop(q.top() + m.TabHeight);
      return FromQ(q);
    }
    const TZRKDockZone* active = DisplayedPage(tabs);
    if (active && active->Panel() && active->Panel()->ShowCaption())
      q.setTop(q.top() + m.CaptionHeight);
    int shown = 0;
    for (int i = 0; i < tabs->ChildCount(); ++i) shown += Shown(tabs->Child(i)) ? 1 : 0;
    if (shown > 1) q.setBottom(q.bottom() - m.TabHeight);
    return FromQ(q);
  }

 private:
  const TZRKDockSite* FSite;
};

// The frame an auto-hidden panel slides out in: a caption with buttons, the
// panel, and a splitter on the side facing the site that resizes it.
class TZRKDockSite::SlideHost : public QWidget {
 public:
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
  QRect Button(TZRKPanelBtnKind kind) const {
    const TZRKDockMetrics m = FSite->Metrics();
    const QRect c = CaptionRect();
    const TZRKPanelBtnKind order[] = {TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin,
                                      TZRKPanelBtnKind::pbClose};
    int x = c.right() - 3 - 3 * m.ButtonSize - 2 * m.ButtonSpacing;
    for (TZRKPanelBtnKind k : order) {
      if (k == kind)
        return QRect(x, c.top() + (c.height() - m.ButtonSize) / 2, m.ButtonSize, m.ButtonSize);
      x += m.ButtonSize + m.ButtonSpacing;
    }
    return {};
  }
  int ButtonAt(const QPoint& pos) const {
    for (TZRKPanelBtnKind k :
         {TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin, TZRKPanelBtnKind::pbClose})
      if (Button(k).contains(pos)) return static_cast<int>(k);
    return -1;
  }
  void Arrange() {
    if (!Panel) return;
    QRect c = Content();
    c.setTop(c.top() + FSite->Metrics().CaptionHeight);
    Panel->setGeometry(c.adjusted(1, 0, -1, -1));
  }

 protected:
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
    painter.PaintCaption(p, CaptionRect(),
                         Button(TZRKPanelBtnKind::pbMenu).united(Button(TZRKPanelBtnKind::pbClose)),
                         Panel->Caption(), active, dpi);
    for (TZRKPanelBtnKind k :
         {TZRKPanelBtnKind::pbMenu, TZRKPanelBtnKind::pbPin, TZRKPanelBtnKind::pbClose}) {
      TZRKButtonState s;
      s.Active = active;
      s.Pinned = true;
      s.Hot = FHotButton == static_cast<int>(k);
      s.Down = s.Hot && FDownButton == static_cast<int>(k);
      painter.PaintCaptionButton(p, Button(k), k, s, dpi);
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint pos = e->position().toPoint();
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
      if (Panel) Panel->SetHiddenSize(g.width(), g.height());
      return;
    }
    const int hot = ButtonAt(pos);
    const bool hotSplitter = Splitter().contains(pos);
    setCursor(hotSplitter
                  ? (Side == TZRKSide::sdLeft || Side == TZRKSide::sdRight ? Qt::SplitHCursor
                                                                           : Qt::SplitVCursor)
                  : Qt::ArrowCursor);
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
    FHotButton = ButtonAt(pos);
    FDownButton = FHotButton;
    if (Panel) Panel->setFocus(Qt::MouseFocusReason);
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    FResizing = false;
    const int down = FDownButton;
    FDownButton = -1;
    update();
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

// --- Construction ----------------------------------------------------------

TZRKDockSite::TZRKDockSite(QWidget* parent, TZRKDockManager* manager)
    : QWidget(parent), FSizing(std::make_unique<Sizing>(this)) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FSlideHost = new SlideHost(this);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
  if (manager) SetManager(manager);
}

TZRKDockSite::~TZRKDockSite() {
  if (FSlideAnim) FSlideAnim->stop();
  // Sites go away with their form (or, floating, when their program's window
  // does); panels still inside go with them as ordinary children, without
  // calling back into a site that is half gone.
  for (TZRKDockPanel* p : Panels()) p->FSite = nullptr;
  if (FSlidPanel) FSlidPanel->FSite = nullptr;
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
  Relayout();
}

// --- Tree queries ----------------------------------------------------------

TZRKDockZone* TZRKDockSite::SpaceZone() const {
  return FindSpaceZone(FRoot.get());
}

void TZRKDockSite::SetSpaceZone(TZRKDockZone* zone) {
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
  TZRKDockZone* hidden = nullptr;
  for (TZRKDockZone* z = zone; z; z = z->Parent())
    if (z->AutoHide()) hidden = z;
  if (hidden) return hidden;
  if (zone->Parent() && zone->Parent()->Kind() == TZRKZoneKind::zkTabs) return zone->Parent();
  return zone;
}

bool TZRKDockSite::IsDocumentGroup(const TZRKDockZone* zone) const {
  bool doc = false;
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
  return !OnCanDock || OnCanDock(this, panel);
}

// --- Structure ---------------------------------------------------------------

void TZRKDockSite::AdoptPanel(TZRKDockPanel* panel) {
  panel->FSite = this;
  if (panel->parentWidget() != this) panel->setParent(this);
  panel->hide();
}

void TZRKDockSite::ReleasePanel(TZRKDockPanel* panel) {
  panel->FSite = nullptr;
  panel->hide();
  QWidget* owner = panel->Owner();
  if (owner && owner != panel->parentWidget()) panel->setParent(owner);
  panel->hide();
}

void TZRKDockSite::RememberPlace(TZRKDockPanel* panel) {
  TZRKDockZone* zone = ZoneOf(panel);
  if (!zone || IsFloating()) return;
  TZRKDockPanel::DockBackHint hint;
  hint.Site = this;
  hint.Align = static_cast<int>(TZRKDockAlign::daRight);
  TZRKDockZone* parent = zone->Parent();
  if (parent && parent->Kind() == TZRKZoneKind::zkTabs) {
    for (int i = 0; i < parent->ChildCount() && !hint.Neighbour; ++i)
      if (parent->Child(i) != zone) hint.Neighbour = FirstPanel(parent->Child(i));
    hint.Align = static_cast<int>(TZRKDockAlign::daClient);
  } else if (parent && parent->IsSequence()) {
    const bool horz = parent->Kind() == TZRKZoneKind::zkHorz;
    const int i = parent->IndexOf(zone);
    if (i + 1 < parent->ChildCount()) {
      hint.Neighbour = FirstPanel(parent->Child(i + 1));
      hint.Align = static_cast<int>(horz ? TZRKDockAlign::daLeft : TZRKDockAlign::daTop);
    } else if (i > 0) {
      hint.Neighbour = FirstPanel(parent->Child(i - 1));
      hint.Align = static_cast<int>(horz ? TZRKDockAlign::daRight : TZRKDockAlign::daBottom);
    }
  }
  panel->FLastPlace = hint;
}

std::unique_ptr<TZRKDockZone> TZRKDockSite::DetachZone(TZRKDockZone* zone) {
  if (FMaximized) {
    for (TZRKDockZone* z = FMaximized; z; z = z->Parent())
      if (z == zone) {
        FMaximized = nullptr;
        break;
      }
  }
  if (zone == FRoot.get()) return std::move(FRoot);
  TZRKDockZone* parent = zone->Parent();
  return parent->TakeChild(parent->IndexOf(zone));
}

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
        if (parent->Kind() == TZRKZoneKind::zkTabs) parent->SetActiveTab(active);
      }
      z = parent;
      continue;
    }
    break;
  }
}

TZRKDockZone* TZRKDockSite::AttachZone(std::unique_ptr<TZRKDockZone> zone, TZRKDockZone* target,
                                       TZRKDockAlign align, int desired) {
  if (!FRoot) {
    FRoot = std::move(zone);
    return FRoot.get();
  }
  if (!target) target = FRoot.get();
  if (target->AutoHiddenOrInside() && align != TZRKDockAlign::daClient) target = FRoot.get();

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
      if (held->IsSpace()) {
        held->SetIsSpace(false);
        w->SetIsSpace(true);
      }
      w->AppendChild(std::move(held));
      tabs = w;
    } else {
      // A split: the panel joins it as one more part.
      TZRKDockZone* z = target->AppendChild(std::move(zone));
      z->SetShare(1.0 / target->ChildCount());
      return z;
    }
    TZRKDockZone* z = tabs->AppendChild(std::move(zone));
    tabs->SetActiveTab(tabs->IndexOf(z));
    return z;
  }

  const TZRKZoneKind dir = IsHorz(align) ? TZRKZoneKind::zkHorz : TZRKZoneKind::zkVert;
  TZRKDockZone* seq = nullptr;
  int index = 0;
  if (target->Kind() == dir) {
    seq = target;
    index = IsBefore(align) ? 0 : seq->ChildCount();
  } else if (target->Parent() && target->Parent()->Kind() == dir) {
    seq = target->Parent();
    index = seq->IndexOf(target) + (IsBefore(align) ? 0 : 1);
  } else {
    auto [w, held] = replaceWith(target, std::make_unique<TZRKDockZone>(dir));
    held->SetShare(1.0);
    w->AppendChild(std::move(held));
    seq = w;
    index = IsBefore(align) ? 0 : 1;
  }
  // The new part takes the room it asks for, within reason; the others give
  // it up in proportion.
  const QRect bounds = ToQ(seq->Bounds());
  int extent = dir == TZRKZoneKind::zkHorz ? bounds.width() : bounds.height();
  if (extent <= 0)
    extent = dir == TZRKZoneKind::zkHorz ? ClientArea().width() : ClientArea().height();
  double share = extent > 0 && desired > 0 ? static_cast<double>(desired) / extent : 0.0;
  const int others = seq->ChildCount();
  if (!(share > 0)) share = 1.0 / (others + 1);
  share = std::clamp(share, 0.1, 0.5);
  double total = 0;
  for (int i = 0; i < seq->ChildCount(); ++i)
    if (FSizing->Shown(seq->Child(i))) total += seq->Child(i)->Share();
  for (int i = 0; i < seq->ChildCount(); ++i) {
    TZRKDockZone* c = seq->Child(i);
    c->SetShare(total > 0 ? c->Share() / total * (1.0 - share) : (1.0 - share) / others);
  }
  TZRKDockZone* z = seq->InsertChild(index, std::move(zone));
  z->SetShare(share);
  z->SetSize(desired > 0 ? std::min(desired, std::max(extent / 2, 1)) : 0);
  return z;
}

void TZRKDockSite::TakePanel(TZRKDockPanel* panel, bool toOwner) {
  TZRKDockZone* zone = ZoneOf(panel);
  if (!zone) return;
  if (FSlidPanel == panel) SlideIn(false);
  if (FActivePanel == panel) FActivePanel = nullptr;
  RememberPlace(panel);
  TZRKDockZone* parent = zone->Parent();
  if (zone->IsSpace() && parent && parent->Kind() == TZRKZoneKind::zkTabs) parent->SetIsSpace(true);
  DetachZone(zone);
  Tidy(parent);
  if (toOwner)
    ReleasePanel(panel);
  else
    panel->FSite = nullptr;
  Changed();
  if (!FRoot && !FLoading) Emptied();
}

void TZRKDockSite::DockPanel(TZRKDockPanel* panel, TZRKDockZone* target, TZRKDockAlign align) {
  if (!panel) return;
  if (FManager && FManager->OnCanCustomInsert &&
      FManager->OnCanCustomInsert(this, panel, target, align)) {
    if (panel->FSite) panel->FSite->TakePanel(panel, false);
    panel->FSite = nullptr;
    if (FManager->OnCustomInsert) FManager->OnCustomInsert(this, panel, target, align);
    return;
  }
  TZRKDockZone* own = ZoneOf(panel);
  if (own && own == target) return;
  const QSize before = panel->size();
  int desired = IsHorz(align) ? before.width() : before.height();
  if (panel->UndockWidth() > 0 && !own)
    desired = IsHorz(align) ? panel->UndockWidth() : panel->UndockHeight();
  std::unique_ptr<TZRKDockZone> zone;
  TZRKDockZone* oldParent = nullptr;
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
  AttachZone(std::move(zone), target, align, desired);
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
  if (r.isEmpty()) {
    const QSize size(
        panel->UndockWidth() > 0 ? panel->UndockWidth() : std::max(panel->width(), 200),
        panel->UndockHeight() > 0 ? panel->UndockHeight() : std::max(panel->height(), 150));
    QPoint at = panel->isVisible() ? panel->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(40, 40));
    r = QRect(at + QPoint(24, 24), size);
  }
  FManager->FloatPanel(panel, r);
}

void TZRKDockSite::DockBack(TZRKDockPanel* panel) {
  const TZRKDockPanel::DockBackHint hint = panel->LastPlace();
  TZRKDockSite* site = hint.Site ? hint.Site.data() : panel->HomeSite();
  if (!site) return;
  TZRKDockZone* target = nullptr;
  if (hint.Neighbour && hint.Neighbour->Site() == site) target = site->ZoneOf(hint.Neighbour);
  const auto align = target ? static_cast<TZRKDockAlign>(hint.Align) : TZRKDockAlign::daRight;
  site->DockPanel(panel, target, align);
  site->ActivatePanel(panel);
}

void TZRKDockSite::SetAutoHide(TZRKDockPanel* panel, bool value) {
  TZRKDockZone* group = GroupOf(panel);
  if (!group || group->AutoHide() == value) return;
  if (value) {
    const QRect b = ZoneRect(group);
    group->ForEach([&](TZRKDockZone* z) {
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
  for (TZRKDockZone* z = zone; z->Parent(); z = z->Parent())
    if (z->Parent()->Kind() == TZRKZoneKind::zkTabs)
      z->Parent()->SetActiveTab(z->Parent()->IndexOf(z));
  FActivePanel = panel;
  Relayout();
  if (!panel->isAncestorOf(QApplication::focusWidget())) {
    QWidget* target = panel->Control() ? panel->Control() : panel;
    if (target->focusPolicy() != Qt::NoFocus) target->setFocus(Qt::OtherFocusReason);
  }
}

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
  if (!FRoot && !FLoading) Emptied();
}

void TZRKDockSite::PanelVisibilityChanged(TZRKDockPanel* panel) {
  if (!panel->PanelVisible()) {
    if (FSlidPanel == panel) SlideIn(false);
    if (FActivePanel == panel) FActivePanel = nullptr;
  }
  Changed();
}

TZRKDockPanel* TZRKDockSite::PanelForControl(QWidget* control) {
  for (const auto& w : FWrappers)
    if (auto* p = qobject_cast<TZRKDockPanel*>(w.data()); p && p->WrappedControl() == control)
      return p;
  auto* panel = new TZRKDockPanel(window());
  panel->SetCaption(control->windowTitle());
  panel->SetWrappedControl(control);
  FWrappers.push_back(panel);
  return panel;
}

void TZRKDockSite::Changed() {
  if (FLoading) return;
  Relayout();
  TreeChanged();
}

// --- Design layout -----------------------------------------------------------

void TZRKDockSite::SetDesignLayout(const std::string& xml) {
  FDesignLayout = xml;
  FDesignPending = true;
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
  return dpi > 0 ? dpi : 96;
}

TZRKDockMetrics TZRKDockSite::Metrics() const {
  return Painter().Metrics(Dpi(), font());
}

const TZRKDockPainter& TZRKDockSite::Painter() const {
  return FManager ? FManager->Painter() : TZRKDefaultDockPainter::Instance();
}

// --- Layout ------------------------------------------------------------------

QRect TZRKDockSite::ClientArea() const {
  return FClient.isValid() ? FClient : rect();
}

QRect TZRKDockSite::ZoneRect(const TZRKDockZone* zone) const {
  return zone ? ToQ(zone->Bounds()) : QRect();
}

TZRKSide TZRKDockSite::PinSide(const TZRKDockZone* group) const {
  for (const TZRKDockZone* z = group; z && z->Parent(); z = z->Parent()) {
    const TZRKDockZone* p = z->Parent();
    if (!p->IsSequence() || p->ChildCount() < 2) continue;
    const bool after = p->IndexOf(z) * 2 >= p->ChildCount();
    if (p->Kind() == TZRKZoneKind::zkHorz) return after ? TZRKSide::sdRight : TZRKSide::sdLeft;
    return after ? TZRKSide::sdBottom : TZRKSide::sdTop;
  }
  return TZRKSide::sdLeft;
}

void TZRKDockSite::Relayout() {
  LayoutParts();
  update();
}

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
      return !anyShown;
    });
    if (anyShown && !(z->Parent() && z->Parent()->AutoHiddenOrInside()))
      groups.emplace_back(PinSide(z), z);
    return true;
  });
  bool used[4] = {};
  for (auto& g : groups) used[static_cast<int>(g.first)] = true;
  QRect client = area;
  const int t = m.PinAreaThickness;
  if (used[int(TZRKSide::sdLeft)]) client.setLeft(client.left() + t);
  if (used[int(TZRKSide::sdRight)]) client.setRight(client.right() - t);
  if (used[int(TZRKSide::sdTop)]) client.setTop(client.top() + t);
  if (used[int(TZRKSide::sdBottom)]) client.setBottom(client.bottom() - t);
  FClient = client;
  int cursor[4] = {client.top(), client.left(), client.top(), client.left()};
  const int gap = m.ButtonSize;
  for (auto& [side, group] : groups) {
    const bool vertical = side == TZRKSide::sdLeft || side == TZRKSide::sdRight;
    int& at = cursor[static_cast<int>(side)];
    group->ForEach([&](TZRKDockZone* z) {
      TZRKDockPanel* panel = z->Panel();
      if (!panel || !panel->PanelVisible()) return true;
      const int len = Painter().TabWidth(dpi, font(), panel->Caption(), false);
      PinPart part;
      part.Panel = panel;
      part.Side = side;
      switch (side) {
        case TZRKSide::sdLeft:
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
      at += len + m.ButtonSpacing * 2;
      FPins.push_back(part);
      return true;
    });
    at += gap;
    (void)vertical;
  }
}

void TZRKDockSite::LayoutParts() {
  // A site that is not shown has no real size yet; laying it out would squeeze
  // the sizes it was given (a layout applied before the window appears).
  if (!isVisible()) return;
  FCaptions.clear();
  FStrips.clear();
  FPins.clear();
  FSizing->ClearSplitters();
  const TZRKDockMetrics m = Metrics();
  FSizing->SplitterWidth = m.SplitterWidth;
  FSizing->MinSize = m.CaptionHeight + 4;
  FClient = rect();
  AddPinParts(rect());
  if (FRoot) {
    FSizing->Layout(FRoot.get(), FromQ(FClient));
    if (FMaximized && FSizing->Shown(FMaximized)) {
      FSizing->ClearSplitters();
      FRoot->ForEach([](TZRKDockZone* z) {
        z->SetBounds({});
        return true;
      });
      FSizing->Layout(FMaximized, FromQ(FClient));
    }
    AddZoneParts(FMaximized && FSizing->Shown(FMaximized) ? FMaximized : FRoot.get());
  }
  for (TZRKDockPanel* p : Panels()) {
    if (p == FSlidPanel) continue;
    TZRKDockZone* z = ZoneOf(p);
    if (z->Bounds().IsEmpty()) p->hide();
  }
  if (FSlidPanel) {
    TZRKDockZone* group = GroupOf(FSlidPanel);
    FSlideHost->Side = PinSide(group);
    if (!FSlideAnim || FSlideAnim->state() != QAbstractAnimation::Running)
      FSlideHost->setGeometry(SlideRect(FSlidPanel, FSlideHost->Side));
    FSlideHost->Arrange();
    FSlideHost->raise();
  }
}

void TZRKDockSite::AddZoneParts(TZRKDockZone* zone) {
  if (zone->Bounds().IsEmpty()) return;
  const TZRKDockMetrics m = Metrics();
  const int dpi = Dpi();
  const QRect r = ToQ(zone->Bounds());
  auto addCaption = [&](TZRKDockPanel* panel, const QRect& cr) {
    CaptionPart c;
    c.Rect = cr;
    c.Panel = panel;
    const bool floating = IsFloating();
    bool has[4] = {true, !floating, !floating && FRoot && FRoot->Kind() != TZRKZoneKind::zkPanel,
                   true};
    int n = 0;
    for (bool h : has) n += h ? 1 : 0;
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
    StripPart s;
    s.Rect = sr;
    s.Zone = z;
    s.Document = document;
    int x = sr.left() + (document ? 0 : 2);
    auto addTab = [&](TZRKDockZone* page) {
      TZRKDockPanel* p = FirstPanel(page);
      if (!FSizing->Shown(page) || !p) return;
      const int w = std::min(Painter().TabWidth(dpi, font(), p->Caption(), document),
                             std::max(40, sr.right() - x));
      s.Tabs.emplace_back(QRect(x, sr.top(), w, sr.height()), page);
      x += w + (document ? 1 : 0);
    };
    if (z->Kind() == TZRKZoneKind::zkTabs)
      for (int i = 0; i < z->ChildCount(); ++i) addTab(z->Child(i));
    else
      addTab(z);
    FStrips.push_back(std::move(s));
  };
  auto placePanel = [&](TZRKDockPanel* p, QRect content) {
    if (!p) return;
    if (p == FSlidPanel) return;
    p->setGeometry(content.adjusted(1, 0, -1, -1));
    p->show();
  };

  switch (zone->Kind()) {
    case TZRKZoneKind::zkTabs: {
      const bool doc = IsDocumentGroup(zone);
      TZRKDockZone* active = FSizing->DisplayedPage(zone);
      if (doc) {
        addStrip(zone, QRect(r.left(), r.top(), r.width(), m.TabHeight), true);
      } else {
        if (active && active->Panel() && active->Panel()->ShowCaption())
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
      const bool inTabs = zone->Parent() && zone->Parent()->Kind() == TZRKZoneKind::zkTabs;
      if (!inTabs && p) {
        if (p->IsDocument()) {
          addStrip(zone, QRect(r.left(), r.top(), r.width(), m.TabHeight), true);
          content.setTop(r.top() + m.TabHeight);
        } else if (p->ShowCaption()) {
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
  FSlidPanel = panel;
  FSlideHost->Panel = panel;
  FSlideHost->Side = PinSide(GroupOf(panel));
  panel->setParent(FSlideHost);
  const QRect full = SlideRect(panel, FSlideHost->Side);
  FSlideHost->setGeometry(full);
  FSlideHost->Arrange();
  panel->show();
  FSlideHost->show();
  FSlideHost->raise();
  FActivePanel = panel;
  if (animate && isVisible()) {
    QRect from = full;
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

void TZRKDockSite::SlideIn(bool animate) {
  if (!FSlidPanel) return;
  if (FSlideAnim) FSlideAnim->stop();
  TZRKDockPanel* panel = FSlidPanel;
  auto finish = [this, panel] {
    if (FSlidPanel != panel) return;
    FSlidPanel = nullptr;
    FSlideHost->Panel = nullptr;
    FSlideHost->hide();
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
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

bool TZRKDockSite::PanelHasFocus(const TZRKDockPanel* panel) const {
  QWidget* f = QApplication::focusWidget();
  return f && (f == panel || panel->isAncestorOf(f));
}

void TZRKDockSite::FocusChanged(QWidget*, QWidget* now) {
  if (!now) return;
  TZRKDockPanel* active = nullptr;
  for (TZRKDockPanel* p : Panels())
    if (p == now || p->isAncestorOf(now)) active = p;
  if (FSlidPanel && active != FSlidPanel && now->window() == window()) SlideIn(true);
  if (active != FActivePanel && (active || isAncestorOf(now))) {
    FActivePanel = active;
    update();
    if (FSlideHost->isVisible()) FSlideHost->update();
  }
}

// --- Painting ----------------------------------------------------------------

void TZRKDockSite::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  const TZRKDockPainter& painter = Painter();
  const int dpi = Dpi();
  painter.PaintSiteBackground(p, rect(), dpi);
  const QRect full = rect();
  const QRect client = ClientArea();
  if (client.left() > full.left())
    painter.PaintPinArea(
        p, QRect(full.left(), client.top(), client.left() - full.left(), client.height()),
        TZRKSide::sdLeft, dpi);
  if (client.right() < full.right())
    painter.PaintPinArea(
        p, QRect(client.right() + 1, client.top(), full.right() - client.right(), client.height()),
        TZRKSide::sdRight, dpi);
  if (client.top() > full.top())
    painter.PaintPinArea(p, QRect(full.left(), full.top(), full.width(), client.top() - full.top()),
                         TZRKSide::sdTop, dpi);
  if (client.bottom() < full.bottom())
    painter.PaintPinArea(
        p, QRect(full.left(), client.bottom() + 1, full.width(), full.bottom() - client.bottom()),
        TZRKSide::sdBottom, dpi);
  for (size_t i = 0; i < FPins.size(); ++i) {
    const PinPart& pin = FPins[i];
    const bool hot = (FHot.Kind == HitKind::PinTab && FHot.Part == static_cast<int>(i)) ||
                     pin.Panel == FSlidPanel;
    painter.PaintPinTab(p, pin.Rect, pin.Panel->Caption(), pin.Side, hot, dpi);
  }
  const auto& splitters = FSizing->Splitters();
  for (size_t i = 0; i < splitters.size(); ++i) {
    const bool hot =
        (FHot.Kind == HitKind::Splitter || FPressed.Kind == HitKind::Splitter) &&
        (FPressed.Kind == HitKind::Splitter ? FPressed.Part : FHot.Part) == static_cast<int>(i);
    painter.PaintSplitter(p, ToQ(splitters[i].Rect),
                          splitters[i].Zone->Kind() == TZRKZoneKind::zkHorz, hot, dpi);
  }
  // Frames around every shown panel's column.
  for (TZRKDockPanel* panel : Panels()) {
    TZRKDockZone* z = ZoneOf(panel);
    if (z->Bounds().IsEmpty() || panel == FSlidPanel) continue;
    QRect frame = panel->geometry().adjusted(-1, 0, 1, 1);
    painter.PaintPanelFrame(p, frame, PanelHasFocus(panel), dpi);
  }
  for (size_t i = 0; i < FCaptions.size(); ++i) {
    const CaptionPart& c = FCaptions[i];
    const bool active = PanelHasFocus(c.Panel) || c.Panel == FActivePanel;
    QRect group;
    for (int b = 0; b < 4; ++b)
      if (c.Has[b]) group = group.united(c.Buttons[b]);
    painter.PaintCaption(p, c.Rect, group, c.Panel->Caption(), active, dpi);
    for (int b = 0; b < 4; ++b) {
      if (!c.Has[b]) continue;
      TZRKButtonState s;
      s.Active = active;
      s.Pinned = IsAutoHidden(c.Panel);
      s.Maximized = FMaximized && FMaximized == GroupOf(c.Panel);
      s.Hot = FHot.Kind == HitKind::Button && FHot.Part == static_cast<int>(i) && FHot.Sub == b;
      s.Down = s.Hot && FPressed.Kind == HitKind::Button && FPressed.Part == static_cast<int>(i) &&
               FPressed.Sub == b;
      painter.PaintCaptionButton(p, c.Buttons[b], kButtonOrder[b], s, dpi);
    }
  }
  for (size_t i = 0; i < FStrips.size(); ++i) {
    const StripPart& s = FStrips[i];
    TZRKDockZone* active =
        s.Zone->Kind() == TZRKZoneKind::zkTabs ? FSizing->DisplayedPage(s.Zone) : s.Zone;
    bool groupActive = false;
    s.Zone->ForEach([&](TZRKDockZone* z) {
      if (z->Panel() && (PanelHasFocus(z->Panel()) || z->Panel() == FActivePanel))
        groupActive = true;
      return !groupActive;
    });
    painter.PaintTabStrip(p, s.Rect, s.Document, groupActive, dpi);
    for (size_t t = 0; t < s.Tabs.size(); ++t) {
      TZRKTabState st;
      st.Document = s.Document;
      st.Selected = s.Tabs[t].second == active;
      st.Active = groupActive;
      st.Hot = FHot.Kind == HitKind::Tab && FHot.Part == static_cast<int>(i) &&
               FHot.Sub == static_cast<int>(t);
      painter.PaintTab(p, s.Tabs[t].first, FirstPanel(s.Tabs[t].second)->Caption(), st, dpi);
    }
  }
}

// --- Hit testing and the mouse -------------------------------------------------

TZRKDockSite::Hit TZRKDockSite::HitTest(const QPoint& pos) const {
  Hit h;
  for (size_t i = 0; i < FPins.size(); ++i)
    if (FPins[i].Rect.contains(pos)) return {HitKind::PinTab, static_cast<int>(i), -1};
  const auto& splitters = FSizing->Splitters();
  for (size_t i = 0; i < splitters.size(); ++i)
    if (ToQ(splitters[i].Rect).contains(pos)) return {HitKind::Splitter, static_cast<int>(i), -1};
  for (size_t i = 0; i < FCaptions.size(); ++i) {
    const CaptionPart& c = FCaptions[i];
    if (!c.Rect.contains(pos)) continue;
    for (int b = 0; b < 4; ++b)
      if (c.Has[b] && c.Buttons[b].contains(pos)) return {HitKind::Button, static_cast<int>(i), b};
    return {HitKind::Caption, static_cast<int>(i), -1};
  }
  for (size_t i = 0; i < FStrips.size(); ++i)
    for (size_t t = 0; t < FStrips[i].Tabs.size(); ++t)
      if (FStrips[i].Tabs[t].first.contains(pos))
        return {HitKind::Tab, static_cast<int>(i), static_cast<int>(t)};
  return h;
}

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
  QPointer<TZRKDockPanel> guard(panel);
  QMenu menu(this);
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
  if (FSlidPanel && hit.Kind != HitKind::PinTab) SlideIn(true);
  TZRKDockPanel* panel = nullptr;
  if (hit.Kind == HitKind::Caption || hit.Kind == HitKind::Button)
    panel = FCaptions[hit.Part].Panel;
  if (hit.Kind == HitKind::Tab) panel = FirstPanel(FStrips[hit.Part].Tabs[hit.Sub].second);
  if (e->button() == Qt::RightButton) {
    if (panel) {
      ActivatePanel(panel);
      ShowPanelMenu(panel, e->globalPosition().toPoint());
    }
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  FPressed = hit;
  FPressPos = pos;
  FSplitterGrab = 0;
  switch (hit.Kind) {
    case HitKind::PinTab: {
      TZRKDockPanel* p = FPins[hit.Part].Panel;
      if (FSlidPanel == p)
        SlideIn(true);
      else
        SlideOut(p, true);
      FPressed = {};
      break;
    }
    case HitKind::Caption:
    case HitKind::Tab:
      ActivatePanel(panel);
      FDragCandidate = panel;
      break;
    default:
      break;
  }
  update();
}

void TZRKDockSite::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QPoint global = e->globalPosition().toPoint();
  if (FManager && FManager->IsDragging()) {
    FManager->DragMove(global);
    return;
  }
  if (FPressed.Kind == HitKind::Splitter) {
    const auto& splitters = FSizing->Splitters();
    if (FPressed.Part < static_cast<int>(splitters.size())) {
      const TZRKSplitterPart sp = splitters[FPressed.Part];
      const bool horz = sp.Zone->Kind() == TZRKZoneKind::zkHorz;
      const int want = (horz ? pos.x() - FPressPos.x() : pos.y() - FPressPos.y()) - FSplitterGrab;
      FSplitterGrab += FSizing->MoveSplitter(sp.Zone, sp.Index, want);
      Relayout();
    }
    return;
  }
  if (FDragCandidate && (e->buttons() & Qt::LeftButton) &&
      (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
    TZRKDockPanel* panel = FDragCandidate;
    FDragCandidate = nullptr;
    FPressed = {};
    if (FManager) FManager->BeginDrag(panel, global);
    return;
  }
  const Hit hot = HitTest(pos);
  if (hot.Kind != FHot.Kind || hot.Part != FHot.Part || hot.Sub != FHot.Sub) {
    FHot = hot;
    update();
  }
  if (hot.Kind == HitKind::Splitter)
    setCursor(FSizing->Splitters()[hot.Part].Zone->Kind() == TZRKZoneKind::zkHorz
                  ? Qt::SplitHCursor
                  : Qt::SplitVCursor);
  else
    unsetCursor();
}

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
  if (pressed.Kind == HitKind::Button) {
    const Hit now = HitTest(e->position().toPoint());
    if (now.Kind == HitKind::Button && now.Part == pressed.Part && now.Sub == pressed.Sub)
      PressButton(FCaptions[pressed.Part].Panel, kButtonOrder[pressed.Sub]);
  }
  update();
}

void TZRKDockSite::mouseDoubleClickEvent(QMouseEvent* e) {
  const Hit hit = HitTest(e->position().toPoint());
  TZRKDockPanel* panel = nullptr;
  if (hit.Kind == HitKind::Caption) panel = FCaptions[hit.Part].Panel;
  if (hit.Kind == HitKind::Tab) panel = FirstPanel(FStrips[hit.Part].Tabs[hit.Sub].second);
  if (!panel) return;
  FDragCandidate = nullptr;
  FPressed = {};
  if (IsFloating())
    DockBack(panel);
  else
    FloatPanel(panel);
}

void TZRKDockSite::leaveEvent(QEvent*) {
  if (FHot.Kind != HitKind::None) {
    FHot = {};
    update();
  }
}

void TZRKDockSite::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && FManager && FManager->IsDragging()) {
    FManager->CancelDrag();
    return;
  }
  QWidget::keyPressEvent(e);
}

bool TZRKDockSite::event(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::ScreenChangeInternal) Relayout();
  return QWidget::event(e);
}

void TZRKDockSite::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
}

void TZRKDockSite::resizeEvent(QResizeEvent*) {
  LayoutParts();
}

// --- Geometry for the drag and the tests ----------------------------------------

TZRKDockZone* TZRKDockSite::DropZoneAt(const QPoint& pos) const {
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

QRect TZRKDockSite::DockPreviewRect(const TZRKDockZone* target, TZRKDockAlign align) const {
  QRect r = target ? ZoneRect(target) : ClientArea();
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
  std::string fault = CheckZoneTree(FRoot.get(), FMaximized ? nullptr : FSizing.get());
  if (!fault.empty()) return fault;
  for (TZRKDockPanel* p : Panels()) {
    if (p->Site() != this) return "a panel in the tree names another site";
  }
  for (const auto& p : FHomePanels)
    if (p && p->Site() == this && !ZoneOf(p))
      return "a panel names this site but is not in its tree";
  if (FSlidPanel && !IsAutoHidden(FSlidPanel)) return "the slid-out panel is not auto-hidden";
  return {};
}
