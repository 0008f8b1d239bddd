#include "dockstyles/PainterCanvas.h"

#include <QImage>
#include <QPaintEngine>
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

// Whether every pixel of `s` (inside the buffer) is opaque.
bool Opaque(const TZRKBuffer& buffer, const TZRKStyleRect& s) {
  if (buffer.Format() == bf24bit) return true;
  if (s.Intersected(buffer.Bounds()) != s) return false;
  for (int32_t y = s.Top; y < s.Bottom; ++y) {
    const uint32_t* line = buffer.ScanLine(y);
    for (int32_t x = s.Left; x < s.Right; ++x)
      if ((line[x] >> 24) != 0xff) return false;
  }
  return true;
}

}  // namespace

bool TZRKPainterCanvas::Visible(const TZRKStyleRect& r) {
  if (!FClipKnown) {
    // A widget's paint event (or a render of part of it) limits painting
    // to its region; what lies wholly outside is not drawn at all.
    FClipKnown = true;
    if (const QPaintEngine* engine = FPainter.paintEngine()) FClip = engine->systemClip();
  }
  return FClip.isEmpty() || FClip.intersects(FPainter.deviceTransform().mapRect(ToQ(r)));
}

template <class F>
void TZRKPainterCanvas::ForVisiblePieces(const TZRKStyleRect& r, F&& fill) {
  const QTransform& device = FPainter.deviceTransform();
  if (FClip.rectCount() <= 1 || device.type() > QTransform::TxTranslate) {
    fill(ToQ(r));
    return;
  }
  // Qt fills a rectangle through a region of several rectangles row by row
  // over the whole rectangle; the pieces inside the region are the same
  // pixels for far less work when the rectangle is large (the site's back
  // behind a hover's two tabs).
  const QPoint offset(qRound(device.dx()), qRound(device.dy()));
  const QRect dr = ToQ(r).translated(offset);
  for (const QRect& part : FClip) {
    const QRect piece = part & dr;
    if (!piece.isEmpty()) fill(piece.translated(-offset));
  }
}

QImage BufferImage(const TZRKBuffer& buffer) {
  if (buffer.Width() <= 0 || buffer.Height() <= 0) return {};
  return QImage(
      reinterpret_cast<const uchar*>(buffer.Data()), buffer.Width(), buffer.Height(),
      static_cast<qsizetype>(buffer.Width()) * 4,
      buffer.Format() == bf24bit ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

void TZRKPainterCanvas::FillPixel(const TZRKStyleRect& r, uint32_t pixel, TZRKPaintMode mode) {
  if (r.IsEmpty() || !Visible(r)) return;
  if (mode == pmBlend && (pixel >> 24) == 0) return;
  TCompose c(FPainter, mode);
  const QColor colour = QColor::fromRgba(qUnpremultiply(pixel));
  ForVisiblePieces(r, [&](const QRect& piece) { FPainter.fillRect(piece, colour); });
}

void TZRKPainterCanvas::FillPattern(const TZRKStyleRect& r, const TZRKBuffer& pattern,
                                    TZRKPaintMode mode) {
  if (r.IsEmpty() || pattern.Width() <= 0 || pattern.Height() <= 0 || !Visible(r)) return;
  TCompose c(FPainter, mode);
  QBrush brush(BufferImage(pattern).copy());
  brush.setTransform(QTransform::fromTranslate(r.Left, r.Top));
  ForVisiblePieces(r, [&](const QRect& piece) { FPainter.fillRect(piece, brush); });
}

void TZRKPainterCanvas::DrawBuffer(const TZRKStyleRect& d, const TZRKBuffer& src,
                                   const TZRKStyleRect& s, TZRKPaintMode mode) {
  if (d.IsEmpty() || s.IsEmpty() || !Visible(d)) return;
  // Copying opaque pixels is drawing them over what is there, and Qt draws
  // a stretched (scaled) picture over what is there far faster than it
  // copies one; an opaque stretch is therefore blended, which gives the
  // same pixels.
  if (mode == pmCopy && (d.Width() != s.Width() || d.Height() != s.Height()) &&
      FPainter.opacity() >= 1.0 && Opaque(src, s))
    mode = pmBlend;
  TCompose c(FPainter, mode);
  const bool smooth = FPainter.testRenderHint(QPainter::SmoothPixmapTransform);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QImage image = BufferImage(src);
  const QTransform& device = FPainter.deviceTransform();
  if (FClip.rectCount() > 1 && (d.Width() != s.Width() || d.Height() != s.Height()) &&
      device.type() <= QTransform::TxTranslate) {
    // A stretch is drawn once per rectangle of a region made of several
    // (a hover's two tabs): within one rectangle Qt scales straight into
    // the clip, and the pixels are those the whole picture has there.
    const QRect dr = device.mapRect(ToQ(d));
    for (const QRect& part : FClip) {
      const QRect piece = part & dr;
      if (piece.isEmpty()) continue;
      FPainter.save();
      FPainter.setClipRect(piece.translated(-qRound(device.dx()), -qRound(device.dy())),
                           Qt::IntersectClip);
      FPainter.drawImage(ToQ(d), image, ToQ(s));
      FPainter.restore();
    }
  } else {
    FPainter.drawImage(ToQ(d), image, ToQ(s));
  }
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TZRKPainterCanvas::Clear(const TZRKStyleRect& r) {
  if (r.IsEmpty() || !Visible(r)) return;
  TCompose c(FPainter, pmCopy);
  ForVisiblePieces(r, [&](const QRect& piece) { FPainter.fillRect(piece, QColor(0, 0, 0, 0)); });
}
