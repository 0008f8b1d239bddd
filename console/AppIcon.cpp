/*
 * Draws the program icon into a transparent square image of any requested size and gathers eight
 * renders into one QIcon. Drawing uses a 256-unit space scaled to the image, so each size shows
 * the same picture.
 */
#include "console/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>

namespace ostro::console {

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Example: size 32 gives a scale of 0.125, so the tile spanning 16 to 240 lands on pixels 2 to
  // 30.
  p.scale(size / 256.0, size / 256.0);
  // Tile.
  QLinearGradient tile(0, 16, 0, 240);
  tile.setColorAt(0, QColor(0x2b3a55));
  tile.setColorAt(1, QColor(0x16202f));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(16, 16, 224, 224), 44, 44);
  // Log lines: a bullet and a bar each; the third one is the newest.
  struct Line {
    qreal Y, Width;
    QRgb Bullet, Bar;
  };
  const Line lines[] = {{66, 120, 0x5c7a99, 0x8aa2bd},
                        {106, 96, 0x5c7a99, 0x8aa2bd},
                        {146, 132, 0xffb300, 0xffd54f},
                        {186, 84, 0x5c7a99, 0x8aa2bd}};
  for (const Line& line : lines) {
    p.setBrush(QColor(line.Bullet));
    p.drawEllipse(QPointF(62, line.Y), 11, 11);
    p.setBrush(QColor(line.Bar));
    // Each bar starts at x 88, right of the bullet's edge at 73, and is 18 high around the
    // bullet's centre; a corner radius of 9 makes its ends fully round.
    p.drawRoundedRect(QRectF(88, line.Y - 9, line.Width, 18), 9, 9);
  }
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn afresh rather than scaled down from 256, so small pixmaps stay sharp.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  return icon;
}

}  // namespace ostro::console
