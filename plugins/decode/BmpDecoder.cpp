/*
 * Decodes a BMP byte buffer into 32-bit ARGB pixels stored top row first. DecodeBmp reads the file
 * header and either a 12-byte core header or a 40-to-1024-byte info header, then checks size,
 * compression and bit depth against limits. It builds the palette, then either unpacks plain rows
 * (palette, 24-bit or bit-field pixels) or replays an RLE8/RLE4 stream. Every failure returns a
 * result holding an error text, and out is written only on success.
 */
#include "plugins/decode/BmpDecoder.h"

#include <algorithm>
#include <bit>

namespace ostro::viewers {
namespace {

// Little-endian reads, as BMP stores all its fields.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

TZRKBmpResult Error(std::string text) {
  TZRKBmpResult r;
  r.Error = std::move(text);
  return r;
}

// Extracts a channel through a bit mask and scales it to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // For example, mask 0x7C00 gives shift 10 and 5 bits. A 10-bit mask 0x3FF keeps only its top 8
  // bits: shift 2, 8 bits.
  explicit Channel(uint32_t m) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      bits = std::popcount(m >> shift);
      if (bits > 8 && bits > 0) {
        shift += bits - 8;
        bits = 8;
      }
    }
  }
  uint32_t Get(uint32_t v) const {
    if (!mask || bits <= 0) return 0;
    uint32_t x = ((v & mask) >> shift) & ((1u << bits) - 1);
    if (bits == 8) return x;
    const uint32_t max = (1u << bits) - 1;
    // Scales an n-bit value to 0..255 with rounding: a 5-bit 31 gives 255, and 16 gives (4080 +
    // 15) / 31 = 132.
    return (x * 255 + max / 2) / max;
  }
};

constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace

