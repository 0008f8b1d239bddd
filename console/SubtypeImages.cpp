/*
 * Draws the built-in subtype icons and the side-panel glyphs in code with QPainter. kGlyphs pairs
 * each subtype GUID with a shape, a fill colour and an optional letter. A glyph's position in
 * kGlyphs is its image index, with the two method arrows at 0 and 1. Draw renders one glyph onto a
 * transparent square pixmap. MakeIcon collects renders at five sizes into one QIcon.
 * BuiltInSubtypeImage maps a GUID to its index, and BuiltInImage turns an index back into an icon.
 */
#include "console/SubtypeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

#include "logmsg/Subtypes.h"

namespace ostro::console {
namespace {

// Shape decides the outline drawn. EnterArrow, LeaveArrow and Note also skip the letter step.
enum class Shape { EnterArrow, LeaveArrow, Disc, Square, Diamond, Triangle, Note };

struct Glyph {
  const ostro::Guid* Subtype;  // null for the two method images
  Shape Form;
  QRgb Colour;
  char Letter;  // 0 for none
};

// clang-format off
const std::array kGlyphs = {
  Glyph{nullptr,                 Shape::EnterArrow, 0x2e7d32, 0},
  Glyph{nullptr,                 Shape::LeaveArrow, 0x6d4c41, 0},
  Glyph{&SubtypeString,          Shape::Disc,     0x1e88e5, 'S'},
  Glyph{&SubtypeNumber,          Shape::Disc,     0x3949ab, '#'},
  Glyph{&SubtypeDateTime,        Shape::Disc,     0x00897b, 'D'},
  Glyph{&SubtypeObject,          Shape::Square,   0x5e35b1, 'O'},
  Glyph{&SubtypeSourceCode,      Shape::Square,   0x455a64, '{'},
  Glyph{&SubtypeGraphic,         Shape::Square,   0x00838f, 'G'},
  Glyph{&SubtypeWarning,         Shape::Triangle, 0xf9a825, '!'},
  Glyph{&SubtypeError,           Shape::Disc,     0xe53935, 'x'},
  Glyph{&SubtypeFatal,           Shape::Diamond,  0xb71c1c, '!'},
  Glyph{&SubtypeInformation,     Shape::Disc,     0x039be5, 'i'},
  Glyph{&SubtypeException,       Shape::Diamond,  0xd84315, 'E'},
  Glyph{&SubtypeBinary,          Shape::Square,   0x546e7a, 'B'},
  Glyph{&SubtypeControl,         Shape::Square,   0x757575, 'C'},
  Glyph{&SubtypeFlow,            Shape::Disc,     0x757575, 'F'},
  Glyph{&SubtypeTimeMark,        Shape::Disc,     0x8e24aa, 'T'},
  Glyph{&SubtypeCurrency,        Shape::Disc,     0x43a047, '$'},
  Glyph{&SubtypeWindowMessage,   Shape::Square,   0x6d4c41, 'W'},
  Glyph{&SubtypeComment,         Shape::Note,     0xfbc02d, 0},
  Glyph{&SubtypePoint,           Shape::Disc,     0x00acc1, 'P'},
  Glyph{&SubtypeRect,            Shape::Square,   0x00acc1, 'R'},
  Glyph{&SubtypePointer,         Shape::Disc,     0x78909c, '*'},
  Glyph{&SubtypeBoolean,         Shape::Disc,     0x7cb342, 'b'},
  Glyph{&SubtypeTableData,       Shape::Square,   0x3949ab, 'T'},
  Glyph{&SubtypeDataSetStructure, Shape::Square,  0x303f9f, 'S'},
  Glyph{&SubtypeImageList,       Shape::Square,   0x00838f, 'L'},
  Glyph{&SubtypeComponent,       Shape::Square,   0x5e35b1, 'C'},
  Glyph{&SubtypeEnumeration,     Shape::Square,   0x8e24aa, 'e'},
  Glyph{&SubtypeSet,             Shape::Square,   0x8e24aa, 's'},
  Glyph{&SubtypeHtml,            Shape::Square,   0xef6c00, 'H'},
  Glyph{&SubtypeStringList,      Shape::Square,   0x1e88e5, 'L'},
  Glyph{&SubtypeCounter,         Shape::Disc,     0x6d4c41, 'c'},
  Glyph{&SubtypeCounterInc,      Shape::Disc,     0x2e7d32, '+'},
  Glyph{&SubtypeCounterDec,      Shape::Disc,     0xc62828, '-'},
};
// clang-format on

QPixmap Canvas(int size) {
  // Every pixmap starts fully transparent, so only the drawn shape shows.
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QPixmap Draw(const Glyph& glyph, int size) {
  QPixmap pixmap = Canvas(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour(glyph.Colour);
  const qreal s = size;
  // The shared box leaves an 8% margin on each side, so a 16-pixel icon draws within about 1.3 to
  // 14.7 pixels.
  const QRectF box(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
  // The outline is a darker shade of the fill colour, and its width scales with size, for example
  // 1 pixel at 16 and 3 at 48.
  p.setPen(QPen(colour.darker(130), s / 16.0));
  p.setBrush(colour);
  switch (glyph.Form) {
    case Shape::EnterArrow:
    case Shape::LeaveArrow: {
      // The two arrows are mirror images. A shaft a third of the head's half-height runs to the
      // middle, and the head fills the rest. Enter points right and leave points left.
      const bool enter = glyph.Form == Shape::EnterArrow;
      QPainterPath path;
      const qreal y = s / 2, h = s * 0.3;
      if (enter) {
        path.moveTo(s * 0.1, y - h / 3);
        path.lineTo(s * 0.5, y - h / 3);
        path.lineTo(s * 0.5, y - h);
        path.lineTo(s * 0.92, y);
        path.lineTo(s * 0.5, y + h);
        path.lineTo(s * 0.5, y + h / 3);
        path.lineTo(s * 0.1, y + h / 3);
      } else {
        path.moveTo(s * 0.9, y - h / 3);
        path.lineTo(s * 0.5, y - h / 3);
        path.lineTo(s * 0.5, y - h);
        path.lineTo(s * 0.08, y);
        path.lineTo(s * 0.5, y + h);
        path.lineTo(s * 0.5, y + h / 3);
        path.lineTo(s * 0.9, y + h / 3);
      }
      path.closeSubpath();
      p.drawPath(path);
      // The arrows return early, skipping the letter step.
      return pixmap;
    }
    case Shape::Disc:
      p.drawEllipse(box);
      break;
    case Shape::Square:
      p.drawRoundedRect(box, s * 0.18, s * 0.18);
      break;
    case Shape::Diamond: {
      // The diamond touches points 4% in from each edge.
      QPolygonF d{{s / 2, s * 0.04}, {s * 0.96, s / 2}, {s / 2, s * 0.96}, {s * 0.04, s / 2}};
      p.drawPolygon(d);
      break;
    }
    case Shape::Triangle: {
      QPolygonF t{{s / 2, s * 0.06}, {s * 0.96, s * 0.92}, {s * 0.04, s * 0.92}};
      p.drawPolygon(t);
      break;
    }
    case Shape::Note: {
      QPolygonF n{{s * 0.14, s * 0.08}, {s * 0.66, s * 0.08}, {s * 0.88, s * 0.3},
                  {s * 0.88, s * 0.92}, {s * 0.14, s * 0.92}};
      p.drawPolygon(n);
      p.setPen(QPen(colour.darker(180), s / 14.0));
      // The note's three ruled lines use a darker, thinner pen than the outline.
      for (qreal y : {0.42, 0.58, 0.74}) p.drawLine(QPointF(s * 0.26, s * y), QPointF(s * 0.76, s * y));
      // The note returns early and never gets a letter.
      return pixmap;
    }
  }
  // A zero Letter draws no character.
  if (glyph.Letter) {
    QFont font;
    // A triangle gets a smaller font, and its text box is pushed down so the letter sits in the
    // wider lower part of the shape.
    font.setPixelSize(static_cast<int>(s * (glyph.Form == Shape::Triangle ? 0.5 : 0.62)));
    font.setBold(true);
    p.setFont(font);
    // A triangle's letter is dark; every other shape gets a white letter.
    p.setPen(glyph.Form == Shape::Triangle ? QColor(0x3e2723) : QColor(Qt::white));
    QRectF text = glyph.Form == Shape::Triangle ? QRectF(0, s * 0.22, s, s * 0.7) : QRectF(0, 0, s, s);
    p.drawText(text, Qt::AlignCenter, QString(QChar(glyph.Letter)));
  }
  return pixmap;
}

QIcon MakeIcon(const std::function<QPixmap(int)>& draw) {
  QIcon icon;
  // Each icon holds pixmaps at 16, 20, 24, 32 and 48 pixels, and QIcon chooses among them by
  // requested size.
  for (int size : {16, 20, 24, 32, 48}) icon.addPixmap(draw(size));
  return icon;
}

}  // namespace

int BuiltInSubtypeImage(const ostro::Guid& subtype) {
  // Starts at 2 because the two method entries carry no subtype pointer to compare. Returns the
  // first match, or -1 when none matches.
  for (size_t i = 2; i < kGlyphs.size(); ++i)
    if (*kGlyphs[i].Subtype == subtype) return static_cast<int>(i);
  return -1;
}

int BuiltInImageCount() { return static_cast<int>(kGlyphs.size()); }

QIcon BuiltInImage(int index) {
  if (index < 0 || index >= BuiltInImageCount()) return {};
  // The index is checked first, so the lambda never reads outside kGlyphs.
  return MakeIcon([index](int size) { return Draw(kGlyphs[index], size); });
}

// A folder outline with a tab on its upper left.
QIcon FolderGlyph() {
  return MakeIcon([](int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0xc08a1e), s / 16.0));
    p.setBrush(QColor(0xf2b84b));
    QPainterPath path;
    path.moveTo(s * 0.06, s * 0.22);
    path.lineTo(s * 0.4, s * 0.22);
    path.lineTo(s * 0.5, s * 0.32);
    path.lineTo(s * 0.94, s * 0.32);
    path.lineTo(s * 0.94, s * 0.84);
    path.lineTo(s * 0.06, s * 0.84);
    path.closeSubpath();
    p.drawPath(path);
    return pixmap;
  });
}

// A rounded page with three lines. A persistent view gets one colour and a temporary view another,
// which tells them apart in the Views panel.
QIcon ViewGlyph(bool persistent) {
  return MakeIcon([persistent](int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QColor colour = persistent ? QColor(0x1e88e5) : QColor(0x8e99a4);
    p.setPen(QPen(colour.darker(130), s / 16.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.76), s * 0.1, s * 0.1);
    p.setPen(QPen(colour, s / 10.0));
    for (qreal y : {0.34, 0.5, 0.66}) p.drawLine(QPointF(s * 0.24, s * y), QPointF(s * 0.76, s * y));
    return pixmap;
  });
}

// A window-like box with a dark title strip across its top.
QIcon ProcessGlyph() {
  return MakeIcon([](int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0x37474f), s / 16.0));
    p.setBrush(QColor(0x90a4ae));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.14, s * 0.88, s * 0.72), s * 0.1, s * 0.1);
    p.setBrush(QColor(0x37474f));
    p.drawRect(QRectF(s * 0.06, s * 0.14, s * 0.88, s * 0.18));
    return pixmap;
  });
}

QIcon ThreadGlyph() {
  return MakeIcon([](int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath path;
    path.moveTo(s * 0.2, s * 0.15);
    // One S-shaped cubic curve with a thick, round-capped pen and no fill.
    path.cubicTo(s * 0.9, s * 0.3, s * 0.1, s * 0.7, s * 0.8, s * 0.85);
    p.setPen(QPen(QColor(0x00897b), s / 7.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    return pixmap;
  });
}

}  // namespace ostro::console
