/*
 * Reads an image-list record, a fixed 23-byte header followed by consecutive BMP files, and turns
 * it into one picture of thumbnails. DecodeImageList checks the header, then decodes one BMP at a
 * time with DecodeBmp, stepping by the bytes each file took, and sizes every kept image to the
 * list's cell size with Fit. Header faults return false. A short or broken image ends the loop but
 * keeps the earlier images. ComposeThumbnails depends on every image being exactly Width x Height,
 * and it sizes its grid with ThumbnailGrid.
 */
#include "plugins/decode/ImageListRecord.h"

#include <algorithm>
#include <cmath>

#include "plugins/decode/BmpDecoder.h"

namespace ostro::viewers {
namespace {
// Reads a little-endian 32-bit value; the caller must make sure four bytes are there. For example,
// bytes 01 00 00 80 give 0x80000001, which is negative as int32_t.
int32_t I32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

// A copy of src cut or padded (transparent) to w x h.
TZRKPixels Fit(const TZRKPixels& src, int32_t w, int32_t h) {
  // When the sizes already match, the source comes back unchanged.
  if (src.Width == w && src.Height == h) return src;
  TZRKPixels out;
  out.Width = w;
  out.Height = h;
  // Pixels the source does not cover stay 0, which is fully transparent.
  out.Argb.assign(static_cast<size_t>(w) * h, 0);
  // Only the overlap is copied. For example, a 20x10 source fitted to 16x16 copies 16 columns of
  // 10 rows, and rows 10 to 15 stay transparent.
  const int32_t cw = std::min(w, src.Width), ch = std::min(h, src.Height);
  for (int32_t y = 0; y < ch; ++y)
    std::copy_n(src.Argb.begin() + static_cast<size_t>(y) * src.Width, cw,
                out.Argb.begin() + static_cast<size_t>(y) * w);
  return out;
}

// The smallest BMP file: 14 + 12 header bytes and one 4-byte row.
constexpr size_t kMinBmpSize = 30;
}  // namespace

bool DecodeImageList(const uint8_t* data, size_t size, TZRKImageListData& out) {
  out = TZRKImageListData{};
  if (size < kImageListHeaderSize) {
    out.Error = "The image list's header is cut short (" + std::to_string(size) + " of " +
                std::to_string(kImageListHeaderSize) + " bytes)";
    return false;
  }
  // Header layout: four int32 at offsets 0, 4, 8 and 12, then the type byte at 16. Byte 17 is
  // never read, so Masked is always false. The shared byte is at 18 and the count at 19, which
  // ends at 23.
  out.BlendColor = static_cast<uint32_t>(I32(data));
  out.BkColor = static_cast<uint32_t>(I32(data + 4));
  out.Width = I32(data + 8);
  out.Height = I32(data + 12);
  out.ImageType = data[16];
  out.Masked = false;
  out.Shared = data[18] != 0;
  out.Count = I32(data + 19);
  if (out.Count < 0) {
    out.Error =
        "The image list declares a negative image count (" + std::to_string(out.Count) + ")";
    return false;
  }
  if (out.Width <= 0 || out.Height <= 0 || out.Width > kMaxPictureSide ||
      out.Height > kMaxPictureSide || int64_t{out.Width} * out.Height > kMaxPicturePixels) {
    // A list with no images whose size is zero rather than negative is an empty success. For
    // example, 0 x 0 with Count 0 returns true, but 0 x 0 with Count 3 fails.
    if (out.Count == 0 && out.Width >= 0 && out.Height >= 0) return true;
    out.Error = "The image list's image size is not usable (" + std::to_string(out.Width) + " x " +
                std::to_string(out.Height) + ")";
    return false;
  }
  size_t pos = kImageListHeaderSize;
  // Images are taken as their bytes arrive: the count alone reserves nothing,
  // and the pixels kept never exceed what the bytes present can describe.
  int64_t pixelsKept = 0;
  for (int32_t i = 0; i < out.Count; ++i) {
    // Fewer than 30 bytes cannot hold another BMP, so reading stops and the images so far are
    // kept.
    if (size - pos < kMinBmpSize) {
      out.Error = "The image list's data ends after " + std::to_string(i) + " of " +
                  std::to_string(out.Count) + " images";
      return true;
    }
    TZRKPixels pic;
    TZRKBmpResult r = DecodeBmp(data + pos, size - pos, pic);
    if (!r.Ok) {
      out.Error = "Image " + std::to_string(i) + " of the image list cannot be read: " + r.Error;
      return true;
    }
    // The budget counts the cell size, not the decoded size. With 256 x 256 cells, each image adds
    // 65536 pixels, so 512 images reach exactly 2^25 and the 513th stops the loop.
    pixelsKept += int64_t{out.Width} * out.Height;
    if (pixelsKept > kMaxPicturePixels) {
      out.Error = "The image list is too large to show beyond image " + std::to_string(i);
      return true;
    }
    out.Images.push_back(Fit(pic, out.Width, out.Height));
    // The step is at least one byte, so a Consumed of 0 still moves pos forward.
    pos += std::max<size_t>(r.Consumed, 1);
  }
  return true;
}

// Worked cases: n = 10 gives c = 4 and r = 3, and 12 >= 10 so the grid is 4 x 3. n = 7 gives c = 3
// and r = 2, and 6 < 7 adds a row, so the grid is 3 x 3.
TZRKGrid ThumbnailGrid(int32_t n) {
  TZRKGrid g;
  if (n <= 0) return g;
  const double root = std::sqrt(static_cast<double>(n));
  int64_t c = static_cast<int64_t>(std::ceil(root));
  int64_t r = static_cast<int64_t>(std::floor(root));
  // Exact integer square roots, whatever the floating-point rounding.
  while (c * c < n) ++c;
  while (c > 1 && (c - 1) * (c - 1) >= n) --c;
  while ((r + 1) * (r + 1) <= n) ++r;
  while (r * r > n) --r;
  if (c * r < n) ++r;
  g.Columns = static_cast<int32_t>(c);
  g.Rows = static_cast<int32_t>(r);
  return g;
}

TZRKPixels ComposeThumbnails(const TZRKImageListData& list) {
  TZRKPixels out;
  const int32_t n = static_cast<int32_t>(list.Images.size());
  if (n == 0 || list.Width <= 0 || list.Height <= 0) return out;
  const TZRKGrid g = ThumbnailGrid(n);
  const int64_t w = int64_t{g.Columns} * list.Width, h = int64_t{g.Rows} * list.Height;
  // A full pixel budget can still fail here because the grid has unused cells. For example, 512
  // images of 256 x 256 form a 23 x 23 grid of 5888 x 5888 pixels, about 34.7 million, which is
  // over 2^25, so the result is empty.
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) return out;
  out.Width = static_cast<int32_t>(w);
  out.Height = static_cast<int32_t>(h);
  out.Argb.assign(static_cast<size_t>(w * h), 0);
  for (int32_t k = 0; k < n; ++k) {
    const TZRKPixels& img = list.Images[static_cast<size_t>(k)];
    // Image k sits at column k mod Columns and row k div Columns. With 3 columns, k = 5 goes to
    // column 2, row 1.
    const int64_t x0 = int64_t{k % g.Columns} * list.Width,
                  y0 = int64_t{k / g.Columns} * list.Height;
    // Each image's rows go straight into its cell. This holds only because Fit made each image
    // exactly the cell size.
    for (int32_t y = 0; y < img.Height; ++y)
      std::copy_n(img.Argb.begin() + static_cast<size_t>(y) * img.Width, img.Width,
                  out.Argb.begin() + static_cast<size_t>((y0 + y) * w + x0));
  }
  return out;
}

}  // namespace ostro::viewers
