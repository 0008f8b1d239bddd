/*
 * Decodes the PNG for each list and index once and keeps the result in a static cache, including
 * null pixmaps for missing pictures.
 */
#include "plugins/console/IconImages.h"

#include <QHash>

QPixmap ZRKImagePixmap(ostro::icons::TZRKImageList list, int index) {
  static QHash<quint64, QPixmap> cache;
  // The list goes in the upper 32 bits and the index in the lower, so -1 becomes 0xFFFFFFFF
  // without reaching another list's keys.
  const quint64 key = (quint64(static_cast<int>(list)) << 32) | quint32(index);
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  QPixmap pm;
  const auto png = ostro::icons::ImagePng(list, index);
  if (!png.empty()) pm.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
  cache.insert(key, pm);
  return pm;
}

QIcon ZRKImageIcon(ostro::icons::TZRKImageList list, int index) {
  const QPixmap pm = ZRKImagePixmap(list, index);
  return pm.isNull() ? QIcon() : QIcon(pm);
}
