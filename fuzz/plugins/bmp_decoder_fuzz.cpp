// BMP files as the bitmap and image-list viewers read them.
#include <cstddef>
#include <cstdint>

#include "plugins/decode/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostro::viewers::TZRKPixels pic;
  const auto r = ostro::viewers::DecodeBmp(data, size, pic);
  if (r.Ok) {
    if (r.Consumed > size || pic.Argb.size() != static_cast<size_t>(pic.Width) * pic.Height)
      __builtin_trap();
  }
  return 0;
}
