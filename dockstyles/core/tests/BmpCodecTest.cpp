// Our BMP reader and writer: the 32-bit straight-alpha form styles use, the
// other depths read as opaque, and files that lie about their size.

#include <gtest/gtest.h>

#include <cstring>

#include "dockstyles/core/Bitmap.h"
#include "dockstyles/core/DockStyleErrors.h"

using namespace ostro::dockstyles;

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A file with a 40-byte header; pixel data and palette are appended by the
// caller. Height negative for top-down.
std::vector<uint8_t> Header(int32_t w, int32_t h, uint16_t bpp, uint32_t compression = 0,
                            uint32_t paletteBytes = 0) {
  std::vector<uint8_t> b(54 + paletteBytes, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, 54 + paletteBytes);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(h));
  Put16(b, 26, 1);
  Put16(b, 28, bpp);
  Put32(b, 30, compression);
  return b;
}

TEST(BmpCodec, StraightAlphaRoundTripsThroughTheStylesForm) {
  TZRKStyleBitmap bmp;
  bmp.Resize(3, 2);
  bmp.Pixels = {0x80FF0000, 0x00000000, 0xFF123456, 0x01020304, 0xFFFFFFFF, 0x7F7F7F7F};
  const std::vector<uint8_t> file = WriteBmp(bmp);
  ASSERT_EQ(file.size(), 54u + 3 * 2 * 4);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[28], 32);  // bits per pixel
  EXPECT_EQ(file[14], 40);  // header size
  // Bottom-up: the first stored row is the last one, B G R A.
  EXPECT_EQ(file[54], 0x04);
  EXPECT_EQ(file[57], 0x01);
  const TZRKStyleBitmap back = ReadBmp(file);
  EXPECT_EQ(back, bmp);
  EXPECT_EQ(WriteBmp(back), file);
}

// What we write we read back, the empty shapes included: a bitmap without
// columns has no pixel data, whatever its height, and is no truncated file.
TEST(BmpCodec, EmptyShapesRoundTrip) {
  const struct { int32_t Width, Height; } shapes[] = {{0, 0}, {0, 3}, {3, 0}, {1, 1}};
  for (const auto& s : shapes) {
    TZRKStyleBitmap bmp;
    bmp.Resize(s.Width, s.Height);
    const TZRKStyleBitmap back = ReadBmp(WriteBmp(bmp));
    EXPECT_EQ(back.Width, s.Width) << s.Width << "x" << s.Height;
    EXPECT_EQ(back.Height, s.Height) << s.Width << "x" << s.Height;
  }
}

TEST(BmpCodec, OtherDepthsReadAsOpaque) {
  // 24 bits, 2 x 2, bottom-up, rows padded to 4 bytes.
  std::vector<uint8_t> f24 = Header(2, 2, 24);
  const uint8_t rows24[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  f24.insert(f24.end(), std::begin(rows24), std::end(rows24));
  const TZRKStyleBitmap b24 = ReadBmp(f24);
  EXPECT_FALSE(b24.HasAlpha);
  EXPECT_EQ(b24.Pixels, (std::vector<uint32_t>{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}));
  // Written again it stays opaque 24-bit.
  EXPECT_EQ(WriteBmp(b24)[28], 24);

  // 8 bits with a two-colour palette, top-down.
  std::vector<uint8_t> f8 = Header(3, -1, 8, 0, 8);
  Put32(f8, 46, 2);
  Put32(f8, 54, 0x00112233);
  Put32(f8, 58, 0x00445566);
  const uint8_t row8[] = {0, 1, 1, 0};
  f8.insert(f8.end(), std::begin(row8), std::end(row8));
  EXPECT_EQ(ReadBmp(f8).Pixels, (std::vector<uint32_t>{0xFF112233, 0xFF445566, 0xFF445566}));

  // 16 bits 5-5-5.
  std::vector<uint8_t> f16 = Header(1, 1, 16);
  const uint8_t px16[] = {0x1F, 0x7C, 0, 0};  // red 31, green 0, blue 31
  f16.insert(f16.end(), std::begin(px16), std::end(px16));
  EXPECT_EQ(ReadBmp(f16).Pixels, (std::vector<uint32_t>{0xFFFF00FF}));

  // 32 bits with bit fields and no alpha mask: opaque.
  std::vector<uint8_t> fbf = Header(1, 1, 32, 3, 12);
  Put32(fbf, 10, 66);
  Put32(fbf, 54, 0x00FF0000);
  Put32(fbf, 58, 0x0000FF00);
  Put32(fbf, 62, 0x000000FF);
  const uint8_t pxbf[] = {0x10, 0x20, 0x30, 0x00};
  fbf.insert(fbf.end(), std::begin(pxbf), std::end(pxbf));
  const TZRKStyleBitmap bbf = ReadBmp(fbf);
  EXPECT_FALSE(bbf.HasAlpha);
  EXPECT_EQ(bbf.Pixels, (std::vector<uint32_t>{0xFF302010}));
}

TEST(BmpCodec, FilesThatLieAreRefusedBeforeAnythingIsAllocated) {
  const TZRKStyleBitmap two = [] {
    TZRKStyleBitmap b;
    b.Resize(4, 4, 0xFF000000);
    return b;
  }();
  const std::vector<uint8_t> good = WriteBmp(two);
  struct TCase {
    const char* Name;
    std::vector<uint8_t> File;
  };
  std::vector<TCase> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"no magic", std::vector<uint8_t>(good.begin() + 2, good.end())});
  cases.push_back({"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 54)});
  auto patched = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> f = good;
    Put32(f, at, v);
    return f;
  };
  cases.push_back({"huge width", patched(18, 0x7FFFFFFF)});
  cases.push_back({"huge height", patched(22, 0x7FFFFFFF)});
  cases.push_back({"most negative height", patched(22, 0x80000000)});
  cases.push_back({"many pixels", [&] {
                     std::vector<uint8_t> f = patched(18, 16384);
                     Put32(f, 22, 16384);
                     return f;
                   }()});
  cases.push_back({"data offset past the end", patched(10, 0xFFFFFFF0)});
  cases.push_back({"header size past the end", patched(14, 0xFFFFFFF0)});
  cases.push_back({"run-length compression", patched(30, 1)});
  cases.push_back({"odd depth", [&] {
                     std::vector<uint8_t> f = good;
                     Put16(f, 28, 7);
                     return f;
                   }()});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(ReadBmp(c.File), EZRKDockStyles);
  }
}

}  // namespace
