// Docking by drag and drop: while a panel is dragged, the site under the mouse
// shows drop hot spots (one at the middle of each side of the site, and a
// cross over the zone under the mouse), and a drag rectangle shows where the
// panel would go: the docked part, or a floating window at the mouse.
#pragma once

#include <QPointer>
#include <QRect>
#include <memory>
#include <vector>

#include "docksite/DockPainter.h"
#include "docksite/DockSite.h"

class TZRKDockManager;
class TZRKDockPanel;
class QWidget;

struct TZRKDropSpot {
  QRect Rect;  // screen coordinates
  TZRKHotSpotKind Kind = TZRKHotSpotKind::hsCenter;
  TZRKDockZone* Zone = nullptr;  // null: the site's root
  TZRKDockAlign Align = TZRKDockAlign::daClient;
};

class TZRKDockDrag {
 public:
  TZRKDockDrag(TZRKDockManager* manager, TZRKDockPanel* panel, const QPoint& globalPos);
  ~TZRKDockDrag();

  TZRKDockPanel* Panel() const { return FPanel; }
  void Move(const QPoint& globalPos);
  // Returns whether the panel was docked (else it floats).
  bool Drop(const QPoint& globalPos);
  void Cancel();

  // The site under globalPos that would take the panel, or null.
  static TZRKDockSite* SiteAt(TZRKDockPanel* panel, const QPoint& globalPos);
  // The hot spots a site shows for a drop at globalPos.
  static std::vector<TZRKDropSpot> Spots(TZRKDockSite* site, TZRKDockPanel* panel,
                                         const QPoint& globalPos);

 private:
  void Show(const std::vector<TZRKDropSpot>& spots, int hot, TZRKDockSite* site,
            const QRect& frame);
  QRect FloatRect(const QPoint& globalPos) const;

  TZRKDockManager* FManager;
  QPointer<TZRKDockPanel> FPanel;
  QPoint FGrabOffset;
  QSize FFloatSize;
  std::unique_ptr<QWidget> FFrame;
  std::vector<std::unique_ptr<QWidget>> FSpotWidgets;
};
