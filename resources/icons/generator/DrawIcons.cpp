// Draws the pictures of the console's image lists into PNG files:
//   ostro-draw-icons <resources/icons folder>
// The PNGs are committed; run this again after changing a picture here.
// Every picture is our own drawing: shapes and short labels on 16 x 16 pixels.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {

// save() allocates kSize x kSize images; the helpers below draw between 0.5 and 15.5, so they
// assume a 16-pixel canvas.
constexpr int kSize = 16;

// Takes 0xRRGGBB; QColor::fromRgb ignores the alpha byte, so every colour is opaque. The only
// transparent pixels are those left unpainted after save() fills the image with transparent.
QColor C(unsigned rgb) {
  return QColor::fromRgb(rgb);
}

// The font is sized in pixels rather than points, so glyphs don't depend on screen DPI. Full
// hinting snaps strokes to whole pixels, which keeps them readable at 7 to 12 pixels.
void Label(QPainter& p, const QRectF& r, const QString& text, QColor color, int px,
           bool bold = true) {
  QFont f("DejaVu Sans");
  f.setPixelSize(px);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  p.setFont(f);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

// A rounded square in color with a label.
std::function<void(QPainter&)> Badge(unsigned color, QString text, int px = 9,
                                     unsigned ink = 0xFFFFFF) {
  // The lambda captures its arguments by value, so the drawing can be stored in the subtypes array
  // and run later by save(). The half-pixel rectangle puts the 1-pixel outline on pixel centres so
  // it renders crisp; the outline is a darker shade of the fill.
  return [=](QPainter& p) {
    QColor c = C(color);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    Label(p, QRectF(0, 0, 16, 16), text, C(ink), px);
  };
}

// Same scheme as Badge but a circle, and the label is always white.
std::function<void(QPainter&)> Disc(unsigned color, QString text, int px = 10) {
  return [=](QPainter& p) {
    QColor c = C(color);
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(c);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    Label(p, QRectF(0, 0, 16, 16), text, Qt::white, px);
  };
}

// Apex at the top centre, base along the bottom. The label box starts at y 4 so the text sits in
// the wider lower part.
std::function<void(QPainter&)> Triangle(unsigned color, QString text) {
  return [=](QPainter& p) {
    QPainterPath path;
    path.moveTo(8, 0.5);
    path.lineTo(15.5, 15);
    path.lineTo(0.5, 15);
    path.closeSubpath();
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(C(color));
    p.drawPath(path);
    Label(p, QRectF(0, 4, 16, 12), text, Qt::black, 9);
  };
}

// enter puts the bracket on the right with the arrow running into it; leave puts it on the left
// with the arrow running out.
std::function<void(QPainter&)> Arrow(unsigned color, bool enter) {
  return [=](QPainter& p) {
    // A bracket (the method) and an arrow going into or out of it.
    p.setPen(QPen(C(0x555555), 1.5));
    p.setBrush(Qt::NoBrush);
    if (enter) {
      p.drawLine(QPointF(12, 2), QPointF(14.5, 2));
      p.drawLine(QPointF(14.5, 2), QPointF(14.5, 14));
      p.drawLine(QPointF(14.5, 14), QPointF(12, 14));
    } else {
      p.drawLine(QPointF(4, 2), QPointF(1.5, 2));
      p.drawLine(QPointF(1.5, 2), QPointF(1.5, 14));
      p.drawLine(QPointF(1.5, 14), QPointF(4, 14));
    }
    QPainterPath a;
    // Example: enter gives x0 = 1 and x1 = 11, so the shaft runs from 1 to 7 and the head from 7
    // to its tip at (11, 8); leave shifts the same arrow 4 pixels right, to end at 15.
    const double x0 = enter ? 1 : 5, x1 = enter ? 11 : 15;
    a.moveTo(x0, 6.5);
    a.lineTo(x1 - 4, 6.5);
    a.lineTo(x1 - 4, 3.5);
    a.lineTo(x1, 8);
    a.lineTo(x1 - 4, 12.5);
    a.lineTo(x1 - 4, 9.5);
    a.lineTo(x0, 9.5);
    a.closeSubpath();
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(C(color));
    p.drawPath(a);
  };
}

// A framed landscape: a sky rectangle, a sun disc and a hill path.
std::function<void(QPainter&)> Picture() {
  return [](QPainter& p) {
    p.setPen(QPen(C(0x3B6EA8), 1));
    p.setBrush(C(0xCFE6FF));
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(C(0xF2C230));
    p.drawEllipse(QRectF(9, 4, 4, 4));
    QPainterPath m;
    m.moveTo(1, 13);
    m.lineTo(6, 6);
    m.lineTo(10, 11);
    m.lineTo(12, 9);
    m.lineTo(15, 13);
    m.closeSubpath();
    p.setBrush(C(0x3C9A4A));
    p.drawPath(m);
  };
}

std::function<void(QPainter&)> Pictures() {
  return [](QPainter& p) {
    // Frames are painted back to front. k = 2 sits at (5.5, 0.5) and k = 0 last at (0.5, 5.5), so
    // the front frame covers the other two and gets the stronger fill.
    for (int k = 2; k >= 0; --k) {
      const double o = k * 2.5;
      p.setPen(QPen(C(0x3B6EA8), 1));
      p.setBrush(k ? C(0xE8F1FB) : C(0xCFE6FF));
      p.drawRect(QRectF(0.5 + o, 5.5 - o, 10, 9));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(C(0x3C9A4A));
    QPainterPath m;
    m.moveTo(1, 14);
    m.lineTo(4.5, 9);
    m.lineTo(8, 14);
    m.closeSubpath();
    p.drawPath(m);
  };
}

// A table with a coloured header row: cols and rows split the area into equal cells.
std::function<void(QPainter&)> Grid(unsigned head, int cols, int rows) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(0x6B7A8F), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    p.fillRect(QRectF(1, 2, 14.5, 3), C(head));
    for (int c = 1; c < cols; ++c) {
      // Example: cols = 3 gives lines at x = 5.5 and 10.5.
      const double x = 0.5 + 15.0 * c / cols;
      p.drawLine(QPointF(x, 2), QPointF(x, 14.5));
    }
    for (int r = 1; r < rows; ++r) {
      // Rows divide the 9 pixels under the header. Example: rows = 3 gives lines at y = 8.5 and
      // 11.5.
      const double y = 5.5 + 9.0 * r / rows;
      p.drawLine(QPointF(1, y), QPointF(15.5, y));
    }
    // The header's lower border is drawn last so it lies over the column lines, which start at the
    // top.
    p.drawLine(QPointF(1, 5.5), QPointF(15.5, 5.5));
  };
}

