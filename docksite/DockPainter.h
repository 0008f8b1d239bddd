// The one interface through which every visible part of the docking framework
// is painted and measured: captions and their buttons, tab strips and tabs,
// splitters, pin areas and their tabs, panel and floating frames, drop hot
// spots and the drag rectangle. A docking style implements it; the framework
// never paints on its own. Sizes are asked per DPI (96 is 100%).
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

enum class TZRKPanelBtnKind { pbMenu, pbPin, pbMaximize, pbClose };
enum class TZRKHotSpotKind { hsLeft, hsTop, hsRight, hsBottom, hsCenter };
// The sides of a site, for pin areas.
enum class TZRKSide { sdLeft, sdTop, sdRight, sdBottom };

struct TZRKDockMetrics {
  int CaptionHeight = 21;
  int TabHeight = 21;
  int SplitterWidth = 5;
  int PinAreaThickness = 24;
  int ButtonSize = 15;
  int ButtonSpacing = 1;
  int HotSpotSize = 32;
  int DragFrameWidth = 3;
  int SlideSplitterWidth = 5;
};

struct TZRKButtonState {
  bool Hot = false;
  bool Down = false;
  bool Active = false;     // the caption is active
  bool Pinned = false;     // the panel is auto-hidden: the pin button unpins
  bool Maximized = false;  // the maximise button restores
};

struct TZRKTabState {
  bool Selected = false;
  bool Hot = false;
  bool Active = false;    // the strip's group holds the focus
  bool Document = false;  // document tabs (top strip) rather than tool tabs
};

class TZRKDockPainter {
 public:
  virtual ~TZRKDockPainter() = default;

  virtual TZRKDockMetrics Metrics(int dpi, const QFont& font) const = 0;
  // Text width of a tab's caption including its padding.
  virtual int TabWidth(int dpi, const QFont& font, const QString& text, bool document) const = 0;

  virtual void PaintSiteBackground(QPainter& p, const QRect& r, int dpi) const = 0;
  // buttons is the rectangle of the caption's button group (the text stays left
  // of it); the buttons are painted afterwards.
  virtual void PaintCaption(QPainter& p, const QRect& r, const QRect& buttons, const QString& text,
                            bool active, int dpi) const = 0;
  virtual void PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind kind,
                                  const TZRKButtonState& state, int dpi) const = 0;
  virtual void PaintTabStrip(QPainter& p, const QRect& r, bool document, bool active,
                             int dpi) const = 0;
  virtual void PaintTab(QPainter& p, const QRect& r, const QString& text, const TZRKTabState& state,
                        int dpi) const = 0;
  virtual void PaintSplitter(QPainter& p, const QRect& r, bool vertical, bool hot,
                             int dpi) const = 0;
  virtual void PaintPinArea(QPainter& p, const QRect& r, TZRKSide side, int dpi) const = 0;
  virtual void PaintPinTab(QPainter& p, const QRect& r, const QString& text, TZRKSide side,
                           bool hot, int dpi) const = 0;
  // The frame around a panel's content (inside the caption's column).
  virtual void PaintPanelFrame(QPainter& p, const QRect& r, bool active, int dpi) const = 0;
  virtual void PaintFloatingFrame(QPainter& p, const QRect& r, bool active, int dpi) const = 0;
  virtual void PaintHotSpot(QPainter& p, const QRect& r, TZRKHotSpotKind kind, bool hot,
                            int dpi) const = 0;
  virtual void PaintDragRect(QPainter& p, const QRect& r, int dpi) const = 0;
};
