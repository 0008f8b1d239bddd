// Rendering buffers and the canvas layers paint on.
//
// A buffer holds premultiplied BGRA pixels (0xAARRGGBB in a uint32), top-down.
// A 24-bit buffer is the opaque kind: its alpha bytes are always 255, so it can
// be shown as RGB. TZRKCanvas is the small set of raster operations rendering
// needs (copy, stretch copy, alpha blend, pattern fill); TZRKRasterCanvas does
// them in software on a buffer, the Qt part of the model on a QPainter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dockstyles/core/StyleTypes.h"

enum TZRKBufferFormat : uint8_t { bf24bit, bf32bit };

class TZRKBuffer {
 public:
  explicit TZRKBuffer(TZRKBufferFormat format = bf32bit, int32_t width = 0, int32_t height = 0);
  TZRKBuffer(const TZRKBuffer&) = delete;
  TZRKBuffer& operator=(const TZRKBuffer&) = delete;
  TZRKBuffer(TZRKBuffer&&) = default;
  TZRKBuffer& operator=(TZRKBuffer&&) = default;

  TZRKBufferFormat Format() const { return FFormat; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TZRKStyleRect Bounds() const { return {0, 0, FWidth, FHeight}; }
  uint32_t* Data() { return FPixels.data(); }
  const uint32_t* Data() const { return FPixels.data(); }
  uint32_t* ScanLine(int32_t y) { return FPixels.data() + static_cast<size_t>(y) * FWidth; }
  const uint32_t* ScanLine(int32_t y) const {
    return FPixels.data() + static_cast<size_t>(y) * FWidth;
  }
  // New size; the content is cleared (transparent, or black for 24 bits).
  void Resize(int32_t width, int32_t height);
  uint32_t Pixel(int32_t x, int32_t y) const { return ScanLine(y)[x]; }

  // Set while a canvas paints on the buffer.
  bool Selected() const { return FSelected; }

 private:
  friend class TZRKRasterCanvas;
  TZRKBufferFormat FFormat;
  int32_t FWidth = 0, FHeight = 0;
  std::vector<uint32_t> FPixels;
  bool FSelected = false;
};

// How a layer is painted: into an empty target (copy) or over what is there.
enum TZRKPaintMode : uint8_t { pmCopy = 0, pmBlend = 1 };

class TZRKCanvas {
 public:
  virtual ~TZRKCanvas() = default;
  // Fills r with one premultiplied pixel.
  virtual void FillPixel(const TZRKStyleRect& r, uint32_t pixel, TZRKPaintMode mode) = 0;
  // Repeats the pattern over r, starting at r's top-left corner.
  virtual void FillPattern(const TZRKStyleRect& r, const TZRKBuffer& pattern,
                           TZRKPaintMode mode) = 0;
  // Draws the source rectangle s of src into d, stretched by nearest pixel
  // when the sizes differ. s lies inside src.
  virtual void DrawBuffer(const TZRKStyleRect& d, const TZRKBuffer& src, const TZRKStyleRect& s,
                          TZRKPaintMode mode) = 0;
  // Makes r hold nothing: transparent on a 32-bit target, black on others.
  virtual void Clear(const TZRKStyleRect& r) = 0;
};

// Software canvas on a buffer. Coordinates are the buffer's, moved by the
// origin (a point drawn at origin lands on the buffer's top-left pixel).
// Only one canvas may paint on a buffer at a time.
class TZRKRasterCanvas final : public TZRKCanvas {
 public:
  // Throws EZRKDockStyles("Buffer is already selected in another canvas.").
  explicit TZRKRasterCanvas(TZRKBuffer& buffer, int32_t originX = 0, int32_t originY = 0);
  ~TZRKRasterCanvas() override;
  TZRKRasterCanvas(const TZRKRasterCanvas&) = delete;
  TZRKRasterCanvas& operator=(const TZRKRasterCanvas&) = delete;

  void FillPixel(const TZRKStyleRect& r, uint32_t pixel, TZRKPaintMode mode) override;
  void FillPattern(const TZRKStyleRect& r, const TZRKBuffer& pattern, TZRKPaintMode mode) override;
  void DrawBuffer(const TZRKStyleRect& d, const TZRKBuffer& src, const TZRKStyleRect& s,
                  TZRKPaintMode mode) override;
  void Clear(const TZRKStyleRect& r) override;

 private:
  // r moved to buffer coordinates and clipped to the buffer.
  TZRKStyleRect Target(const TZRKStyleRect& r) const;
  void Put(uint32_t& dst, uint32_t src, TZRKPaintMode mode) const;

  TZRKBuffer& FBuffer;
  int32_t FOriginX, FOriginY;
};

namespace ostro::dockstyles {

// Source-over of premultiplied pixels, each channel rounded to nearest.
inline uint32_t BlendPixel(uint32_t dst, uint32_t src) {
  const uint32_t inv = 255 - (src >> 24);
  if (inv == 0) return src;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t t = ((dst >> shift) & 0xFF) * inv + 128;
    t = (t + (t >> 8)) >> 8;
    out |= (((src >> shift) & 0xFF) + t) << shift;
  }
  return out;
}

// x * a / 255 rounded to nearest, for bytes.
inline uint8_t MulDiv255(uint32_t x, uint32_t a) {
  uint32_t t = x * a + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// A straight BGRA pixel premultiplied by its alpha.
inline uint32_t Premultiply(uint32_t px) {
  const uint32_t a = px >> 24;
  if (a == 255) return px;
  return (a << 24) | (uint32_t{MulDiv255((px >> 16) & 0xFF, a)} << 16) |
         (uint32_t{MulDiv255((px >> 8) & 0xFF, a)} << 8) | MulDiv255(px & 0xFF, a);
}

// Painting into a 24-bit buffer that is put on the target when done, nested
// like brackets. EndDraw without a BeginDraw throws "Incorrect buffered draw
// nesting.".
TZRKCanvas& BeginDraw(TZRKCanvas& target, const TZRKStyleRect& r);
void EndDraw();

}  // namespace ostro::dockstyles
