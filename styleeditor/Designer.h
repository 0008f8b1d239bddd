// The designer: the style bitmap zoomed over a chequer, scrollable with a
// margin around it, with at most one tool attached (a colour picker or a
// region editor) that sees the view's events first and paints over it.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "dockstyles/core/Bitmap.h"
#include "styleeditor/core/DesignerGeometry.h"
#include "styleeditor/core/RegionGeometry.h"

namespace ostro::styleeditor {

class TDesigner;

class TDesignerTool {
 public:
  explicit TDesignerTool(TDesigner& designer) : FDesigner(designer) {}
  virtual ~TDesignerTool() = default;
  TDesigner& Designer() const { return FDesigner; }
  // Each tool attached gets a new serial, so a view can tell whether the
  // tool it attached is still the one attached.
  int Serial() const { return FSerial; }
  virtual std::optional<QCursor> Cursor(QPoint p, Qt::KeyboardModifiers mods) { return {}; }
  // True when the tool took the event.
  virtual bool HandleEvent(QEvent* event) { return false; }
  virtual void Paint(QPainter& p) {}
  virtual void LayoutChanged() {}

 private:
  friend class TDesigner;
  TDesigner& FDesigner;
  int FSerial = 0;
};

class TDesigner : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TDesigner(QWidget* parent = nullptr);
  ~TDesigner() override;

  void SetBitmap(const TZRKStyleBitmap& bitmap);
  const TZRKStyleBitmap& Bitmap() const { return FBitmap; }
  int Zoom() const { return FZoom; }
  void SetZoom(int zoom);
  // A zoom step keeping the bitmap point under the client point in place.
  void ZoomAt(QPoint client, ZoomStep step);
  IPoint BmpOrigin() const;
  QRect BmpRect() const;
  bool IsOnBmp(QPoint p, bool onlyVisible) const;
  DPoint ClientToBmp(QPoint p) const;
  QPoint ClientToBmpI(QPoint p) const;
  QRect BmpToClient(const QRect& bmp) const;
  void ShowRegion(const QRect& bmp);
  void ShowAll();
  void ScrollBy(int dx, int dy);
  QPoint Origin() const { return FOrigin; }

  // Takes the tool, freeing the previous one; returns its serial.
  template <class T, class... A>
  T* AttachTool(A&&... args) {
    auto tool = std::make_unique<T>(*this, std::forward<A>(args)...);
    T* raw = tool.get();
    SetTool(std::move(tool));
    return raw;
  }
  TDesignerTool* Tool() const { return FTool.get(); }
  int ToolSerial() const { return FTool ? FTool->Serial() : 0; }
  void ResetTool() { SetTool(nullptr); }
  // Frees the tool only when it is still the one with that serial.
  void ResetToolIf(int serial);

  // Premultiplied picture of the bitmap.
  const QImage& Picture() const { return FPicture; }
  // Paints the visible part only; exposed for the benchmark.
  void PaintTo(QPainter& p, const QRect& clip);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void SetTool(std::unique_ptr<TDesignerTool> tool);
  void FixLayout();
  void UpdateCursor(QPoint p, Qt::KeyboardModifiers mods);

  IPoint FZoomKey{-1, -1};
  DPoint FZoomPoint;
  TZRKStyleBitmap FBitmap;
  QImage FPicture;
  QPixmap FChequer;
  int FZoom = 1;
  QPoint FOrigin;  // content's top-left in client coordinates
  std::unique_ptr<TDesignerTool> FTool;
  int FNextSerial = 0;
  bool FSyncing = false;
  // Panning with the middle button.
  bool FPanning = false;
  QPoint FPanStart, FPanOrigin;
};

// Picks a colour from the bitmap (or from the magnifier shown at low zooms).
class TPickColorTool : public TDesignerTool {
 public:
  explicit TPickColorTool(TDesigner& designer);
  ~TPickColorTool() override;
  TZRKColorValue Color = 0;
  uint8_t Alpha = 255;
  std::function<void()> OnChange;
  virtual void Changed() {
    if (OnChange) OnChange();
  }
  std::optional<QCursor> Cursor(QPoint, Qt::KeyboardModifiers) override;
  bool HandleEvent(QEvent* event) override;
  // Picks the pixel at a bitmap point; nothing outside the bitmap.
  void PickPixel(QPoint bmp);
  bool Picking() const { return FPicking; }
  class TMagnifier;
  TMagnifier* Magnifier() const;

 private:
  void EndPick(bool restore);
  bool FPicking = false;
  TZRKColorValue FOldColor = 0;
  uint8_t FOldAlpha = 255;
  QTimer FMagnifierTimer;
  QPoint FPressBmp;
  QPointer<QWidget> FMagnifier;
};

// Draws, moves and resizes a region of the bitmap and its stretch margins.
class TRegionTool : public TDesignerTool {
 public:
  explicit TRegionTool(TDesigner& designer);
  TRegionState Region;
  bool UseMargins = false;
  std::function<void()> OnChange;
  virtual void Changed();
  std::optional<QCursor> Cursor(QPoint p, Qt::KeyboardModifiers mods) override;
  bool HandleEvent(QEvent* event) override;
  void Paint(QPainter& p) override;
  void LayoutChanged() override {}
  THitTest HitAt(QPoint p) const;

 private:
  enum class Mode { None, Draw, Move, Resize } FMode = Mode::None;
  THitTest FHit = THitTest::htNowhere;
  QPoint FPress;
  TRegionState FStart;
  bool FDrawnNonEmpty = false;
  int FDashPhase = 0;
  QTimer FDashTimer;
};

}  // namespace ostro::styleeditor
