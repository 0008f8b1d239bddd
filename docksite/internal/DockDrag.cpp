/*
 * Drives one drag of a dock panel from start to finish. The constructor records where the caption
 * was grabbed and what size a floating window would have, then calls OnStartDrag. Each Move finds
 * the site under the mouse, builds its hot spots, marks the one under the mouse and shows either a
 * dock preview or the floating rectangle. Drop or Cancel then removes the overlays and calls
 * OnEndDrag once. Drop asks the manager for the real target, then docks, floats, or just moves a
 * lone floating window.
 */
#include "docksite/internal/DockDrag.h"

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>

#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/FloatingForm.h"

namespace {

// The overlays let input pass through them, so they never take the mouse or focus from the drag
// itself.
constexpr Qt::WindowFlags kOverlayFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
    Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;

// The drag rectangle: a ring, so what lies under it stays visible on screens
// without translucent windows.
class DragFrame : public QWidget {
 public:
  DragFrame() : QWidget(nullptr, kOverlayFlags) { setAttribute(Qt::WA_ShowWithoutActivating); }
  // Masks the widget to a ring DragFrameWidth thick. For example, with w = 3 a 300x200 rect keeps
  // a 294x194 hole. A rect 2*w or less across gets no hole and is filled whole.
  void Place(const QRect& r, const TZRKDockPainter* painter, int dpi) {
    FPainter = painter;
    FDpi = dpi;
    setGeometry(r);
    const int w = painter->Metrics(dpi, font()).DragFrameWidth;
    QRegion ring(rect());
    if (r.width() > 2 * w && r.height() > 2 * w) ring -= QRegion(rect().adjusted(w, w, -w, -w));
    setMask(ring);
    show();
    raise();
    update();
  }

 protected:
  // Nothing is painted until Place has given a painter.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (FPainter) FPainter->PaintDragRect(p, rect(), FDpi);
  }

 private:
  const TZRKDockPainter* FPainter = nullptr;
  int FDpi = 96;
};

// Shows one hot spot. Whether it is drawn as hot is fixed when it is built, so Show builds new
// spot widgets for every move.
class SpotWidget : public QWidget {
 public:
  SpotWidget(const TZRKDockPainter* painter, int dpi, TZRKHotSpotKind kind, bool hot)
      : QWidget(nullptr, kOverlayFlags), FPainter(painter), FDpi(dpi), FKind(kind), FHot(hot) {
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    FPainter->PaintHotSpot(p, rect(), FKind, FHot, FDpi);
  }

 private:
  const TZRKDockPainter* FPainter;
  int FDpi;
  TZRKHotSpotKind FKind;
  bool FHot;
};

// Integer halving: centre (100,100) with size 31 gives (85,85,31,31).
QRect Centered(const QPoint& c, int size) {
  return QRect(c.x() - size / 2, c.y() - size / 2, size, size);
}

}  // namespace

// The grab offset is measured from the caption's top-left on screen, or (20,10) when there is no
// site or caption.
TZRKDockDrag::TZRKDockDrag(TZRKDockManager* manager, TZRKDockPanel* panel, const QPoint& globalPos)
    : FManager(manager), FPanel(panel) {
  TZRKDockSite* site = panel->Site();
  QRect caption = site ? site->CaptionRect(panel) : QRect();
  if (site && !caption.isEmpty())
    FGrabOffset = globalPos - site->mapToGlobal(caption.topLeft());
  else
    FGrabOffset = QPoint(20, 10);
  // An undock size of 0 or less falls back to the panel's current size, at least 200x150.
  FFloatSize =
      QSize(panel->UndockWidth() > 0 ? panel->UndockWidth() : std::max(panel->width(), 200),
            panel->UndockHeight() > 0 ? panel->UndockHeight() : std::max(panel->height(), 150));
  // A panel alone in a floating window keeps that window's size.
  if (site && site->IsFloating() && site->Panels().size() == 1)
    FFloatSize = site->FloatingForm()->size();
  // The floating window appears with its caption under the mouse.
  FGrabOffset.setX(std::clamp(FGrabOffset.x(), 0, std::max(0, FFloatSize.width() - 10)));
  FGrabOffset.setY(std::clamp(FGrabOffset.y(), 0, site ? site->Metrics().CaptionHeight : 20));
  if (panel->OnStartDrag) panel->OnStartDrag(panel);
}

