// Our stand-in for an image list: images of one size with the list's
// drawing settings, as SendImageList sends them.
#pragma once

#include <cstdint>
#include <vector>

#include "logmsg/Bitmap.h"

class TZRKImageList {
 public:
  TZRKImageList(int32_t width, int32_t height) : FWidth(width), FHeight(height) {}

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  uint32_t BlendColor = 0x1FFFFFFF;  // clNone
  uint32_t BkColor = 0x1FFFFFFF;     // clNone
  uint8_t ImageType = 0;             // 0 image, 1 mask
  bool Masked = true;
  bool Shared = false;

  // Adds a copy of the image, cut or padded (black) to the list's size;
  // returns its index.
  int32_t Add(const TZRKBitmap& image);
  int32_t Count() const { return static_cast<int32_t>(FImages.size()); }
  const TZRKBitmap& Image(int32_t index) const { return FImages.at(static_cast<size_t>(index)); }

 private:
  int32_t FWidth;
  int32_t FHeight;
  std::vector<TZRKBitmap> FImages;
};