TZRKBmpResult DecodeBmp(const uint8_t* data, size_t size, TZRKPixels& out) {
  // 14 bytes of file header plus at least the 12-byte core header.
  if (size < 14 + 12) return Error("The data is not a bitmap: it is too short");
  if (data[0] != 'B' || data[1] != 'M') return Error("The data is not a bitmap (no BM signature)");
  const uint32_t fileSize = U32(data + 2);
  const uint32_t offBits = U32(data + 10);
  const uint32_t headerSize = U32(data + 14);
  const uint8_t* h = data + 14;
  int64_t width = 0, height = 0;
  uint32_t bpp = 0, compression = 0, clrUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  size_t paletteEntry = 4;
  // Where the colour masks or palette begin; later steps move it past masks stored outside the
  // header.
  size_t afterHeader = 14 + size_t{headerSize};
  // The core header has 16-bit sizes and 3-byte palette entries.
  if (headerSize == 12) {
    width = U16(h + 4);
    height = static_cast<int16_t>(U16(h + 6));
    bpp = U16(h + 10);
    paletteEntry = 3;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    if (size < afterHeader) return Error("The bitmap's header is cut short");
    width = static_cast<int32_t>(U32(h + 4));
    height = static_cast<int32_t>(U32(h + 8));
    bpp = U16(h + 14);
    compression = U32(h + 16);
    clrUsed = U32(h + 32);
    // Bit fields (3) and alpha bit fields (6): headers of 52 bytes or more hold the masks. A
    // 40-byte header is followed by 3 or 4 of them.
    if (compression == 3 || compression == 6) {
      if (headerSize >= 52) {
        for (int i = 0; i < 3; ++i) masks[i] = U32(h + 40 + 4 * i);
        if (headerSize >= 56) masks[3] = U32(h + 52);
      } else {
        const size_t n = compression == 6 ? 4 : 3;
        if (size < afterHeader + 4 * n) return Error("The bitmap's colour masks are cut short");
        for (size_t i = 0; i < n; ++i) masks[i] = U32(data + afterHeader + 4 * i);
        afterHeader += 4 * n;
      }
    }
  } else {
    return Error("The bitmap's header has an unknown size (" + std::to_string(headerSize) + ")");
  }
  if (size < afterHeader) return Error("The bitmap's header is cut short");

  // A negative height marks rows stored top-down.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return Error("The bitmap has no pixels");
  // Both sides are bounded first, so the int64 product cannot overflow.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    return Error("The bitmap is too large (" + std::to_string(width) + " x " +
                 std::to_string(height) + ")");
  const bool rle = compression == 1 || compression == 2;
  // The run-length decoder below writes rows bottom-up only.
  if (rle && topDown) return Error("A compressed bitmap cannot be top-down");
  switch (compression) {
    case 0:
      break;
    case 1:
      if (bpp != 8) return Error("RLE8 needs 8 bits per pixel");
      break;
    case 2:
      if (bpp != 4) return Error("RLE4 needs 4 bits per pixel");
      break;
    case 3:
    case 6:
      if (bpp != 16 && bpp != 32) return Error("Bit fields need 16 or 32 bits per pixel");
      break;
    default:
      return Error("The bitmap's compression (" + std::to_string(compression) +
                   ") is not supported");
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Error("The bitmap has " + std::to_string(bpp) + " bits per pixel");

  // Palette.
  uint32_t palette[256];
  size_t paletteCount = 0;
  if (bpp <= 8) {
    // clrUsed of 0 means a full palette, for example 16 entries at 4 bits.
    paletteCount = clrUsed ? clrUsed : (size_t{1} << bpp);
    if (paletteCount > 256) return Error("The bitmap's palette is too large");
    if (size - afterHeader < paletteCount * paletteEntry)
      return Error("The bitmap's palette is cut short");
    for (size_t i = 0; i < paletteCount; ++i) {
      const uint8_t* e = data + afterHeader + i * paletteEntry;
      palette[i] = kOpaque | (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
    }
    // Unlisted entries are opaque black, so any index in the pixel data reads a defined colour.
    for (size_t i = paletteCount; i < 256; ++i) palette[i] = kOpaque;
  }
  // offBits is used only when it lies past the palette and inside the data; otherwise pixels
  // follow the palette.
  size_t pixelStart = (offBits >= afterHeader + paletteCount * paletteEntry && offBits < size)
                          ? offBits
                          : afterHeader + paletteCount * paletteEntry;
  const size_t w = static_cast<size_t>(width), hgt = static_cast<size_t>(height);
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 15 bytes, padded to 16.
  const size_t stride = ((w * bpp + 31) / 32) * 4;
  size_t end = 0;
  TZRKPixels pic;

  if (!rle) {
    // Dividing rather than multiplying keeps the size check from overflowing.
    if (pixelStart > size || (size - pixelStart) / hgt < stride)
      return Error("The bitmap's pixels are cut short (" + std::to_string(stride * hgt) +
                   " bytes needed, " + std::to_string(pixelStart <= size ? size - pixelStart : 0) +
                   " present)");
    end = pixelStart + stride * hgt;
    pic.Width = static_cast<int32_t>(w);
    pic.Height = static_cast<int32_t>(hgt);
    pic.Argb.resize(w * hgt);
    // Uncompressed 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8; masks[3] stays 0, so they
    // come out opaque.
    if (compression == 0) {
      if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
      } else if (bpp == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
      }
    }
    const Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    for (size_t row = 0; row < hgt; ++row) {
      const uint8_t* src = data + pixelStart + row * stride;
      // Bottom-up files store the last picture row first.
      uint32_t* dst = pic.Argb.data() + (topDown ? row : hgt - 1 - row) * w;
      switch (bpp) {
        case 1:
          // The most significant bit is the leftmost pixel; at 4 bits the high nibble comes first.
          for (size_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          for (size_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          for (size_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
          break;
        case 24:
          for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = src + 3 * x;
            dst[x] = kOpaque | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
          }
          break;
        case 16:
        case 32:
          for (size_t x = 0; x < w; ++x) {
            const uint32_t v = bpp == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
            // Without an alpha mask every pixel is opaque.
            const uint32_t alpha = masks[3] ? a.Get(v) : 0xFF;
            dst[x] = (alpha << 24) | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
          }
          break;
      }
    }
  } else {
    // A run-length stream cannot make more than 255 pixels from two bytes,
    // so the picture's size is bounded by the bytes present.
    if (pixelStart >= size) return Error("The bitmap's pixels are missing");
    // Two stream bytes can make at most 255 pixels, so 100 bytes allow at most (100 + 2) * 128 =
    // 13056 pixels. This caps the allocation before any decoding.
    if (static_cast<uint64_t>(w) * hgt > (static_cast<uint64_t>(size - pixelStart) + 2) * 128)
      return Error("The bitmap's compressed pixels are too few for its size");
    pic.Width = static_cast<int32_t>(w);
    pic.Height = static_cast<int32_t>(hgt);
    // Pixels the stream never writes, such as those skipped by a delta or an early line end, keep
    // palette entry 0.
    pic.Argb.assign(w * hgt, palette[0]);
    size_t x = 0, y = 0, p = pixelStart;
    // Pixels past the picture's edge are dropped, but x still advances.
    auto put = [&](uint32_t index) {
      if (x < w && y < hgt) pic.Argb[(hgt - 1 - y) * w + x] = palette[index & 0xFF];
      ++x;
    };
    bool done = false;
    while (!done) {
      if (size - p < 2) return Error("The bitmap's compressed pixels are cut short");
      const uint8_t n = data[p], v = data[p + 1];
      p += 2;
      if (n > 0) {
        // An encoded run repeats v n times; at 4 bits it alternates the high and low nibble.
        for (unsigned i = 0; i < n; ++i) put(bpp == 8 ? v : ((i & 1) ? (v & 15) : (v >> 4)));
      } else if (v == 0) {
        x = 0;
        ++y;
      } else if (v == 1) {
        done = true;
      } else if (v == 2) {
        if (size - p < 2) return Error("The bitmap's compressed pixels are cut short");
        x += data[p];
        y += data[p + 1];
        p += 2;
      } else {
        const size_t bytes = bpp == 8 ? v : (v + 1u) / 2;
        // Absolute runs are padded to 2 bytes: 5 pixels at 4 bits take 3 bytes, padded to 4.
        const size_t padded = (bytes + 1) & ~size_t{1};
        if (size - p < padded) return Error("The bitmap's compressed pixels are cut short");
        for (unsigned i = 0; i < v; ++i)
          put(bpp == 8 ? data[p + i] : ((i & 1) ? (data[p + i / 2] & 15) : (data[p + i / 2] >> 4)));
        p += padded;
      }
      // Moving past the last row ends decoding even without an end code.
      if (y > hgt) done = true;
    }
    end = p;
  }
  TZRKBmpResult result;
  result.Ok = true;
  // The file header's size is reported when it covers the decoded bytes and fits the buffer;
  // otherwise the end of the pixels is reported.
  result.Consumed = (fileSize >= end && fileSize <= size) ? fileSize : end;
  out = std::move(pic);
  return result;
}

}  // namespace ostro::viewers