TZRKDockDrag::~TZRKDockDrag() = default;

// Searches every site of every manager. A floating site beats a docked one. A site replaces the
// current best when the best is its ancestor. Otherwise the first site found wins.
TZRKDockSite* TZRKDockDrag::SiteAt(TZRKDockPanel* panel, const QPoint& globalPos) {
  TZRKDockSite* best = nullptr;
  for (TZRKDockManager* m : TZRKDockManager::AllManagers())
    for (TZRKDockSite* s : m->Sites()) {
      if (!s->isVisible()) continue;
      // A floating site holding nothing but the dragged panel moves with it.
      if (s->IsFloating() && s->Panels().size() == 1 && s->Panels()[0] == panel) continue;
      const QRect r(s->mapToGlobal(QPoint(0, 0)), s->size());
      if (!r.contains(globalPos) || !s->CanDock(panel)) continue;
      // Floating windows lie above docked sites; nested sites above their hosts.
      if (!best || (s->IsFloating() && !best->IsFloating()) || best->isAncestorOf(s)) best = s;
    }
  return best;
}

// With an empty root only a centre spot is offered. Otherwise there are four site-edge spots,
// inset by size/4 from the client edges; for size 32 the left spot is centred 8 + 16 = 24 px from
// the client's left. Then come five spots around the zone under the mouse, step size + size/8
// apart (36 for 32).
std::vector<TZRKDropSpot> TZRKDockDrag::Spots(TZRKDockSite* site, TZRKDockPanel* panel,
                                              const QPoint& globalPos) {
  std::vector<TZRKDropSpot> spots;
  if (!site) return spots;
  const int size = site->Metrics().HotSpotSize;
  const QRect client = site->ClientArea();
  const QPoint origin = site->mapToGlobal(QPoint(0, 0));
  auto add = [&](const QRect& local, TZRKHotSpotKind kind, TZRKDockZone* zone,
                 TZRKDockAlign align) {
    spots.push_back({local.translated(origin), kind, zone, align});
  };
  if (!site->Root()) {
    add(Centered(client.center(), size), TZRKHotSpotKind::hsCenter, nullptr,
        TZRKDockAlign::daClient);
    return spots;
  }
  const int m = size / 4;
  add(Centered(QPoint(client.left() + m + size / 2, client.center().y()), size),
      TZRKHotSpotKind::hsLeft, nullptr, TZRKDockAlign::daLeft);
  add(Centered(QPoint(client.center().x(), client.top() + m + size / 2), size),
      TZRKHotSpotKind::hsTop, nullptr, TZRKDockAlign::daTop);
  add(Centered(QPoint(client.right() - m - size / 2, client.center().y()), size),
      TZRKHotSpotKind::hsRight, nullptr, TZRKDockAlign::daRight);
  add(Centered(QPoint(client.center().x(), client.bottom() - m - size / 2), size),
      TZRKHotSpotKind::hsBottom, nullptr, TZRKDockAlign::daBottom);
  TZRKDockZone* zone = site->DropZoneAt(site->mapFromGlobal(globalPos));
  // The panel's own lone zone is no target.
  if (zone && zone->Kind() == TZRKZoneKind::zkPanel && zone->Panel() == panel &&
      !(zone->Parent() && zone->Parent()->Kind() == TZRKZoneKind::zkTabs))
    zone = nullptr;
  if (zone) {
    const QPoint c = site->ZoneRect(zone).center();
    const int step = size + size / 8;
    add(Centered(c, size), TZRKHotSpotKind::hsCenter, zone, TZRKDockAlign::daClient);
    add(Centered(c - QPoint(step, 0), size), TZRKHotSpotKind::hsLeft, zone, TZRKDockAlign::daLeft);
    add(Centered(c - QPoint(0, step), size), TZRKHotSpotKind::hsTop, zone, TZRKDockAlign::daTop);
    add(Centered(c + QPoint(step, 0), size), TZRKHotSpotKind::hsRight, zone,
        TZRKDockAlign::daRight);
    add(Centered(c + QPoint(0, step), size), TZRKHotSpotKind::hsBottom, zone,
        TZRKDockAlign::daBottom);
  }
  return spots;
}

