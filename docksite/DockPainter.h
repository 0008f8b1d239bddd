// The one interface through which every visible part of the docking framework
// is painted and measured: captions and their buttons, tab strips, tabs and
// their buttons, splitters, pin areas and their tabs, panel and floating
// frames, drop hot spots and the drag rectangle. The framework never paints on
// its own: the built-in look (TZRKDefaultDockPainter) and a docking style both
// implement this, and a manager paints all its sites with one of them.
//
// Conventions for implementers:
// - Rectangles are in the coordinates of the widget being painted; the site
//   decides where every part goes (from Metrics) and the painter fills exactly
//   the rectangle it is given.
// - Sizes are asked per DPI (96 is 100%); the site passes its own DPI.
// - Colours are the painter's business. The built-in painter takes them from
//   the palette of the widget it paints on (the application's palette for
//   windows of its own, such as hot spots), so it follows a dark desktop; a
//   docking style takes them from the style.
// - Painting is const and may happen at any time; a painter keeps no state
//   about the parts it painted.
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>

class QPainter;

// The kinds of caption buttons (TZRKPanelBtnKind), tab-strip buttons
// (TZRKTabBtnKind: a tab's close box, and at the strip's end the scroll
// buttons and the list of every tab) and hot spots (TZRKHotSpotKind) are the
// ones a docking style's elements answer for.
#include "dockstyles/core/ElemKinds.h"

// The sides of a site, for pin areas.
enum class TZRKSide { sdLeft, sdTop, sdRight, sdBottom };

// Sizes the site lays its parts out with. Tab strip geometry: a tab's close
// box (TabCloseSize square) sits at the tab's right end, vertically centred,
// and the tab's natural width (TabWidth) grows by it; the strip's buttons
// (TabButtonWidth wide, the strip's height high) sit side by side at the
// strip's right end; neighbouring tabs are TabSpacing apart.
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
  int TabCloseSize = 14;
  int TabButtonWidth = 16;
  int TabSpacing = 1;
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
  bool HasClose = false;  // a close box takes the tab's right end: keep the text off it
};

struct TZRKTabButtonState {
  bool AreaActive = false;   // the strip's group holds the focus
  bool TabSelected = false;  // close boxes: their tab is the selected one
  bool TabHot = false;       // close boxes: the mouse is over their tab
  bool Hot = false;          // the mouse is over the button
  bool Down = false;         // the button is pressed
  bool Enabled = true;       // scroll buttons at the end of their run are not
};

// How a floating window is framed, laid out for its rectangle r (window
// coordinates, 0,0 at its top left). Custom false leaves the frame to the
// platform (a tool window with its own title bar); with Custom the painter
// paints frame, caption and caption buttons itself and the window has no
// platform frame.
struct TZRKFloatFrame {
  bool Custom = false;
  QRect Frame;       // the whole window: r
  QRect Caption;     // the caption bar; empty for a form without a caption of its own
  QRect Content;     // where the floating site goes
  QRect Buttons[4];  // caption buttons by TZRKPanelBtnKind; empty when not shown
  QRect Group;       // the caption buttons' group
  QMargins Glow;     // how far the glow reaches out beyond r on each side (0: no glow)
};

struct TZRKFloatFrameState {
  bool Active = false;     // the window is the active one
  bool Maximized = false;  // the maximise button restores
  int Hot = -1;            // the caption button (TZRKPanelBtnKind) under the mouse, or -1
  bool Down = false;       // and pressed
};

class TZRKDockPainter {
 public:
  virtual ~TZRKDockPainter() = default;

  virtual TZRKDockMetrics Metrics(int dpi, const QFont& font) const = 0;
  // A tab's natural width for its caption, including its padding but not its
  // close box.
  virtual int TabWidth(int dpi, const QFont& font, const QString& text, bool document) const = 0;

  virtual void PaintSiteBackground(QPainter& p, const QRect& r, int dpi) const = 0;
  // buttons is the rectangle of the caption's button group (the text stays left
  // of it); the buttons are painted afterwards.
  virtual void PaintCaption(QPainter& p, const QRect& r, const QRect& buttons, const QString& text,
                            bool active, int dpi) const = 0;
  virtual void PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind kind,
                                  const TZRKButtonState& state, int dpi) const = 0;
  // The strip behind the tabs of a group (document strips at the top, tool
  // strips at the bottom), then each shown tab, then the tab buttons.
  virtual void PaintTabStrip(QPainter& p, const QRect& r, bool document, bool active,
                             int dpi) const = 0;
  virtual void PaintTab(QPainter& p, const QRect& r, const QString& text, const TZRKTabState& state,
                        int dpi) const = 0;
  virtual void PaintTabButton(QPainter& p, const QRect& r, TZRKTabBtnKind kind, bool document,
                              const TZRKTabButtonState& state, int dpi) const = 0;
  // The gap between two neighbouring tabs of a strip (TabSpacing wide);
  // nothing by default.
  virtual void PaintTabSpacer(QPainter& p, const QRect& r, bool document, bool active,
                              int dpi) const {
    (void)p, (void)r, (void)document, (void)active, (void)dpi;
  }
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

  // Floating windows. kind says what the window holds: one panel with its own
  // caption (ffPanel: the frame has no caption), a group of tool panels
  // (ffGroup) or documents (ffDoc); buttons is the set of caption buttons the
  // window offers (TZRKPanelBtnKinds). The built-in look leaves floating
  // windows to the platform.
  virtual TZRKFloatFrame FloatFrame(const QRect& r, TZRKFloatFormKind kind,
                                    TZRKPanelBtnKinds buttons, int dpi, const QFont& font) const {
    (void)kind, (void)buttons, (void)dpi, (void)font;
    TZRKFloatFrame f;
    f.Frame = f.Content = r;
    return f;
  }
  // Frame, caption with text and caption buttons of a custom floating frame.
  virtual void PaintFloatForm(QPainter& p, const TZRKFloatFrame& frame, TZRKFloatFormKind kind,
                              const QString& text, const TZRKFloatFrameState& state,
                              int dpi) const {
    (void)p, (void)frame, (void)kind, (void)text, (void)state, (void)dpi;
  }
  // The glow around a floating window: glow is the glow window's rectangle,
  // frame the floating window's inside it (the glow is painted outside it).
  virtual void PaintFloatGlow(QPainter& p, const QRect& glow, const QRect& frame,
                              TZRKFloatFormKind kind, bool active, int dpi) const {
    (void)p, (void)glow, (void)frame, (void)kind, (void)active, (void)dpi;
  }
};
