// Paints the docking framework with a docking style: every part the site
// asks for is drawn with the state the style's elements choose for it (tabs,
// captions and their buttons, strips, splitters, pin areas, frames, hot
// spots), its text in the element's colour, and the sizes the site lays out
// with come from the elements' metrics at the site's DPI step.
//
// The painter binds its own element set to a style (the registry's default
// when none is given) and tells its listeners through OnChanged when the
// style changed (an edit, a reload, a new palette), so that the sites using
// it lay out and repaint. While the bound style is not valid (a style file
// that failed to load) it paints like the built-in painter.
#pragma once

#include <functional>
#include <memory>

#include "docksite/DockPainter.h"
#include "dockstyles/CaptionTextCache.h"
#include "dockstyles/core/DockElems.h"

class TZRKStyleDockPainter final : public TZRKDockPainter {
 public:
  explicit TZRKStyleDockPainter(TZRKDockStyle* style = nullptr);
  ~TZRKStyleDockPainter() override;
  TZRKStyleDockPainter(const TZRKStyleDockPainter&) = delete;
  TZRKStyleDockPainter& operator=(const TZRKStyleDockPainter&) = delete;

  TZRKDockStyle* Style() const { return FElems->Style(); }
  // None binds the registry's default style.
  void SetStyle(TZRKDockStyle* style);
  TZRKDockElems& Elems() const { return *FElems; }
  // The captions shown so far, laid out for repainting.
  const TZRKCaptionTextCache& Texts() const { return FTexts; }

  // Called after the bound style changed.
  std::function<void()> OnChanged;

  // The style's DPI step for a site's pixels per inch.
  static int DpiStep(int dpi);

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
  void PaintTabSpacer(QPainter& p, const QRect& r, bool document, bool active,
                      int dpi) const override;
  void PaintSplitter(QPainter& p, const QRect& r, bool vertical, bool hot, int dpi) const override;
  void PaintPinArea(QPainter& p, const QRect& r, TZRKSide side, int dpi) const override;
  void PaintPinTab(QPainter& p, const QRect& r, const QString& text, TZRKSide side, bool hot,
                   int dpi) const override;
  void PaintPanelFrame(QPainter& p, const QRect& r, bool active, int dpi) const override;
  void PaintFloatingFrame(QPainter& p, const QRect& r, bool active, int dpi) const override;
  void PaintHotSpot(QPainter& p, const QRect& r, TZRKHotSpotKind kind, bool hot,
                    int dpi) const override;
  void PaintDragRect(QPainter& p, const QRect& r, int dpi) const override;
  TZRKFloatFrame FloatFrame(const QRect& r, TZRKFloatFormKind kind, TZRKPanelBtnKinds buttons,
                            int dpi, const QFont& font) const override;
  void PaintFloatForm(QPainter& p, const TZRKFloatFrame& frame, TZRKFloatFormKind kind,
                      const QString& text, const TZRKFloatFrameState& state,
                      int dpi) const override;
  void PaintFloatGlow(QPainter& p, const QRect& glow, const QRect& frame, TZRKFloatFormKind kind,
                      bool active, int dpi) const override;

 private:
  bool Ready() const;
  int TextHeight(const QFont& font) const;
  // At the style's DPI step `d` for text `text` pixels high.
  int TabHeight(int d, int text) const;
  int TabCloseSize(int d, int text) const;
  // Left-aligned, centred vertically and elided to the rectangle's width.
  void DrawText(QPainter& p, const QRect& r, const QString& text, TZRKColorValue color) const;

  std::unique_ptr<TZRKDockElems> FElems;
  mutable TZRKCaptionTextCache FTexts;
};
