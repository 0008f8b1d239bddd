/*
 * Draws the style editor's small pictures in code at run time: named triangle images for margin
 * handles and margin arrows, a pipette cursor, and command icons. ArtImage keeps each drawn image
 * in a function-local hash keyed by name, so a name is drawn once. PickCursor builds its cursor
 * once in a static initialiser. ArtIcon redraws on every call, painting each name on a 16-unit
 * grid scaled to several pixel sizes. An unknown name throws in MakeImage but gives blank
 * transparent pixmaps in IconPixmap.
 */
#include "styleeditor/Art.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <stdexcept>

namespace ostro::styleeditor {

namespace {

// Premultiplied ARGB filled with transparent, so pixels the painter leaves untouched stay
// see-through.
QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A solid triangle pointing at dir (0 left, 1 up, 2 right, 3 down) in a box.
QImage Triangle(int size, int dir, QColor fill, QColor edge) {
  // s is the last pixel coordinate and m its middle; every vertex is inset by 1 so the 1-pixel
  // edge stays inside the box. Example: size 8 gives s = 7 and m = 3.5, and dir 2 puts the tip at
  // (6, 3.5) with the base on x = 1.
  QImage img = Blank(size, size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size - 1, m = s / 2;
  QPolygonF poly;
  switch (dir) {
    case 0: poly << QPointF(1, m) << QPointF(s - 1, 1) << QPointF(s - 1, s - 1); break;
    case 1: poly << QPointF(m, 1) << QPointF(s - 1, s - 1) << QPointF(1, s - 1); break;
    case 2: poly << QPointF(s - 1, m) << QPointF(1, 1) << QPointF(1, s - 1); break;
    // Any dir other than 0, 1 or 2 falls here and points down.
    default: poly << QPointF(m, s - 1) << QPointF(1, 1) << QPointF(s - 1, 1); break;
  }
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawPolygon(poly);
  return img;
}

// Handles are 8 pixels with a white edge, margin arrows 11 pixels with an edge the same colour as
// the fill. The VL handle points right and VR points left, each toward the line it marks.
QImage MakeImage(const QString& name) {
  const QColor handle(0x20, 0x60, 0xD0), handleEdge(Qt::white);
  if (name == "HANDLE_VL") return Triangle(8, 2, handle, handleEdge);  // points at its line
  if (name == "HANDLE_VR") return Triangle(8, 0, handle, handleEdge);
  if (name == "HANDLE_HT") return Triangle(8, 3, handle, handleEdge);
  if (name == "HANDLE_HB") return Triangle(8, 1, handle, handleEdge);
  const QColor arrow(0x51, 0x51, 0x51), arrowEdge(0x51, 0x51, 0x51);
  if (name == "MARGINS_LEFT") return Triangle(11, 0, arrow, arrowEdge);
  if (name == "MARGINS_UP") return Triangle(11, 1, arrow, arrowEdge);
  if (name == "MARGINS_RIGHT") return Triangle(11, 2, arrow, arrowEdge);
  if (name == "MARGINS_DOWN") return Triangle(11, 3, arrow, arrowEdge);
  // ArtImage inserts only after this returns, so an unknown name is never cached and throws again
  // on every call.
  throw std::runtime_error("The picture " + name.toStdString() + " is not known.");
}

// The scale lets every picture use the same 16-unit coordinates whatever the pixel size: size 32
// gives a factor of 2, size 24 a factor of 1.5.
QPixmap IconPixmap(const QString& name, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  const QColor ink(0x42, 0x42, 0x4A), blue(0x2F, 0x6F, 0xD0), paper(Qt::white);
  p.setPen(QPen(ink, 1));
  // A page with a folded top-right corner, used by "new".
  auto page = [&] {
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10, 1.5);
    path.lineTo(12.5, 4);
    path.lineTo(12.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    p.setBrush(paper);
    p.drawPath(path);
  };
  // A white lower rectangle overlapped by a coloured upper one; the four layer icons differ only
  // in colour and the mark drawn on the coloured part afterwards.
  auto layer = [&](QColor c) {
    p.setBrush(paper);
    p.drawRect(QRectF(1.5, 8.5, 10, 6));
    p.setBrush(c);
    p.drawRect(QRectF(4.5, 2.5, 10, 6));
  };
  if (name == "new") {
    page();
    p.setPen(QPen(blue, 1.5));
    p.drawLine(QPointF(11, 10), QPointF(15, 10));
    p.drawLine(QPointF(13, 8), QPointF(13, 12));
  } else if (name == "open") {
    p.setBrush(QColor(0xE8, 0xC0, 0x60));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 3, 5, 1.5));
  } else if (name == "save") {
    p.setBrush(blue);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
  } else if (name == "cut") {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 10, 4, 4));
    p.drawEllipse(QRectF(10, 10, 4, 4));
    p.drawLine(QPointF(5, 10), QPointF(11, 2));
    p.drawLine(QPointF(11, 10), QPointF(5, 2));
  } else if (name == "copy") {
    p.setBrush(paper);
    p.drawRect(QRectF(1.5, 1.5, 8, 10));
    p.drawRect(QRectF(6.5, 4.5, 8, 10));
  } else if (name == "paste") {
    p.setBrush(QColor(0xC8, 0x9A, 0x5A));
    p.drawRect(QRectF(2.5, 2.5, 10, 12));
    p.setBrush(paper);
    p.drawRect(QRectF(6.5, 6.5, 8, 8));
  } else if (name == "color-layer") {
    layer(QColor(0xE0, 0x40, 0x40));
  } else if (name == "stretch-layer") {
    layer(QColor(0x40, 0xA0, 0x60));
    p.drawLine(QPointF(6, 5.5), QPointF(13, 5.5));
  } else if (name == "center-layer") {
    layer(QColor(0x40, 0x80, 0xD0));
    p.drawEllipse(QPointF(9.5, 5.5), 1.2, 1.2);
  } else if (name == "tile-layer") {
    layer(QColor(0xD0, 0xA0, 0x30));
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 8.5));
  } else if (name == "zoom") {
    p.setBrush(paper);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
  } else if (name == "dpi") {
    p.setBrush(paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.drawLine(QPointF(5, 14.5), QPointF(11, 14.5));
    // The point size is in the scaled 16-unit coordinates, so the text grows with the icon size.
    p.setFont(QFont("Sans", 5, QFont::Bold));
    p.drawText(QRectF(1.5, 2.5, 13, 9), Qt::AlignCenter, "dpi");
  } else if (name == "reload") {
    p.setPen(QPen(blue, 1.6));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 30 degrees and runs 280, leaving a
    // gap near the top right where the arrowhead sits.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 280 * 16);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(14.5, 5.5), QPointF(9.5, 5.5)}));
  } else if (name == "element") {
    p.setBrush(QColor(0x6A, 0x8F, 0xC8));
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.setBrush(paper);
    p.drawRect(QRectF(2.5, 3.5, 11, 3));
  } else if (name == "style" || name == "app") {
    // A docking window: a caption, a left panel and a document area.
    p.setBrush(QColor(0xF2, 0xEF, 0xEF));
    p.drawRoundedRect(QRectF(1, 1.5, 14, 13), 1.5, 1.5);
    p.setBrush(blue);
    p.drawRect(QRectF(1, 1.5, 14, 3));
    p.setBrush(QColor(0xDB, 0xCE, 0xCC));
    p.drawRect(QRectF(1, 4.5, 5, 10));
    // "app" is the "style" picture with one extra diagonal stroke over the document area.
    if (name == "app") {
      p.setPen(QPen(QColor(0xE0, 0x60, 0x20), 1.6));
      p.drawLine(QPointF(8, 13), QPointF(14, 7));
    }
  }
  // A name matching no branch returns the transparent pixmap unchanged.
  return pm;
}

}  // namespace

const QImage& ArtImage(const QString& name) {
  static QHash<QString, QImage> cache;
  auto it = cache.find(name);
  // The image is inserted only after MakeImage succeeds, so a throw leaves the cache unchanged.
  if (it == cache.end()) it = cache.insert(name, MakeImage(name));
  return *it;
}

const QCursor& PickCursor() {
  // The static lambda runs on the first call only; later calls return the same cursor.
  static const QCursor cursor = [] {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A pipette from the bottom-left tip (the hot spot) up to the right.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 21), QPointF(15, 8));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 21), QPointF(15, 8));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(17.5, 5.5), 4, 4);
    p.end();
    // The hot spot (1, 22) lies by the start of the stem at (2, 21), so the pick happens at the
    // pipette's tip.
    return QCursor(pm, 1, 22);
  }();
  return cursor;
}

QIcon ArtIcon(const QString& name) {
  QIcon icon;
  // Each size is painted separately rather than scaled from one bitmap, so the 1-unit lines stay
  // sharp at every size.
  for (int size : {16, 24, 32, 48}) icon.addPixmap(IconPixmap(name, size));
  return icon;
}

}  // namespace ostro::styleeditor
