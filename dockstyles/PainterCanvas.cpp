#include "dockstyles/PainterCanvas.h"

#include <QImage>
#include <QPainter>

namespace {

QRect ToQ(const TZRKStyleRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Copy replaces what is there; blend draws over it (source over).
class TCompose {
 public:
  TCompose(QPainter& p, TZRKPaintMode mode) : FPainter(p), FOld(p.compositionMode()) {
    p.setCompositionMode(mode == pmCopy ? QPainter::CompositionMode_Source
                                        : QPainter::CompositionMode_SourceOver);
  }
  ~TCompose() { FPainter.setCompositionMode(FOld); }
  TCompose(const TCompose&) = delete;
  TCompose& operator=(const TCompose&) = delete;

 private:
  QPainter& FPainter;
  QPainter::CompositionMode FOld;
};

}  // namespace

QImage BufferImage(const TZRKBuffer& buffer) {
  if (buffer.Width() <= 0 || buffer.Height() <= 0) return {};
  return QImage(
      reinterpret_cast<const uchar*>(buffer.Data()), buffer.Width(), buffer.Height(),
      static_cast<qsizetype>(buffer.Width()) * 4,
      buffer.Format() == bf24bit ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

void TZRKPainterCanvas::FillPixel(const TZRKStyleRect& r, uint32_t pixel, TZRKPaintMode mode) {
  if (r.IsEmpty()) return;
  if (mode == pmBlend && (pixel >> 24) == 0) return;
  TCompose c(FPainter, mode);
  FPainter.fillRect(ToQ(r), QColor::fromRgba(qUnpremultiply(pixel)));
}

void TZRKPainterCanvas::FillPattern(const TZRKStyleRect& r, const TZRKBuffer& pattern,
                                    TZRKPaintMode mode) {
  if (r.IsEmpty() || pattern.Width() <= 0 || pattern.Height() <= 0) return;
  TCompose c(FPainter, mode);
  QBrush brush(BufferImage(pattern).copy());
  brush.setTransform(QTransform::fromTranslate(r.Left, r.Top));
  FPainter.fillRect(ToQ(r), brush);
}

void TZRKPainterCanvas::DrawBuffer(const TZRKStyleRect& d, const TZRKBuffer& src,
                                   const TZRKStyleRect& s, TZRKPaintMode mode) {
  if (d.IsEmpty() || s.IsEmpty()) return;
  TCompose c(FPainter, mode);
  const bool smooth = FPainter.testRenderHint(QPainter::SmoothPixmapTransform);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  FPainter.drawImage(ToQ(d), BufferImage(src), ToQ(s));
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TZRKPainterCanvas::Clear(const TZRKStyleRect& r) {
  if (r.IsEmpty()) return;
  TCompose c(FPainter, pmCopy);
  FPainter.fillRect(ToQ(r), QColor(0, 0, 0, 0));
}
