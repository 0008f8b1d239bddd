/*
 * Paints every part of a dock site in a flat look whose colours are worked out again on each call
 * from a palette. Each paint method starts with ColoursOf, which reads the palette of the widget
 * being painted on, or the application palette for any other device, and blends a few base roles
 * with Mix into the hover, pressed, border and grip shades. Sizes are written in 96-dpi units and
 * converted by Scale. Metrics builds the layout sizes the same way, and PaintTab reuses it for the
 * close-button width. Button glyphs are drawn by DrawGlyph and DrawTabGlyph, which save and
 * restore the painter around their changes.
 */
#include "docksite/DefaultDockPainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

namespace {

// The colours of one paint, from the palette of the widget painted on.
struct Colours {
  // Back, Base, Text, Accent and AccentText are read straight from the palette; every other field
  // is a blend made in ColoursOf.
  QColor Back, Base, Text, DimText, Border, Accent, AccentHot, AccentDown, AccentText, HotBack,
      Grip, ActiveGrip, SelectedTab, HotTab;
};

// Blends each RGB channel linearly: t = 0 gives a and t = 1 gives b, so red 0.0 and 1.0 at t =
// 0.25 give 0.25. Alpha is not blended, so the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

Colours ColoursOf(const QPainter& p) {
  QPaintDevice* device = p.device();
  // Only a widget device carries its own palette, and the static_cast relies on this devType
  // check. Pixmaps, images and a null device use the application palette instead.
  const QPalette palette = device && device->devType() == QInternal::Widget
                               ? static_cast<QWidget*>(device)->palette()
                               : QGuiApplication::palette();
  Colours c;
  c.Back = palette.color(QPalette::Active, QPalette::Window);
  c.Base = palette.color(QPalette::Active, QPalette::Base);
  c.Text = palette.color(QPalette::Active, QPalette::WindowText);
  c.Accent = palette.color(QPalette::Active, QPalette::Highlight);
  c.AccentText = palette.color(QPalette::Active, QPalette::HighlightedText);
  // DimText sits a quarter of the way from the text colour toward the background, so the blends
  // work for light and dark palettes alike.
  c.DimText = Mix(c.Text, c.Back, 0.25);
  c.Border = Mix(c.Back, c.Text, 0.2);
  c.AccentHot = Mix(c.Accent, c.Base, 0.22);
  c.AccentDown = Mix(c.Accent, c.Text, 0.25);
  c.HotBack = Mix(c.Back, c.Text, 0.08);
  c.Grip = Mix(c.Back, c.Text, 0.4);
  c.ActiveGrip = Mix(c.Accent, c.AccentText, 0.35);
  c.SelectedTab = c.Base;
  c.HotTab = Mix(c.Back, c.Base, 0.6);
  return c;
}

// Converts a 96-dpi size to dpi and rounds to nearest, because adding 48 (half of 96) before the
// integer division rounds halves up for positive input. For example, 15 at 144 dpi gives (2160 +
// 48) / 96 = 23, which is 22.5 rounded up.
int Scale(int v, int dpi) {
  return (v * dpi + 48) / 96;
}

void DrawGlyph(QPainter& p, const QRect& r, TZRKPanelBtnKind kind, const TZRKButtonState& s,
               const QColor& c, int dpi) {
  // Pen, brush and render hints are changed freely below, because the save/restore pair keeps them
  // from reaching the caller's later drawing.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(c);
  // Antialiasing is off so the straight glyph lines stay crisp. The pen width follows dpi but is
  // clamped to at least 1, because Scale(1, 40) gives (40 + 48) / 96 = 0.
  pen.setWidth(std::max(1, Scale(1, dpi)));
  p.setPen(pen);
  const QPoint m = r.center();
  // k is the glyph's half-size: a quarter of the button width, but at least 3. A 23-pixel button
  // gives k = 5, so the close cross runs from m - 4 to m + 4.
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
      // A maximized panel shows a restore shape: a smaller box shifted down and left, with the top
      // and right edges of a second box behind it.
      if (s.Maximized) {
        p.drawRect(m.x() - k + 2, m.y() - k + 4, 2 * k - 4, 2 * k - 4);
        p.drawLine(m.x() - k + 4, m.y() - k + 2, m.x() + k, m.y() - k + 2);
        p.drawLine(m.x() + k, m.y() - k + 2, m.x() + k, m.y() + k - 4);
      } else {
        p.drawRect(m.x() - k, m.y() - k, 2 * k, 2 * k);
        // The second line doubles the top edge into a title bar.
        p.drawLine(m.x() - k, m.y() - k + 1, m.x() + k, m.y() - k + 1);
      }
      break;
    case TZRKPanelBtnKind::pbClose:
      // Only the cross is antialiased, with a heavier fractional pen: 1.4 pixels at 96 dpi and 2.1
      // at 144 dpi.
      p.setRenderHint(QPainter::Antialiasing, true);
      pen.setWidthF(std::max(1.0, dpi / 96.0 * 1.4));
      p.setPen(pen);
      p.drawLine(QPointF(m.x() - k + 1, m.y() - k + 1), QPointF(m.x() + k - 1, m.y() + k - 1));
      p.drawLine(QPointF(m.x() + k - 1, m.y() - k + 1), QPointF(m.x() - k + 1, m.y() + k - 1));
      break;
  }
  p.restore();
}

