// Reads Windows BMP files: core and info headers up to version 5, 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, bit fields, RLE4 and RLE8.
// Sizes from the header are checked against the bytes present before any
// pixel memory is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plugins/decode/Pixels.h"

namespace ostro::viewers {

struct TZRKBmpResult {
  bool Ok = false;
  std::string Error;    // why not, for the user
  size_t Consumed = 0;  // bytes the file took (its declared size when sound)
};

// Decodes the BMP file at the start of data into out (replaced only on
// success).
TZRKBmpResult DecodeBmp(const uint8_t* data, size_t size, TZRKPixels& out);

}  // namespace ostro::viewers
