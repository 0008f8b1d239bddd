/*
 * Measures, elides and lays out a caption once for each text, font, width and device DPI, and
 * keeps the result in a hash. Draw looks the caption up through Get and paints the kept
 * QStaticText, clipping only when the text overflows its rectangle.
 */
#include "dockstyles/CaptionTextCache.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

const TZRKCaptionTextCache::TShown& TZRKCaptionTextCache::Get(const QPainter& p,
                                                              const QString& text, int width) {
  QPaintDevice* device = p.device();
  // A painter without a device keys its entries with DPI 0.
  TKey key{text, p.font(), width, device ? device->logicalDpiY() : 0};
  auto it = FItems.constFind(key);
  if (it != FItems.constEnd()) return *it;
  // Reaching the limit empties the whole hash rather than evicting one entry. A reference returned
  // by Get lasts only until a later call adds an entry.
  if (FItems.size() >= kMaxEntries) FItems.clear();
  const QFontMetrics fm = p.fontMetrics();
  const QFontMetricsF fmf(p.font(), device);
  TShown shown;
  shown.Elided = fm.elidedText(text, Qt::ElideRight, std::max(0, width));
  shown.Advance = fm.horizontalAdvance(shown.Elided);
  shown.Height = fmf.ascent() + fmf.descent();
  shown.Ascent = fmf.ascent();
  shown.Layout.setTextFormat(Qt::PlainText);
  shown.Layout.setText(shown.Elided);
  shown.Layout.prepare(QTransform(), p.font());
  return *FItems.insert(std::move(key), std::move(shown));
}

void TZRKCaptionTextCache::Draw(QPainter& p, const QRect& r, const QString& text) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const TShown& shown = Get(p, text, r.width());
  if (shown.Elided.isEmpty()) return;
  // For r.height() 20 and a text height of 14, the text's top sits 3 pixels below r.y().
  const QPointF at(r.x(), r.y() + (r.height() - shown.Height) / 2);
  // Text taller or wider than its rectangle is cut at the rectangle's edges.
  const bool clip = shown.Height > r.height() || shown.Advance > r.width();
  if (clip) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  p.drawStaticText(at, shown.Layout);
  if (clip) p.restore();
}