// A page with one cut corner; the label is drawn at 7 pixels in color so short codes such as "SQL"
// fit.
std::function<void(QPainter&)> Page(unsigned color, QString text) {
  return [=](QPainter& p) {
    QPainterPath d;
    d.moveTo(2.5, 0.5);
    d.lineTo(10.5, 0.5);
    d.lineTo(13.5, 3.5);
    d.lineTo(13.5, 15.5);
    d.lineTo(2.5, 15.5);
    d.closeSubpath();
    p.setPen(QPen(C(0x7A7A7A), 1));
    p.setBrush(Qt::white);
    p.drawPath(d);
    Label(p, QRectF(0, 3, 16, 12), text, C(color), 7);
  };
}

// The darker tab is drawn first and the body after it, so the body hides the tab's lower part.
std::function<void(QPainter&)> Folder(unsigned color) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(color).darker(160), 1));
    p.setBrush(C(color).darker(110));
    p.drawRoundedRect(QRectF(0.5, 2.5, 7, 4), 1, 1);
    p.setBrush(C(color));
    p.drawRoundedRect(QRectF(0.5, 4.5, 15, 10), 1.5, 1.5);
  };
}

// A window frame with a caption bar in caption and an optional label in the client area.
std::function<void(QPainter&)> Window(unsigned caption, QString text) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(0x4A5968), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    p.fillRect(QRectF(1, 2, 14.5, 3), C(caption));
    Label(p, QRectF(0, 5, 16, 10), text, C(0x243447), 7);
  };
}

// A head circle over a rounded shoulder block, both in one colour.
std::function<void(QPainter&)> Person(unsigned color) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(C(color));
    p.drawEllipse(QRectF(4.5, 0.5, 7, 7));
    p.drawRoundedRect(QRectF(1.5, 8.5, 13, 7), 3, 3);
  };
}

// A screen rectangle with a stand and base filled below it.
std::function<void(QPainter&)> Monitor() {
  return [](QPainter& p) {
    p.setPen(QPen(C(0x404850), 1));
    p.setBrush(C(0x7FB4E6));
    p.drawRect(QRectF(0.5, 1.5, 15, 10));
    p.fillRect(QRectF(6, 12, 4, 2), C(0x404850));
    p.fillRect(QRectF(3, 14, 10, 1.5), C(0x404850));
  };
}

// Eight teeth rotated 45 degrees apart about (8, 8) are added to one path with the ring. Winding
// fill plus simplified() merges them, so the outline is stroked once around the whole gear rather
// than around each tooth. The white hub is painted over the result.
std::function<void(QPainter&)> Gears(unsigned color) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(C(color));
    QPainterPath g;
    for (int i = 0; i < 8; ++i) {
      QTransform t;
      t.translate(8, 8);
      t.rotate(45 * i);
      g.addPolygon(t.map(QPolygonF(QRectF(-1.5, -7.5, 3, 4))));
    }
    g.addEllipse(QRectF(2.5, 2.5, 11, 11));
    g.setFillRule(Qt::WindingFill);
    p.drawPath(g.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
  };
}

