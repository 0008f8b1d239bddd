// BMP files from arbitrary bytes: reading ends in a bitmap or a clean error;
// a bitmap read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dockstyles/core/Bitmap.h"
#include "dockstyles/core/DockStyleErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TZRKStyleBitmap bmp;
  try {
    bmp = ostro::dockstyles::ReadBmp({data, size});
  } catch (const EZRKDockStyles&) {
    return 0;
  }
  if (bmp.Pixels.size() != static_cast<size_t>(bmp.Width) * static_cast<size_t>(bmp.Height))
    std::abort();
  const std::vector<uint8_t> file = ostro::dockstyles::WriteBmp(bmp);
  const TZRKStyleBitmap back = ostro::dockstyles::ReadBmp(file);
  if (!(back == bmp)) std::abort();
  return 0;
}
