// The rendering canvas on a QPainter: states and layers of a style painted
// straight onto a widget (or any paint device) with Qt's raster operations.
#pragma once

#include <QRegion>

#include "dockstyles/core/Buffer.h"

class QPainter;
class QImage;

class TZRKPainterCanvas final : public TZRKCanvas {
 public:
  explicit TZRKPainterCanvas(QPainter& painter) : FPainter(painter) {}

  void FillPixel(const TZRKStyleRect& r, uint32_t pixel, TZRKPaintMode mode) override;
  void FillPattern(const TZRKStyleRect& r, const TZRKBuffer& pattern, TZRKPaintMode mode) override;
  void DrawBuffer(const TZRKStyleRect& d, const TZRKBuffer& src, const TZRKStyleRect& s,
                  TZRKPaintMode mode) override;
  void Clear(const TZRKStyleRect& r) override;

 private:
  // Whether r (in the painter's coordinates) meets the region being painted.
  bool Visible(const TZRKStyleRect& r);
  // Calls fill with the parts of r inside the region being painted (with r
  // itself where the region is one rectangle or none).
  template <class F>
  void ForVisiblePieces(const TZRKStyleRect& r, F&& fill);

  QPainter& FPainter;
  bool FClipKnown = false;
  QRegion FClip;  // device pixels; empty: the whole device
};

// A QImage sharing a buffer's pixels (premultiplied ARGB, no copy); valid
// while the buffer is neither resized nor freed.
QImage BufferImage(const TZRKBuffer& buffer);
