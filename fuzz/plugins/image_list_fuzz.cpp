// Image-list records, then the thumbnail picture of what was read.
#include <cstddef>
#include <cstdint>

#include "plugins/decode/ImageListRecord.h"

// Each image must match the list's own width and height; after that, a non-empty list whose image
// is under 1<<22 bytes (4194304, at four bytes per pixel, e.g. 512x512 = 1048576) must give
// thumbnails. Larger images may give none. The product is taken in int64 so it cannot overflow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostro::viewers::TZRKImageListData list;
  if (ostro::viewers::DecodeImageList(data, size, list)) {
    for (const auto& img : list.Images)
      if (img.Width != list.Width || img.Height != list.Height) __builtin_trap();
    const auto thumbs = ostro::viewers::ComposeThumbnails(list);
    if (!list.Images.empty() && thumbs.Empty() &&
        static_cast<int64_t>(list.Width) * list.Height * 4 < (int64_t{1} << 22))
      __builtin_trap();
  }
  return 0;
}
