#include "docksite/DefaultDockPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBack(0xEE, 0xEE, 0xF2);
const QColor kAccent(0x00, 0x7A, 0xCC);
const QColor kAccentHot(0x1C, 0x97, 0xEA);
const QColor kText(0x1E, 0x1E, 0x1E);
const QColor kDimText(0x44, 0x44, 0x4C);
const QColor kBorder(0xCC, 0xCE, 0xDB);
const QColor kHotBack(0xC9, 0xDE, 0xF5);

int Scale(int v, int dpi) {
  return (v * dpi + 48) / 96;
}

void DrawGlyph(QPainter& p, const QRect& r, TZRKPanelBtnKind kind, const TZRKButtonState& s,
               const QColor& c, int dpi) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(c);
  pen.setWidth(std::max(1, Scale(1, dpi)));
  p.setPen(pen);
  const QPoint m = r.center();
  const int k = std::max(3, r.width() / 4);
  switch (kind) {
    case TZRKPanelBtnKind::pbMenu: {
      QPolygon tri;
      tri << QPoint(m.x() - k + 1, m.y() - 1) << QPoint(m.x() + k - 1, m.y() - 1)
          << QPoint(m.x(), m.y() + k - 2);
      p.setBrush(c);
      p.drawPolygon(tri);
      break;
    }
    case TZRKPanelBtnKind::pbPin:
      if (s.Pinned) {  // lying pin: the panel is auto-hidden
        p.drawRect(m.x() - k + 2, m.y() - 2, k + 1, 4);
        p.drawLine(m.x() + 3, m.y() - 3, m.x() + 3, m.y() + 3);
        p.drawLine(m.x() + 3, m.y(), m.x() + k + 1, m.y());
        p.drawLine(m.x() - k + 1, m.y(), m.x() - k - 1, m.y());
      } else {  // standing pin
        p.drawRect(m.x() - 2, m.y() - k + 1, 4, k + 1);
        p.drawLine(m.x() - 3, m.y() + 2, m.x() + 3, m.y() + 2);
        p.drawLine(m.x(), m.y() + 2, m.x(), m.y() + k + 1);
      }
      break;
    case TZRKPanelBtnKind::pbMaximize:
      if (s.Maximized) {
        p.drawRect(m.x() - k + 2, m.y() - k + 4, 2 * k - 4, 2 * k - 4);
        p.drawLine(m.x() - k + 4, m.y() - k + 2, m.x() + k, m.y() - k + 2);
        p.drawLine(m.x() + k, m.y() - k + 2, m.x() + k, m.y() + k - 4);
      } else {
        p.drawRect(m.x() - k, m.y() - k, 2 * k, 2 * k);
        p.drawLine(m.x() - k, m.y() - k + 1, m.x() + k, m.y() - k + 1);
      }
      break;
    case TZRKPanelBtnKind::pbClose:
      p.setRenderHint(QPainter::Antialiasing, true);
      pen.setWidthF(std::max(1.0, dpi / 96.0 * 1.4));
      p.setPen(pen);
      p.drawLine(QPointF(m.x() - k + 1, m.y() - k + 1), QPointF(m.x() + k - 1, m.y() + k - 1));
      p.drawLine(QPointF(m.x() + k - 1, m.y() - k + 1), QPointF(m.x() - k + 1, m.y() + k - 1));
      break;
  }
  p.restore();
}

}  // namespace

const TZRKDefaultDockPainter& TZRKDefaultDockPainter::Instance() {
  static const TZRKDefaultDockPainter painter;
  return painter;
}