// A ribbon with a notch at the bottom. The label fits the upper 11 pixels: subtype 37 passes no
// text, while the bookmarks list passes a digit.
std::function<void(QPainter&)> Flag(unsigned color, QString text) {
  return [=](QPainter& p) {
    QPainterPath f;
    f.moveTo(2.5, 0.5);
    f.lineTo(13.5, 0.5);
    f.lineTo(13.5, 15.5);
    f.lineTo(8, 11.5);
    f.lineTo(2.5, 15.5);
    f.closeSubpath();
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(C(color));
    p.drawPath(f);
    Label(p, QRectF(2, 0, 12, 11), text, Qt::white, 9);
  };
}

// empty paints the funnel white (41, empty filter); otherwise it is filled with color (35,
// filter).
std::function<void(QPainter&)> Funnel(unsigned color, bool empty) {
  return [=](QPainter& p) {
    QPainterPath f;
    f.moveTo(0.5, 1.5);
    f.lineTo(15.5, 1.5);
    f.lineTo(9.5, 8.5);
    f.lineTo(9.5, 14.5);
    f.lineTo(6.5, 12.5);
    f.lineTo(6.5, 8.5);
    f.closeSubpath();
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(empty ? QColor(Qt::white) : C(color));
    p.drawPath(f);
  };
}

// A circle with a thick round-capped handle to the lower right.
std::function<void(QPainter&)> Lens() {
  return [](QPainter& p) {
    p.setPen(QPen(C(0x3A4A5A), 2));
    p.setBrush(C(0xD8ECFF));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(C(0x3A4A5A), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
  };
}

// A square with a white label area at the top and a lighter area at the bottom.
std::function<void(QPainter&)> Disk() {
  return [](QPainter& p) {
    p.setPen(QPen(C(0x1F3F73), 1));
    p.setBrush(C(0x2F5FA8));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 1.5, 1.5);
    p.fillRect(QRectF(3, 1, 10, 5), Qt::white);
    p.fillRect(QRectF(9, 2, 2, 3), C(0x2F5FA8));
    p.fillRect(QRectF(3, 9, 10, 6), C(0xDDE6F2));
  };
}

// An outer ring, a white face, and two hands from the centre.
std::function<void(QPainter&)> Clock(unsigned color) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(color).darker(150), 1));
    p.setBrush(C(color));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(C(0x263238), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
  };
}

// A sheet with a coloured header and a 3 x 4 grid of small day marks below it.
std::function<void(QPainter&)> Calendar(unsigned color) {
  return [=](QPainter& p) {
    p.setPen(QPen(C(0x5A5A5A), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 15, 14));
    p.fillRect(QRectF(1, 2, 14.5, 4), C(color));
    p.setPen(Qt::NoPen);
    p.setBrush(C(0x5A5A5A));
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) p.drawRect(QRectF(2.5 + 3 * c, 7.5 + 2.6 * r, 2, 1.6));
  };
}

}  // namespace