void DrawTabGlyph(QPainter& p, const QRect& r, TZRKTabBtnKind kind, const QColor& c, int dpi) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF m = QRectF(r).center();
  const double k = std::max(2.5, r.width() / 4.5);
  switch (kind) {
    case TZRKTabBtnKind::tbClose: {
      QPen pen(c);
      pen.setWidthF(std::max(1.0, dpi / 96.0 * 1.3));
      p.setPen(pen);
      p.drawLine(QPointF(m.x() - k + 0.5, m.y() - k + 0.5),
                 QPointF(m.x() + k - 0.5, m.y() + k - 0.5));
      p.drawLine(QPointF(m.x() + k - 0.5, m.y() - k + 0.5),
                 QPointF(m.x() - k + 0.5, m.y() + k - 0.5));
      break;
    }
    case TZRKTabBtnKind::tbLeft:
    case TZRKTabBtnKind::tbRight: {
      // d flips the triangle: the tip sits 0.8 k toward the pointing side and the base 0.6 k
      // behind it, so tbLeft points left and tbRight points right.
      const double d = kind == TZRKTabBtnKind::tbLeft ? -1 : 1;
      QPolygonF tri;
      tri << QPointF(m.x() + d * k * 0.8, m.y()) << QPointF(m.x() - d * k * 0.6, m.y() - k)
          << QPointF(m.x() - d * k * 0.6, m.y() + k);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(tri);
      break;
    }
    case TZRKTabBtnKind::tbMenu: {
      QPolygonF tri;
      tri << QPointF(m.x() - k, m.y() - k * 0.2) << QPointF(m.x() + k, m.y() - k * 0.2)
          << QPointF(m.x(), m.y() + k * 0.9);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(tri);
      // Adds a bar above the down-pointing triangle. It is at least one pixel high and grows with
      // dpi.
      p.fillRect(QRectF(m.x() - k, m.y() - k * 0.9, 2 * k, std::max(1.0, dpi / 96.0)), c);
      break;
    }
  }
  p.restore();
}

}  // namespace

// Built once on first use and then shared; the manager returns it whenever no painter has been
// assigned.
const TZRKDefaultDockPainter& TZRKDefaultDockPainter::Instance() {
  static const TZRKDefaultDockPainter painter;
  return painter;
}

