// The pictures of the console's image lists as Qt images, made once from the
// compiled-in PNG files (resources/icons/Icons.h has the index tables).
#pragma once

#include <QIcon>
#include <QPixmap>

#include "resources/icons/Icons.h"

// The picture, or a null pixmap for an index without one (-1 included).
QPixmap ZRKImagePixmap(ostro::icons::TZRKImageList list, int index);
QIcon ZRKImageIcon(ostro::icons::TZRKImageList list, int index);
inline QIcon ZRKSubtypeIcon(int index) {
  return ZRKImageIcon(ostro::icons::TZRKImageList::Subtypes, index);
}
