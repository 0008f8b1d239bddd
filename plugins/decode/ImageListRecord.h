// The image-list record a producer sends: the list's settings, its image
// count, then one BMP file per image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/decode/Pixels.h"

namespace ostro::viewers {

struct TZRKImageListData {
  uint32_t BlendColor = 0;
  uint32_t BkColor = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t ImageType = 0;
  bool Masked = false;  // always false after reading, whatever the record said
  bool Shared = false;
  int32_t Count = 0;               // the count the record declares
  std::vector<TZRKPixels> Images;  // each Width x Height
  std::string Error;               // why fewer than Count images were read; empty when all were
};

// The record's fixed part: 4 x int32, 3 bytes, int32.
inline constexpr size_t kImageListHeaderSize = 23;

// Reads the record. Returns false with Error when not even the fixed part is
// sound (short, negative count, a bad image size); otherwise true, with the
// images that could be read and Error set when the data ends (or a bitmap is
// broken) before Count images. Nothing is reserved for Count before the bytes
// for it are present.
bool DecodeImageList(const uint8_t* data, size_t size, TZRKImageListData& out);

// The thumbnail grid for n images: c = ceil(sqrt(n)) columns and
// r = floor(sqrt(n)) rows, plus one row when c * r < n.
struct TZRKGrid {
  int32_t Columns = 0;
  int32_t Rows = 0;
};
TZRKGrid ThumbnailGrid(int32_t n);

// One picture of all images, image k at column k mod c, row k div c, each
// cell the list's image size; empty when there are no images or the picture
// would be too large.
TZRKPixels ComposeThumbnails(const TZRKImageListData& list);

}  // namespace ostro::viewers