TZRKDockMetrics TZRKDefaultDockPainter::Metrics(int dpi, const QFont& font) const {
  TZRKDockMetrics m;
  const int text = QFontMetrics(font).height();
  m.ButtonSize = Scale(15, dpi);
  m.CaptionHeight = std::max(text, m.ButtonSize) + Scale(6, dpi);
  m.TabHeight = text + Scale(7, dpi);
  m.SplitterWidth = Scale(5, dpi);
  m.PinAreaThickness = text + Scale(9, dpi);
  m.ButtonSpacing = Scale(1, dpi);
  m.HotSpotSize = Scale(32, dpi);
  m.DragFrameWidth = Scale(3, dpi);
  m.SlideSplitterWidth = Scale(5, dpi);
  return m;
}

int TZRKDefaultDockPainter::TabWidth(int dpi, const QFont& font, const QString& text,
                                     bool document) const {
  return QFontMetrics(font).horizontalAdvance(text) + Scale(document ? 24 : 16, dpi);
}

void TZRKDefaultDockPainter::PaintSiteBackground(QPainter& p, const QRect& r, int) const {
  p.fillRect(r, kBack);
}

void TZRKDefaultDockPainter::PaintCaption(QPainter& p, const QRect& r, const QRect& buttons,
                                          const QString& text, bool active, int dpi) const {
  p.fillRect(r, active ? kAccent : kBack);
  p.setPen(active ? Qt::white : kDimText);
  QRect tr = r.adjusted(Scale(6, dpi), 0, 0, 0);
  if (buttons.isValid()) tr.setRight(buttons.left() - Scale(4, dpi));
  const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, tr.width());
  p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, shown);
  // A dotted grip after the text, as tool windows show it.
  const int x0 = tr.left() + p.fontMetrics().horizontalAdvance(shown) + Scale(8, dpi);
  if (x0 < tr.right() - 4) {
    QPen pen(active ? QColor(0x59, 0xA8, 0xDE) : QColor(0x99, 0x99, 0x99));
    p.setPen(pen);
    const int y = r.center().y() - 2;
    for (int x = x0; x < tr.right() - 2; x += 4) {
      p.drawPoint(x, y);
      p.drawPoint(x + 2, y + 2);
      p.drawPoint(x, y + 4);
    }
  }
}

void TZRKDefaultDockPainter::PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind kind,
                                                const TZRKButtonState& s, int dpi) const {
  QColor glyph = s.Active ? Qt::white : kDimText;
  if (s.Hot || s.Down) {
    p.fillRect(r, s.Down ? (s.Active ? QColor(0x0E, 0x63, 0x98) : kAccent)
                         : (s.Active ? kAccentHot : QColor(0xF7, 0xF7, 0xF9)));
    if (s.Down && !s.Active) glyph = Qt::white;
  }
  DrawGlyph(p, r, kind, s, glyph, dpi);
}

void TZRKDefaultDockPainter::PaintTabStrip(QPainter& p, const QRect& r, bool document, bool active,
                                           int dpi) const {
  p.fillRect(r, kBack);
  if (document) {
    QRect line = r;
    line.setTop(r.bottom() - Scale(1, dpi));
    p.fillRect(line, active ? kAccent : QColor(0xCC, 0xCE, 0xDB));
  }
}

void TZRKDefaultDockPainter::PaintTab(QPainter& p, const QRect& r, const QString& text,
                                      const TZRKTabState& s, int dpi) const {
  QColor back = kBack, fore = kDimText;
  if (s.Document) {
    if (s.Selected) {
      back = s.Active ? kAccent : QColor(0xCC, 0xCE, 0xDB);
      fore = s.Active ? Qt::white : kText;
    } else if (s.Hot) {
      back = kAccentHot;
      fore = Qt::white;
    }
  } else {
    if (s.Selected) {
      back = Qt::white;
      fore = kAccent;
    } else if (s.Hot) {
      back = QColor(0xF7, 0xF7, 0xF9);
      fore = kAccentHot;
    }
  }
  p.fillRect(r, back);
  if (!s.Document && s.Selected) {
    p.setPen(kBorder);
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  p.setPen(fore);
  const QRect tr = r.adjusted(Scale(8, dpi), 0, -Scale(4, dpi), 0);
  p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(text, Qt::ElideRight, tr.width()));
}