QRect TZRKDockDrag::FloatRect(const QPoint& globalPos) const {
  return QRect(globalPos - FGrabOffset, FFloatSize);
}

// Spot widgets are rebuilt from scratch on each call, while the frame widget is made once and
// reused. Without a site the manager's painter and 96 dpi are used.
void TZRKDockDrag::Show(const std::vector<TZRKDropSpot>& spots, int hot, TZRKDockSite* site,
                        const QRect& frame) {
  const TZRKDockPainter& painter = site ? site->Painter() : FManager->Painter();
  const int dpi = site ? site->Dpi() : 96;
  FSpotWidgets.clear();
  for (size_t i = 0; i < spots.size(); ++i) {
    auto w = std::make_unique<SpotWidget>(&painter, dpi, spots[i].Kind, static_cast<int>(i) == hot);
    w->setGeometry(spots[i].Rect);
    w->show();
    w->raise();
    FSpotWidgets.push_back(std::move(w));
  }
  if (!FFrame) FFrame = std::make_unique<DragFrame>();
  static_cast<DragFrame*>(FFrame.get())->Place(frame, &painter, dpi);
}

// When spots overlap, the last one that contains the mouse is taken as hot. A hot spot implies a
// site, because Spots returns nothing for a null site.
void TZRKDockDrag::Move(const QPoint& globalPos) {
  if (!FPanel) return;
  TZRKDockSite* site = SiteAt(FPanel, globalPos);
  const std::vector<TZRKDropSpot> spots = Spots(site, FPanel, globalPos);
  int hot = -1;
  for (size_t i = 0; i < spots.size(); ++i)
    if (spots[i].Rect.contains(globalPos)) hot = static_cast<int>(i);
  QRect frame = FloatRect(globalPos);
  if (hot >= 0) {
    const QRect local = site->DockPreviewRect(spots[hot].Zone, spots[hot].Align);
    frame = QRect(site->mapToGlobal(local.topLeft()), local.size());
  }
  Show(spots, hot, site, frame);
}

// The overlays are removed before docking or floating. The target comes from the manager's
// DropTarget, not from the spots last shown.
bool TZRKDockDrag::Drop(const QPoint& globalPos) {
  FSpotWidgets.clear();
  FFrame.reset();
  if (!FPanel) return false;
  TZRKDockPanel* panel = FPanel;
  TZRKDockSite* site = nullptr;
  TZRKDockZone* zone = nullptr;
  TZRKDockAlign align = TZRKDockAlign::daClient;
  const bool docked = FManager->DropTarget(panel, globalPos, site, zone, align);
  if (docked) {
    site->DockPanel(panel, zone, align);
    site->ActivatePanel(panel);
  } else {
    TZRKDockSite* from = panel->Site();
    const QRect r = FloatRect(globalPos);
    // A panel that is already alone in a floating window has that window moved, rather than being
    // floated again.
    if (from && from->IsFloating() && from->Panels().size() == 1) {
      from->FloatingForm()->move(r.topLeft());
    } else if (from) {
      from->FloatPanel(panel, r);
    } else {
      FManager->FloatPanel(panel, r);
    }
  }
  if (panel->OnEndDrag) panel->OnEndDrag(panel, docked);
  return docked;
}

// Reports the drag to OnEndDrag as not docked.
void TZRKDockDrag::Cancel() {
  FSpotWidgets.clear();
  FFrame.reset();
  if (FPanel && FPanel->OnEndDrag) FPanel->OnEndDrag(FPanel, false);
}