// Fixed parts are scaled from 96-dpi values, while the caption, tab and pin-area heights also
// follow the font height. With a text height of 16 at 96 dpi, ButtonSize is 15, CaptionHeight is
// max(16, 15) + 6 = 22, TabHeight is 23 and TabCloseSize is min(14, 21) = 14.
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
  // Capped at two pixels less than the tab height, so the close button fits inside short tabs.
  m.TabCloseSize = std::min(Scale(14, dpi), m.TabHeight - 2);
  m.TabButtonWidth = Scale(16, dpi);
  m.TabSpacing = Scale(1, dpi);
  return m;
}

int TZRKDefaultDockPainter::TabWidth(int dpi, const QFont& font, const QString& text,
                                     bool document) const {
  // The tab width is the text advance plus padding; document tabs get 8 more units of padding than
  // tool tabs.
  return QFontMetrics(font).horizontalAdvance(text) + Scale(document ? 24 : 16, dpi);
}

void TZRKDefaultDockPainter::PaintSiteBackground(QPainter& p, const QRect& r, int) const {
  p.fillRect(r, ColoursOf(p).Back);
}

// The text starts 6 units in. When a buttons rectangle is valid, the text stops 4 units before it;
// an invalid one lets the text run to the caption's right edge.
void TZRKDefaultDockPainter::PaintCaption(QPainter& p, const QRect& r, const QRect& buttons,
                                          const QString& text, bool active, int dpi) const {
  const Colours c = ColoursOf(p);
  p.fillRect(r, active ? c.Accent : c.Back);
  p.setPen(active ? c.AccentText : c.DimText);
  QRect tr = r.adjusted(Scale(6, dpi), 0, 0, 0);
  if (buttons.isValid()) tr.setRight(buttons.left() - Scale(4, dpi));
  // The width is clamped to zero because a narrow caption with buttons can leave tr with a
  // negative width.
  const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, tr.width()));
  p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, shown);
  // A dotted grip after the text, as tool windows show it.
  const int x0 = tr.left() + p.fontMetrics().horizontalAdvance(shown) + Scale(8, dpi);
  // The grip is drawn only if a few pixels remain after the text. Each 4-pixel step draws three
  // dots in a zigzag at the centre minus 2, the centre, and the centre plus 2.
  if (x0 < tr.right() - 4) {
    p.setPen(active ? c.ActiveGrip : c.Grip);
    const int y = r.center().y() - 2;
    for (int x = x0; x < tr.right() - 2; x += 4) {
      p.drawPoint(x, y);
      p.drawPoint(x + 2, y + 2);
      p.drawPoint(x, y + 4);
    }
  }
}

// The glyph follows the caption: it uses accent text on an active caption and dim text otherwise.
// A fill is drawn only while the button is hot or pressed, picking one of four shades by pressed
// and active. A pressed button on an inactive caption gets the full accent fill, so its glyph
// switches to accent text.
void TZRKDefaultDockPainter::PaintCaptionButton(QPainter& p, const QRect& r, TZRKPanelBtnKind kind,
                                                const TZRKButtonState& s, int dpi) const {
  const Colours c = ColoursOf(p);
  QColor glyph = s.Active ? c.AccentText : c.DimText;
  if (s.Hot || s.Down) {
    p.fillRect(
        r, s.Down ? (s.Active ? c.AccentDown : c.Accent) : (s.Active ? c.AccentHot : c.HotBack));
    if (s.Down && !s.Active) glyph = c.AccentText;
  }
  DrawGlyph(p, r, kind, s, glyph, dpi);
}

void TZRKDefaultDockPainter::PaintTabStrip(QPainter& p, const QRect& r, bool document, bool active,
                                           int dpi) const {
  const Colours c = ColoursOf(p);
  p.fillRect(r, c.Back);
  if (document) {
    QRect line = r;
    // The bottom line is Scale(1, dpi) + 1 pixels tall, because a QRect includes both its top and
    // bottom rows; at 96 dpi it is 2 pixels. It uses the accent colour when the area is active.
    line.setTop(r.bottom() - Scale(1, dpi));
    p.fillRect(line, active ? c.Accent : c.Border);
  }
}

