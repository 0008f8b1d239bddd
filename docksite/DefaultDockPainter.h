// The plain built-in look used until a docking style is assigned: flat, with
// the highlight colour for the active caption and the selected document tab.
// Every colour comes from the palette of the widget painted on (window, base,
// text, highlight), so the look follows the desktop's palette, dark ones too.
#pragma once

#include "docksite/DockPainter.h"

class TZRKDefaultDockPainter : public TZRKDockPainter {
 public:
  static const TZRKDefaultDockPainter& Instance();

  TZRKDockMetrics Metrics(int dpi, const QFont& font) const override;
  int TabWidth(int dpi, const QFont& font, const QString& text, bool document) const override;
  void PaintSiteBackground(QPainter& p, const QRect& r, int dpi) const override;
  void PaintCaption(QPainter& p, const QRect& r, const QRect& buttons, const QString& text,
                    bool active, int dpi) const override;
  void PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind kind,
                          const TZRKButtonState& state, int dpi) const override;
  void PaintTabStrip(QPainter& p, const QRect& r, bool document, bool active,
                     int dpi) const override;
  void PaintTab(QPainter& p, const QRect& r, const QString& text, const TZRKTabState& state,
                int dpi) const override;
  void PaintTabButton(QPainter& p, const QRect& r, TZRKTabBtnKind kind, bool document,
                      const TZRKTabButtonState& state, int dpi) const override;
  void PaintSplitter(QPainter& p, const QRect& r, bool vertical, bool hot, int dpi) const override;
  void PaintPinArea(QPainter& p, const QRect& r, TZRKSide side, int dpi) const override;
  void PaintPinTab(QPainter& p, const QRect& r, const QString& text, TZRKSide side, bool hot,
                   int dpi) const override;
  void PaintPanelFrame(QPainter& p, const QRect& r, bool active, int dpi) const override;
  void PaintFloatingFrame(QPainter& p, const QRect& r, bool active, int dpi) const override;
  void PaintHotSpot(QPainter& p, const QRect& r, TZRKHotSpotKind kind, bool hot,
                    int dpi) const override;
  void PaintDragRect(QPainter& p, const QRect& r, int dpi) const override;
};