void TZRKDefaultDockPainter::PaintSplitter(QPainter& p, const QRect& r, bool, bool hot, int) const {
  p.fillRect(r, hot ? QColor(0xDD, 0xDD, 0xE4) : kBack);
}

void TZRKDefaultDockPainter::PaintPinArea(QPainter& p, const QRect& r, TZRKSide, int) const {
  p.fillRect(r, kBack);
}

void TZRKDefaultDockPainter::PaintPinTab(QPainter& p, const QRect& r, const QString& text,
                                         TZRKSide side, bool hot, int dpi) const {
  const QColor bar = hot ? kAccent : QColor(0xCC, 0xCE, 0xDB);
  const int t = Scale(6, dpi);
  QRect barRect = r;
  switch (side) {
    case TZRKSide::sdLeft:
      barRect.setWidth(t);
      break;
    case TZRKSide::sdRight:
      barRect.setLeft(r.right() - t + 1);
      break;
    case TZRKSide::sdTop:
      barRect.setHeight(t);
      break;
    case TZRKSide::sdBottom:
      barRect.setTop(r.bottom() - t + 1);
      break;
  }
  p.fillRect(barRect, bar);
  p.save();
  p.setPen(hot ? kAccent : kDimText);
  const bool vertical = side == TZRKSide::sdLeft || side == TZRKSide::sdRight;
  if (vertical) {
    p.translate(r.center());
    p.rotate(90);
    QRect tr(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    tr.adjust(Scale(4, dpi), side == TZRKSide::sdRight ? t : 0, 0,
              side == TZRKSide::sdLeft ? -t : 0);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, text);
  } else {
    QRect tr = r.adjusted(Scale(4, dpi), side == TZRKSide::sdTop ? t : 0, 0,
                          side == TZRKSide::sdBottom ? -t : 0);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  p.restore();
}

void TZRKDefaultDockPainter::PaintPanelFrame(QPainter& p, const QRect& r, bool active, int) const {
  p.setPen(active ? kAccent : kBorder);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TZRKDefaultDockPainter::PaintFloatingFrame(QPainter& p, const QRect& r, bool active,
                                                int) const {
  p.fillRect(r, kBack);
  p.setPen(active ? kAccent : QColor(0x9B, 0x9F, 0xB9));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TZRKDefaultDockPainter::PaintHotSpot(QPainter& p, const QRect& r, TZRKHotSpotKind kind,
                                          bool hot, int dpi) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(hot ? kAccent : QColor(0x9B, 0x9F, 0xB9), 1));
  p.setBrush(QColor(0xFA, 0xFA, 0xFC));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), Scale(3, dpi), Scale(3, dpi));
  // A small window with the docked part shaded, and an arrow pointing to it.
  const QRect inner = r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5);
  p.setPen(QPen(kAccent, 1));
  p.setBrush(Qt::white);
  p.drawRect(inner);
  QRect part = inner;
  switch (kind) {
    case TZRKHotSpotKind::hsLeft:
      part.setWidth(inner.width() / 2);
      break;
    case TZRKHotSpotKind::hsRight:
      part.setLeft(inner.center().x());
      break;
    case TZRKHotSpotKind::hsTop:
      part.setHeight(inner.height() / 2);
      break;
    case TZRKHotSpotKind::hsBottom:
      part.setTop(inner.center().y());
      break;
    case TZRKHotSpotKind::hsCenter:
      part = inner.adjusted(2, 2, -2, -2);
      break;
  }
  p.fillRect(part, hot ? kAccent : kAccentHot);
  p.restore();
}

void TZRKDefaultDockPainter::PaintDragRect(QPainter& p, const QRect& r, int dpi) const {
  QColor fill = kAccent;
  fill.setAlpha(70);
  p.fillRect(r, fill);
  QPen pen(kAccent);
  const int w = std::max(1, Scale(3, dpi));
  pen.setWidth(w);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2));
}