// The QGuiApplication has to exist before fonts and painters are used. Exit codes: 2 for a missing
// folder argument, 1 if any file could not be written, 0 if all were written.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: ostro-draw-icons <resources/icons folder>\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  using Draw = std::function<void(QPainter&)>;
  // An entry's position is its index in the subtype list, so the order must follow
  // TZRKSubtypeImage in Icons.h.
  const Draw subtypes[] = {
      Arrow(0x2E9E4F, true),     // 0 enter method
      Arrow(0xC8553D, false),    // 1 leave method
      Disc(0xD93025, "x", 11),   // 2 error
      Triangle(0xF4C20D, "!"),   // 3 warning
      Disc(0x7B1010, "!!", 9),   // 4 fatal
      Badge(0x3B78C2, "ab", 8),  // 5 string
      [](QPainter& p) {          // 6 separator
        p.setPen(QPen(C(0x555555), 2));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.setPen(QPen(C(0x999999), 1, Qt::DotLine));
        p.drawLine(QPointF(1, 4.5), QPointF(15, 4.5));
        p.drawLine(QPointF(1, 11.5), QPointF(15, 11.5));
      },
      Badge(0x5C6BC0, "\u21B7", 11),            // 7 flow
      Clock(0x00897B),                          // 8 time mark
      Disc(0x1A73E8, "i", 11),                  // 9 information
      Badge(0xF6E27A, "\u201C", 12, 0x6B5A00),  // 10 comment
      Disc(0x2E7D32, "$", 11),                  // 11 currency
      Disc(0xE8710A, "\u26A1", 10),             // 12 exception
      Badge(0x6D4C41, "#", 10),                 // 13 counter
      Badge(0x43A047, "+", 12),                 // 14 counter increment
      Badge(0xE53935, "\u2212", 12),            // 15 counter decrement
      Badge(0xE44D26, "<>", 8),                 // 16 HTML
      Badge(0x8E24AA, "?", 10),                 // 17 boolean
      Picture(),                                // 18 bitmap
      Badge(0xFFB300, "\u2605", 11),            // 19 icon
      Gears(0x78909C),                          // 20 object
      Page(0x1565C0, "{}"),                     // 21 source code
      Badge(0x37474F, "01", 8),                 // 22 binary
      Badge(0xB0BEC5, "\u2026", 10, 0x37474F),  // 23 reserved
      Window(0x3949AB, "WM"),                   // 24 windows message
      Grid(0x7CB342, 3, 3),                     // 25 table data
      Badge(0x00ACC1, "\u2022", 12),            // 26 point
      [](QPainter& p) {                         // 27 rect
        p.setPen(QPen(C(0x00838F), 2));
        p.setBrush(C(0xB2EBF2));
        p.drawRect(QRectF(2, 3, 12, 10));
      },
      Badge(0x546E7A, "\u2192", 12),            // 28 pointer
      Badge(0x0D47A1, "123", 7),                // 29 number, string list
      Badge(0xAD1457, "E", 10),                 // 30 enumeration
      Badge(0x6A1B9A, "[ ]", 8),                // 31 set
      Disc(0x0277BD, "\u25C9", 10),             // 32 watch
      Grid(0xFB8C00, 2, 3),                     // 33 data-set structure
      Badge(0x00897B, "T", 10),                 // 34 thread
      Funnel(0x1E88E5, false),                  // 35 filter
      Lens(),                                   // 36 search
      Flag(0x1976D2, ""),                       // 37 bookmark
      Page(0x2E7D32, "Aa"),                     // 38 text navigation
      Badge(0xBDBDBD, "\u2715", 10, 0x424242),  // 39 clear
      Pictures(),                               // 40 image list
      Funnel(0x90A4AE, true),                   // 41 empty filter
      Calendar(0x5E35B1),                       // 42 date-time
      Badge(0x455A64, "S", 10),                 // 43 session
      Person(0x8D6E63),                         // 44 user
      Monitor(),                                // 45 computer
      Window(0x00897B, "A"),                    // 46 application
      Page(0xC62828, "SQL"),                    // 47 SQL
      Badge(0x3F51B5, "\u2261", 12),            // 48 call stack
      Disk(),                                   // 49 save
      Folder(0xF9C74F),                         // 50 open
      Badge(0x26A69A, "A", 10),                 // 51 auto view
      Window(0x607D8B, ""),                     // 52 view
      Gears(0x1E88E5),                          // 53 process
      Folder(0xE9C46A),                         // 54 category
      Page(0x6D4C41, "\u270E"),                 // 55 note
  };
  // 56 equals siCount in Icons.h; adding or removing a picture without changing the enum fails the
  // build here.
  static_assert(std::size(subtypes) == 56, "one picture per subtype image index");
  // Indices 0, 1 and 2 match viCategory, viPersistentView and viView.
  const Draw views[] = {Folder(0xE9C46A), Window(0x2E7D32, "\u2713"), Window(0x607D8B, "")};
  int written = 0;
  auto save = [&](const QString& folder, int index, const Draw& draw) {
    // Premultiplied ARGB filled with transparent keeps undrawn pixels transparent in the written
    // PNG.
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    // The painter is ended before save() so all drawing has reached the image.
    p.end();
    QDir().mkpath(root + "/" + folder);
    // Names are zero-padded to two digits: index 7 becomes "07.png", index 42 "42.png".
    const QString file = root + "/" + folder + "/" + QString::asprintf("%02d.png", index);
    // A failed write is reported and skipped without counting, so the exit code at the end becomes
    // 1.
    if (!img.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return;
    }
    ++written;
  };
  // Each list numbers its files from 0.
  int i = 0;
  for (const Draw& d : subtypes) save("subtypes", i++, d);
  i = 0;
  for (const Draw& d : views) save("views", i++, d);
  // Bookmark n is the subtype bookmark flag with the digit n as its label.
  for (int n = 0; n < 10; ++n) save("bookmarks", n, Flag(0x1976D2, QString::number(n)));
  std::printf("%d pictures written to %s\n", written, qPrintable(root));
  // 56 subtypes + 3 views + 10 bookmarks = 69 files.
  return written == 56 + 3 + 10 ? 0 : 1;
}
