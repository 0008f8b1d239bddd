// Our image type: a plain array of pixels that writes itself as a BMP or ICO
// file. It stands in for bitmaps, icons, canvases and device contexts in the
// producer operations (docs/producer-stand-ins.md).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Stream.h"
#include "logmsg/Geometry.h"

class TZRKBitmap {
 public:
  // The largest side accepted; a larger size throws EZRKLogException.
  static constexpr int32_t kMaxSide = 32768;

  TZRKBitmap() = default;
  // Pixels are colour values 0x00BBGGRR, all set to fill.
  TZRKBitmap(int32_t width, int32_t height, uint32_t fill = 0x00FFFFFF);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // Out-of-range reads give 0 (black); out-of-range writes are ignored.
  uint32_t Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t color);
  void FillRect(const TZRKRect& r, uint32_t color);
  const std::vector<uint32_t>& Pixels() const { return FPixels; }

  // A new bitmap of the rectangle's size holding that part of this one; parts
  // of the rectangle outside this bitmap are black.
  TZRKBitmap Copy(const TZRKRect& r) const;

  // A Windows BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows of
  // 24 bits per pixel padded to four bytes.
  void SaveToStream(ostro::Stream& out) const;
  // A Windows ICO file holding this bitmap as its one 32-bit image (alpha 255,
  // an all-clear mask). Icons are at most 256 pixels on a side; a larger
  // bitmap throws EZRKLogException.
  void SaveAsIconToStream(ostro::Stream& out) const;

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint32_t> FPixels;
};