// Document and tool tabs are styled in opposite ways. A selected document tab is filled with the
// accent, or with the border colour when its area is inactive. A selected tool tab takes the base
// colour with accent text and a three-sided border that is open at the top. The hot state applies
// only to tabs that are not selected.
void TZRKDefaultDockPainter::PaintTab(QPainter& p, const QRect& r, const QString& text,
                                      const TZRKTabState& s, int dpi) const {
  const Colours c = ColoursOf(p);
  QColor back = c.Back, fore = c.DimText;
  if (s.Document) {
    if (s.Selected) {
      back = s.Active ? c.Accent : c.Border;
      fore = s.Active ? c.AccentText : c.Text;
    } else if (s.Hot) {
      back = c.AccentHot;
      fore = c.AccentText;
    }
  } else {
    if (s.Selected) {
      back = c.SelectedTab;
      fore = c.Accent;
    } else if (s.Hot) {
      back = c.HotTab;
      fore = c.Accent;
    }
  }
  p.fillRect(r, back);
  if (!s.Document && s.Selected) {
    p.setPen(c.Border);
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  p.setPen(fore);
  int right = Scale(4, dpi);
  // Space for the close button comes from the same Metrics call the layout uses, so the reserved
  // gap matches TabCloseSize.
  if (s.HasClose) right = Metrics(dpi, p.font()).TabCloseSize + Scale(4, dpi);
  const QRect tr = r.adjusted(Scale(8, dpi), 0, -right, 0);
  p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, tr.width())));
}

void TZRKDefaultDockPainter::PaintTabButton(QPainter& p, const QRect& r, TZRKTabBtnKind kind,
                                            bool document, const TZRKTabButtonState& s,
                                            int dpi) const {
  const Colours c = ColoursOf(p);
  if (kind == TZRKTabBtnKind::tbClose) {
    // Shown on the selected tab and under the mouse, as document tabs do.
    if (!s.TabSelected && !s.TabHot && !s.Hot) return;
    // The close glyph sits on an accent fill in exactly the cases where PaintTab fills the tab
    // with an accent: a selected document tab in an active area, or a hot document tab. Tool tabs
    // never count as on accent.
    const bool onAccent = document && (s.TabSelected ? s.AreaActive : s.TabHot);
    QColor glyph = onAccent ? c.AccentText : c.DimText;
    if (s.Hot || s.Down) {
      p.fillRect(r, s.Down ? c.AccentDown : (onAccent ? c.AccentHot : c.HotBack));
      if (s.Down) glyph = c.AccentText;
    }
    DrawTabGlyph(p, r, kind, glyph, dpi);
    return;
  }
  // For scroll and menu buttons, a disabled glyph is faded 35% of the way from the background
  // toward dim text, and a disabled button gets no hover or press fill.
  QColor glyph = s.Enabled ? c.DimText : Mix(c.Back, c.DimText, 0.35);
  if (s.Enabled && (s.Hot || s.Down)) {
    p.fillRect(r, s.Down ? c.Accent : c.HotBack);
    if (s.Down) glyph = c.AccentText;
  }
  DrawTabGlyph(p, r, kind, glyph, dpi);
}

// Orientation and dpi are ignored; only the hot state changes the fill.
void TZRKDefaultDockPainter::PaintSplitter(QPainter& p, const QRect& r, bool, bool hot, int) const {
  const Colours c = ColoursOf(p);
  p.fillRect(r, hot ? c.HotBack : c.Back);
}

void TZRKDefaultDockPainter::PaintPinArea(QPainter& p, const QRect& r, TZRKSide, int) const {
  p.fillRect(r, ColoursOf(p).Back);
}

