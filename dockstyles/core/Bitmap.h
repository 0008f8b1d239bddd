// The style bitmap and our reader and writer of Windows BMP files.
//
// Pixels are kept top-down as straight (not premultiplied) BGRA, one uint32
// each (0xAARRGGBB in memory order B, G, R, A). A 32-bit file carries alpha;
// any other depth reads as fully opaque.
//
// The reader takes uncompressed files of 1, 4, 8, 16, 24 and 32 bits (with
// or without bit-field masks, top-down or bottom-up, every header version).
// Sizes are checked before anything is allocated: at most
// BitmapMaxDimension on a side and BitmapMaxPixels in all, and the file must
// hold every row it announces; a truncated file is refused, never half-read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dockstyles/core/StyleTypes.h"

inline constexpr int32_t BitmapMaxDimension = 16384;
inline constexpr int64_t BitmapMaxPixels = 16 * 1024 * 1024;

struct TZRKStyleBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  // Whether the alpha bytes mean anything (a 32-bit file); else all are 255.
  bool HasAlpha = true;
  std::vector<uint32_t> Pixels;  // Width * Height, top-down

  void Resize(int32_t w, int32_t h, uint32_t fill = 0) {
    Width = w;
    Height = h;
    Pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
  }
  uint32_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
  const uint32_t* Row(int32_t y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
  TZRKStyleRect Bounds() const { return {0, 0, Width, Height}; }
  bool operator==(const TZRKStyleBitmap&) const = default;
};

namespace ostro::dockstyles {

// Throws EZRKDockStyles ("Invalid bitmap: ...") for anything it cannot take.
TZRKStyleBitmap ReadBmp(std::span<const uint8_t> bytes);
// A 32-bit bottom-up file with a 40-byte header when the bitmap has alpha,
// else a 24-bit one.
std::vector<uint8_t> WriteBmp(const TZRKStyleBitmap& bitmap);

}  // namespace ostro::dockstyles
