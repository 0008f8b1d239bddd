// A decoded picture: 32-bit pixels 0xAARRGGBB, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace ostro::viewers {

struct TZRKPixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Argb;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint32_t At(int32_t x, int32_t y) const { return Argb[static_cast<size_t>(y) * Width + x]; }
};

// The largest picture a payload may make: a side of 32768 and 2^25 pixels
// (128 MiB of pixels), whatever its header claims.
inline constexpr int32_t kMaxPictureSide = 32768;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;

}  // namespace ostro::viewers
