/*
 * Stores each image at the list's size, keeping a same-sized image as it is and otherwise copying
 * a list-sized region from its top-left.
 */
#include "logmsg/ImageList.h"

int32_t TZRKImageList::Add(const TZRKBitmap& image) {
  if (image.Width() == FWidth && image.Height() == FHeight) {
    FImages.push_back(image);
  } else {
    FImages.push_back(image.Copy(TZRKRect{0, 0, FWidth, FHeight}));
  }
  return Count() - 1;
}
