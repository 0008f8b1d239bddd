/*
 * Keeps a row-major array of colour values masked to their low 24 bits and writes it as a
 * little-endian BMP or single-image ICO file. Put16 and Put32 write little-endian integers, and
 * PutInfoHeader writes the 40-byte info header that both writers share. Each writer builds the
 * whole file in a string with rows bottom-up, then passes it to the stream in one WriteBuffer
 * call.
 */
#include "logmsg/Bitmap.h"

#include <algorithm>
#include <string>

#include "logmsg/LogException.h"

namespace {

// Low byte first; bits above 16 are dropped by the char casts.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// BITMAPINFOHEADER with the given height (an icon's doubles it for the mask).
void PutInfoHeader(std::string& out, int32_t width, int32_t height, uint16_t bits,
                   uint32_t imageSize) {
  // 40 is the header's own size: its eleven fields take 4+4+4+2+2+4+4+4+4+4+4 = 40 bytes.
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
}

}  // namespace

// Zero sides are accepted and give an empty bitmap. A bad size throws before any member is set,
// and the largest bitmap is 32768*32768 pixels.
TZRKBitmap::TZRKBitmap(int32_t width, int32_t height, uint32_t fill) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
    throw EZRKLogException("Invalid bitmap size");
  FWidth = width;
  FHeight = height;
  FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill & 0x00FFFFFF);
}

uint32_t TZRKBitmap::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
  return FPixels[static_cast<size_t>(y) * FWidth + x];
}

void TZRKBitmap::SetPixel(int32_t x, int32_t y, uint32_t color) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  FPixels[static_cast<size_t>(y) * FWidth + x] = color & 0x00FFFFFF;
}

// The rectangle is clipped to the bitmap with Right and Bottom exclusive; an inverted or fully
// outside rectangle leaves an empty range, so nothing is written.
void TZRKBitmap::FillRect(const TZRKRect& r, uint32_t color) {
  int32_t l = std::max(r.Left, 0), t = std::max(r.Top, 0);
  int32_t rr = std::min(r.Right, FWidth), b = std::min(r.Bottom, FHeight);
  for (int32_t y = t; y < b; ++y)
    for (int32_t x = l; x < rr; ++x)
      FPixels[static_cast<size_t>(y) * FWidth + x] = color & 0x00FFFFFF;
}

TZRKBitmap TZRKBitmap::Copy(const TZRKRect& r) const {
  // A negative rectangle width or height gives an empty bitmap rather than a throw.
  TZRKBitmap out(std::max(r.Width(), 0), std::max(r.Height(), 0), 0);
  for (int32_t y = 0; y < out.FHeight; ++y)
    for (int32_t x = 0; x < out.FWidth; ++x)
      out.FPixels[static_cast<size_t>(y) * out.FWidth + x] = Pixel(r.Left + x, r.Top + y);
  return out;
}

void TZRKBitmap::SaveToStream(ostro::Stream& out) const {
  // Rounds 3 bytes per pixel up to a multiple of four: a width of 5 gives 15, then (15+3)&~3 = 16.
  const uint32_t stride = (static_cast<uint32_t>(FWidth) * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * static_cast<uint32_t>(FHeight);
  std::string b;
  // 54 is the 14-byte file header plus the 40-byte info header.
  b.reserve(54 + imageSize);
  b += "BM";
  Put32(b, 54 + imageSize);
  Put32(b, 0);
  Put32(b, 54);
  PutInfoHeader(b, FWidth, FHeight, 24, imageSize);
  for (int32_t y = FHeight - 1; y >= 0; --y) {
    size_t rowStart = b.size();
    for (int32_t x = 0; x < FWidth; ++x) {
      uint32_t c = FPixels[static_cast<size_t>(y) * FWidth + x];
      // Colours are 0x00BBGGRR and BMP stores blue, green, red, so the shifts pick B, G, R in that
      // order.
      b.push_back(static_cast<char>(c >> 16));  // blue
      b.push_back(static_cast<char>(c >> 8));   // green
      b.push_back(static_cast<char>(c));        // red
    }
    // Pads the row to the stride: at a width of 5 that is 16-15 = 1 zero byte.
    b.append(stride - (b.size() - rowStart), '\0');
  }
  out.WriteBuffer(b.data(), b.size());
}

void TZRKBitmap::SaveAsIconToStream(ostro::Stream& out) const {
  if (FWidth > 256 || FHeight > 256 || Empty())
    throw EZRKLogException("An icon must be 1 to 256 pixels on a side");
  const uint32_t colorBytes = static_cast<uint32_t>(FWidth) * FHeight * 4;
  // The mask has one bit per pixel, rows padded to 32 bits: a width of 33 gives 2*4 = 8 bytes.
  const uint32_t maskStride = ((static_cast<uint32_t>(FWidth) + 31) / 32) * 4;
  const uint32_t maskBytes = maskStride * static_cast<uint32_t>(FHeight);
  // For 16x16 this is 40+1024+64 = 1128 bytes.
  const uint32_t imageBytes = 40 + colorBytes + maskBytes;
  std::string b;
  // ICONDIR and its one ICONDIRENTRY.
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, 1);
  // A width or height byte of 0 stands for 256, since 256 does not fit in a byte.
  b.push_back(static_cast<char>(FWidth == 256 ? 0 : FWidth));
  b.push_back(static_cast<char>(FHeight == 256 ? 0 : FHeight));
  b.push_back(0);
  b.push_back(0);
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, imageBytes);
  // The image starts after the 6-byte directory and its 16-byte entry.
  Put32(b, 22);
  // The doubled height covers the colour rows and the mask rows together.
  PutInfoHeader(b, FWidth, FHeight * 2, 32, colorBytes + maskBytes);
  for (int32_t y = FHeight - 1; y >= 0; --y) {
    for (int32_t x = 0; x < FWidth; ++x) {
      uint32_t c = FPixels[static_cast<size_t>(y) * FWidth + x];
      b.push_back(static_cast<char>(c >> 16));
      b.push_back(static_cast<char>(c >> 8));
      b.push_back(static_cast<char>(c));
      b.push_back(static_cast<char>(0xFF));
    }
  }
  b.append(maskBytes, '\0');
  out.WriteBuffer(b.data(), b.size());
}
