/*
 * Decodes BMP bytes into a straight BGRA bitmap and encodes a bitmap back into a BMP file. ReadBmp
 * validates the headers, sizes, masks, palette and row data against the byte count before it
 * allocates anything, then converts each row to 32-bit pixels. WriteBmp always writes a 40-byte
 * header and either 24-bit or 32-bit rows, bottom-up.
 */
#include <bit>
#include <cstring>
#include <string>

#include "dockstyles/core/Bitmap.h"
#include "dockstyles/core/DockStyleErrors.h"

namespace ostro::dockstyles {
namespace {

[[noreturn]] void Invalid(const char* why) {
  throw EZRKDockStyles(std::string("Invalid bitmap: ") + why);
}

// These read little-endian values whatever the host order. Callers must already have checked that
// the bytes exist.
uint32_t Le16(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8);
}
uint32_t Le32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One channel of a bit-field mask, scaled to 8 bits.
struct TChannel {
  // Shift is the position of the mask's lowest set bit, and Bits is the count of set bits above
  // it.
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  explicit TChannel(uint32_t mask = 0) : Mask(mask) {
    if (mask) {
      Shift = std::countr_zero(mask);
      Bits = std::popcount(mask >> Shift);
    }
  }
  uint8_t Get(uint32_t v) const {
    if (!Mask) return 0;
    const uint32_t raw = (v & Mask) >> Shift;
    // Fields of 8 or more bits keep their top 8. A 10-bit field is shifted right by 2.
    if (Bits >= 8) return static_cast<uint8_t>(raw >> (Bits - 8));
    const uint32_t max = (1u << Bits) - 1;
    // Narrower fields are scaled to 0..255, rounding to nearest. For a 5-bit field, raw 31 gives
    // 255 and raw 16 gives (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((raw * 255 + max / 2) / max);
  }
};

// These are the standard BMP compression codes for plain RGB, three masks and four masks.
constexpr uint32_t kBiRgb = 0, kBiBitFields = 3, kBiAlphaBitFields = 6;

}  // namespace

TZRKStyleBitmap ReadBmp(std::span<const uint8_t> bytes) {
  const size_t size = bytes.size();
  const uint8_t* d = bytes.data();
  // A file needs at least the 14-byte file header plus the smallest, 12-byte, info header.
  if (size < 14 + 12 || d[0] != 'B' || d[1] != 'M') Invalid("not a BMP file");
  const uint32_t dataOffset = Le32(d + 10);
  const uint32_t headerSize = Le32(d + 14);
  // The info header must fit inside the file. The earlier check guarantees size is at least 26, so
  // size - 14 cannot wrap.
  if (headerSize < 12 || headerSize > size - 14) Invalid("bad header");

  int64_t width, height;
  uint32_t planes, bpp, compression = kBiRgb, colorsUsed = 0;
  // The 12-byte core header holds 16-bit fields: an unsigned width and a signed height.
  bool core = headerSize == 12;
  if (core) {
    width = Le16(d + 18);
    height = static_cast<int16_t>(Le16(d + 20));
    planes = Le16(d + 22);
    bpp = Le16(d + 24);
  } else {
    // Header sizes between 12 and 40 match neither layout.
    if (headerSize < 40) Invalid("bad header");
    width = static_cast<int32_t>(Le32(d + 18));
    height = static_cast<int32_t>(Le32(d + 22));
    planes = Le16(d + 26);
    bpp = Le16(d + 28);
    compression = Le32(d + 30);
    colorsUsed = Le32(d + 46);
  }
  if (planes != 1) Invalid("bad header");
  // A negative height marks top-down rows. Holding it in int64 lets even INT32_MIN be negated.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  // The product is computed only after both sides are known to be at most 16384, so it cannot
  // overflow.
  if (width < 0 || width > BitmapMaxDimension || height > BitmapMaxDimension ||
      width * height > BitmapMaxPixels)
    Invalid("too large");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Invalid("unsupported depth");

  // Bit-field masks: in the header from version 2 on, else right after it.
  TChannel red, green, blue, alpha;
  bool masks = false;
  if (compression == kBiBitFields || compression == kBiAlphaBitFields) {
    if (bpp != 16 && bpp != 32) Invalid("unsupported compression");
    const size_t maskCount = compression == kBiAlphaBitFields ? 4 : 3;
    // Masks always start at offset 54. In a header of 52 bytes or more they lie inside the header,
    // which already fits in the file. After a 40-byte header they follow it, so the file length is
    // checked.
    size_t at = 14 + 40;
    if (headerSize >= 52) {
      at = 14 + 40;  // masks are part of the longer headers
    } else if (size < at + 4 * maskCount) {
      Invalid("truncated");
    }
    red = TChannel(Le32(d + at));
    green = TChannel(Le32(d + at + 4));
    blue = TChannel(Le32(d + at + 8));
    // An alpha mask exists with the four-mask code, or inside a header of 56 bytes or more.
    if (maskCount == 4 || headerSize >= 56) {
      if (size < at + 16) Invalid("truncated");
      alpha = TChannel(Le32(d + at + 12));
    }
    masks = true;
  } else if (compression != kBiRgb) {
    Invalid("unsupported compression");
  }

  // Palette: after the header (and masks of a 40-byte header).
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    // Core palettes store 3 bytes per entry (B, G, R); later ones store 4.
    const size_t entry = core ? 3 : 4;
    const size_t max = size_t{1} << bpp;
    // A count of 0, or one above 2^bpp, means the full 2^bpp entries.
    size_t count = colorsUsed == 0 || colorsUsed > max ? max : colorsUsed;
    const size_t at = 14 + headerSize;
    // Dividing rather than multiplying keeps a huge count from overflowing.
    if (at > size || (size - at) / entry < count) Invalid("truncated");
    // Sizing the palette to 2^bpp makes every index a pixel can hold valid. With 8 bits and 16
    // colours used, indices 16 to 255 read as opaque black.
    palette.resize(max, 0xFF000000u);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = d + at + i * entry;
      palette[i] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }

  // Rows are padded to whole 4-byte words. A width of 3 at 24 bits is 72 bits, which gives (72 +
  // 31) / 32 = 3 words, or 12 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  // A bitmap without columns needs no pixel data at all, whatever its height.
  if (dataOffset > size ||
      (stride != 0 && (size - dataOffset) / stride < static_cast<uint64_t>(height)))
    Invalid("truncated");

  TZRKStyleBitmap bmp;
  // Plain 32-bit data, or masked data with an alpha mask, keeps its alpha byte. Every other case
  // reads as opaque.
  bmp.HasAlpha = bpp == 32 && (!masks || alpha.Mask != 0);
  bmp.Resize(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (int64_t row = 0; row < height; ++row) {
    // In a bottom-up file the first stored row is the bottom one, so output row r comes from file
    // row height - 1 - r.
    const uint8_t* src = d + dataOffset + (topDown ? row : height - 1 - row) * stride;
    uint32_t* dst = bmp.Row(static_cast<int32_t>(row));
    for (int64_t x = 0; x < width; ++x) {
      uint32_t px;
      switch (bpp) {
        case 1:
          // The most significant bit is the leftmost pixel. For x = 10 that is byte 1, bit 5.
          px = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          // The high nibble holds the even pixel.
          px = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
          break;
        case 8:
          px = palette[src[x]];
          break;
        case 16: {
          const uint32_t v = Le16(src + 2 * x);
          if (masks)
            px = 0xFF000000u | (uint32_t{red.Get(v)} << 16) | (uint32_t{green.Get(v)} << 8) |
                 blue.Get(v);
          else
            px = 0xFF000000u | (uint32_t{TChannel(0x7C00).Get(v)} << 16) |
                 (uint32_t{TChannel(0x03E0).Get(v)} << 8) | TChannel(0x001F).Get(v);
          break;
        }
        case 24:
          px = 0xFF000000u | (uint32_t{src[3 * x + 2]} << 16) | (uint32_t{src[3 * x + 1]} << 8) |
               src[3 * x];
          break;
        default: {
          const uint32_t v = Le32(src + 4 * x);
          // Without masks the four bytes are already B, G, R, A in the bitmap's layout.
          if (!masks)
            px = v;
          else
            px = (uint32_t{alpha.Mask ? alpha.Get(v) : uint8_t{255}} << 24) |
                 (uint32_t{red.Get(v)} << 16) | (uint32_t{green.Get(v)} << 8) | blue.Get(v);
          break;
        }
      }
      dst[x] = px;
    }
  }
  return bmp;
}