// A bar t = 6 units thick runs along the tab's edge on the given side, and the text is laid out
// beside the bar. For the left and right sides the painter is rotated 90 degrees about the tab's
// centre so the text reads downward, which is why the text rect swaps width and height.
void TZRKDefaultDockPainter::PaintPinTab(QPainter& p, const QRect& r, const QString& text,
                                         TZRKSide side, bool hot, int dpi) const {
  const Colours c = ColoursOf(p);
  const int t = Scale(6, dpi);
  QRect barRect = r;
  switch (side) {
    case TZRKSide::sdLeft:
      barRect.setWidth(t);
      break;
    case TZRKSide::sdRight:
      // right() is left + width - 1, so adding 1 makes the bar exactly t pixels wide; the bottom
      // side uses the same rule.
      barRect.setLeft(r.right() - t + 1);
      break;
    case TZRKSide::sdTop:
      barRect.setHeight(t);
      break;
    case TZRKSide::sdBottom:
      barRect.setTop(r.bottom() - t + 1);
      break;
  }
  p.fillRect(barRect, hot ? c.Accent : c.Border);
  p.save();
  p.setPen(hot ? c.Accent : c.DimText);
  const bool vertical = side == TZRKSide::sdLeft || side == TZRKSide::sdRight;
  QRect tr;
  if (vertical) {
    p.translate(r.center());
    p.rotate(90);
    tr = QRect(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    // After the rotation, local +y points to the screen's left. So a left-side tab loses t from
    // the bottom of its text rect, and a right-side tab loses t from the top.
    tr.adjust(Scale(4, dpi), side == TZRKSide::sdRight ? t : 0, 0,
              side == TZRKSide::sdLeft ? -t : 0);
  } else {
    tr = r.adjusted(Scale(4, dpi), side == TZRKSide::sdTop ? t : 0, 0,
                    side == TZRKSide::sdBottom ? -t : 0);
  }
  p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, tr.width())));
  p.restore();
}

void TZRKDefaultDockPainter::PaintPanelFrame(QPainter& p, const QRect& r, bool active, int) const {
  const Colours c = ColoursOf(p);
  p.setPen(active ? c.Accent : c.Border);
  p.setBrush(Qt::NoBrush);
  // Shrinking by one pixel on the right and bottom keeps the outline inside r, because drawRect
  // with a one-pixel pen reaches one pixel past those edges.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TZRKDefaultDockPainter::PaintFloatingFrame(QPainter& p, const QRect& r, bool active,
                                                int) const {
  const Colours c = ColoursOf(p);
  p.fillRect(r, c.Back);
  p.setPen(active ? c.Accent : c.Grip);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Draws a rounded tile holding an inner window that is inset by a fifth of the tile's size on each
// side. The part of that window the drop would fill is shaded: half of it for a side, or all of it
// inset by 2 pixels for the centre.
void TZRKDefaultDockPainter::PaintHotSpot(QPainter& p, const QRect& r, TZRKHotSpotKind kind,
                                          bool hot, int dpi) const {
  const Colours c = ColoursOf(p);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(hot ? c.Accent : c.Grip, 1));
  p.setBrush(c.Back);
  // The half-pixel inset puts the antialiased one-pixel outline on pixel centres, so it stays
  // sharp.
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), Scale(3, dpi), Scale(3, dpi));
  // A small window with the docked part shaded, and an arrow pointing to it.
  const QRect inner = r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5);
  p.setPen(QPen(c.Accent, 1));
  p.setBrush(c.Base);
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
  p.fillRect(part, hot ? c.Accent : c.AccentHot);
  p.restore();
}

// Draws a translucent accent fill (alpha 70 of 255) with a w-wide outline kept inside r. The rect
// is inset by half the pen width, rounded so odd widths still fit: w = 3 insets it by 1 at the
// top-left and 2 at the bottom-right.
void TZRKDefaultDockPainter::PaintDragRect(QPainter& p, const QRect& r, int dpi) const {
  const Colours c = ColoursOf(p);
  QColor fill = c.Accent;
  fill.setAlpha(70);
  p.fillRect(r, fill);
  QPen pen(c.Accent);
  const int w = std::max(1, Scale(3, dpi));
  pen.setWidth(w);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2));
}
