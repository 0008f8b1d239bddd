// The rendering canvas on a QPainter: states and layers of a style painted
// straight onto a widget (or any paint device) with Qt's raster operations.
#pragma once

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
  QPainter& FPainter;
};

// A QImage sharing a buffer's pixels (premultiplied ARGB, no copy); valid
// while the buffer is neither resized nor freed.
QImage BufferImage(const TZRKBuffer& buffer);