std::vector<uint8_t> WriteBmp(const TZRKStyleBitmap& bitmap) {
  // A bitmap without alpha is written at 24 bits and its alpha bytes are dropped.
  const uint32_t bpp = bitmap.HasAlpha ? 32 : 24;
  const uint64_t stride = ((static_cast<uint64_t>(bitmap.Width) * bpp + 31) / 32) * 4;
  const uint64_t dataSize = stride * static_cast<uint64_t>(bitmap.Height);
  // The whole file size, including the 54 bytes of headers, must fit in the 32-bit size field.
  if (bitmap.Width < 0 || bitmap.Height < 0 || dataSize > 0xFFFFFFFFu - 54)
    throw EZRKDockStyles("Invalid bitmap: too large");
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(54 + dataSize));
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(54 + dataSize));
  Put32(out, 0);
  // Pixel data starts right after the 14-byte file header and the 40-byte info header.
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(bitmap.Width));
  Put32(out, static_cast<uint32_t>(bitmap.Height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, bpp);
  Put32(out, kBiRgb);
  Put32(out, static_cast<uint32_t>(dataSize));
  // The field counts pixels per metre: 96 / 0.0254 is about 3779.5.
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  // Zero colours used and zero important colours, since there is no palette.
  Put32(out, 0);
  Put32(out, 0);
  for (int32_t row = bitmap.Height - 1; row >= 0; --row) {
    const uint32_t* src = bitmap.Row(row);
    const size_t start = out.size();
    for (int32_t x = 0; x < bitmap.Width; ++x) {
      const uint32_t px = src[x];
      out.push_back(static_cast<uint8_t>(px));
      out.push_back(static_cast<uint8_t>(px >> 8));
      out.push_back(static_cast<uint8_t>(px >> 16));
      if (bpp == 32) out.push_back(static_cast<uint8_t>(px >> 24));
    }
    // Each row is padded with zero bytes. Three 24-bit pixels fill 9 bytes and are padded to 12.
    out.resize(start + stride, 0);
  }
  return out;
}

}  // namespace ostro::dockstyles
