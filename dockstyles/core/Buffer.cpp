/*
 * Implements the buffer and the software canvas, plus a stack of buffered draws. A canvas marks
 * its buffer as selected from its construction until its destruction. Every paint is moved by the
 * canvas origin, clipped to the buffer and stored through Put. BeginDraw pushes a temporary 24-bit
 * buffer with its canvas, and EndDraw pops it and copies it onto the outer target.
 */
#include "dockstyles/core/Buffer.h"

#include <algorithm>

#include "dockstyles/core/DockStyleErrors.h"

using namespace ostro::dockstyles;

TZRKBuffer::TZRKBuffer(TZRKBufferFormat format, int32_t width, int32_t height) : FFormat(format) {
  Resize(width, height);
}

void TZRKBuffer::Resize(int32_t width, int32_t height) {
  // Negative sizes become 0, and the old content is discarded. A 24-bit buffer starts opaque
  // black; a 32-bit one starts transparent.
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
  FPixels.assign(static_cast<size_t>(FWidth) * FHeight, FFormat == bf24bit ? 0xFF000000u : 0u);
}

TZRKRasterCanvas::TZRKRasterCanvas(TZRKBuffer& buffer, int32_t originX, int32_t originY)
    : FBuffer(buffer), FOriginX(originX), FOriginY(originY) {
  // If this throws, the flag still belongs to the canvas already painting on the buffer. The
  // destructor releases it.
  if (buffer.FSelected) throw EZRKDockStyles(BufferSelectedText);
  buffer.FSelected = true;
}

TZRKRasterCanvas::~TZRKRasterCanvas() {
  FBuffer.FSelected = false;
}

TZRKStyleRect TZRKRasterCanvas::Target(const TZRKStyleRect& r) const {
  return r.Offset(-FOriginX, -FOriginY).Intersected(FBuffer.Bounds());
}

void TZRKRasterCanvas::Put(uint32_t& dst, uint32_t src, TZRKPaintMode mode) const {
  uint32_t v = mode == pmCopy ? src : BlendPixel(dst, src);
  // This forces opacity, so a 24-bit buffer stays opaque even when a translucent pixel is copied
  // in.
  if (FBuffer.FFormat == bf24bit) v |= 0xFF000000u;
  dst = v;
}

void TZRKRasterCanvas::FillPixel(const TZRKStyleRect& r, uint32_t pixel, TZRKPaintMode mode) {
  const TZRKStyleRect t = Target(r);
  for (int32_t y = t.Top; y < t.Bottom; ++y) {
    uint32_t* row = FBuffer.ScanLine(y);
    for (int32_t x = t.Left; x < t.Right; ++x) Put(row[x], pixel, mode);
  }
}

void TZRKRasterCanvas::FillPattern(const TZRKStyleRect& r, const TZRKBuffer& pattern,
                                   TZRKPaintMode mode) {
  if (pattern.Width() <= 0 || pattern.Height() <= 0) return;
  const TZRKStyleRect t = Target(r);
  // The pattern starts at r's top-left corner, in buffer coordinates.
  const int64_t ox = int64_t{r.Left} - FOriginX, oy = int64_t{r.Top} - FOriginY;
  for (int32_t y = t.Top; y < t.Bottom; ++y) {
    uint32_t* row = FBuffer.ScanLine(y);
    // Since t lies inside r moved by the origin, y - oy is never negative. With a pattern height
    // of 4, r.Top = 10 and origin 0, row y = 13 uses pattern row 3.
    const uint32_t* prow = pattern.ScanLine(static_cast<int32_t>((y - oy) % pattern.Height()));
    // When r is clipped on the left, the pattern column still counts from r's own edge, so the
    // tiling stays anchored to r.
    int32_t px = static_cast<int32_t>((t.Left - ox) % pattern.Width());
    for (int32_t x = t.Left; x < t.Right; ++x) {
      Put(row[x], prow[px], mode);
      if (++px == pattern.Width()) px = 0;
    }
  }
}

void TZRKRasterCanvas::DrawBuffer(const TZRKStyleRect& d, const TZRKBuffer& src,
                                  const TZRKStyleRect& s, TZRKPaintMode mode) {
  // The mapping below uses the full s and d, so clipping s does not change the scale. Pixels that
  // map outside the clipped source are simply skipped.
  const TZRKStyleRect sc = s.Intersected(src.Bounds());
  if (d.IsEmpty() || sc.IsEmpty()) return;
  const TZRKStyleRect t = Target(d);
  if (t.IsEmpty()) return;
  const int64_t dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
  const int64_t dx0 = int64_t{d.Left} - FOriginX, dy0 = int64_t{d.Top} - FOriginY;
  const bool same = dw == sw && dh == sh;
  for (int32_t y = t.Top; y < t.Bottom; ++y) {
    // This picks the nearest pixel by flooring. With d 20 high and s 10 high, destination row 7
    // reads source row 7 * 10 / 20 = 3.
    const int64_t sy = s.Top + (same ? y - dy0 : (y - dy0) * sh / dh);
    if (sy < sc.Top || sy >= sc.Bottom) continue;
    const uint32_t* srow = src.ScanLine(static_cast<int32_t>(sy));
    uint32_t* row = FBuffer.ScanLine(y);
    for (int32_t x = t.Left; x < t.Right; ++x) {
      const int64_t sx = s.Left + (same ? x - dx0 : (x - dx0) * sw / dw);
      if (sx < sc.Left || sx >= sc.Right) continue;
      Put(row[x], srow[sx], mode);
    }
  }
}

void TZRKRasterCanvas::Clear(const TZRKStyleRect& r) {
  // Writing 0 gives transparent on a 32-bit buffer. On a 24-bit buffer, Put turns it into opaque
  // black.
  FillPixel(r, 0, pmCopy);
}

namespace ostro::dockstyles {
namespace {

struct TBufferedDraw {
  TZRKCanvas* Target;
  TZRKStyleRect Rect;
  std::unique_ptr<TZRKBuffer> Buffer;
  std::unique_ptr<TZRKRasterCanvas> Canvas;
};

std::vector<TBufferedDraw>& DrawStack() {
  // A single stack is shared by every caller in the program. It pairs each buffer with the target
  // it will be copied to.
  static std::vector<TBufferedDraw> stack;
  return stack;
}

}  // namespace

TZRKCanvas& BeginDraw(TZRKCanvas& target, const TZRKStyleRect& r) {
  // The canvas is kept behind a unique_ptr, so the reference returned stays valid when the stack
  // grows. Its origin is r's corner, so callers draw in target coordinates.
  TBufferedDraw d{&target, r, std::make_unique<TZRKBuffer>(bf24bit, r.Width(), r.Height()),
                  nullptr};
  d.Canvas = std::make_unique<TZRKRasterCanvas>(*d.Buffer, r.Left, r.Top);
  DrawStack().push_back(std::move(d));
  return *DrawStack().back().Canvas;
}

void EndDraw() {
  auto& stack = DrawStack();
  if (stack.empty()) throw EZRKDockStyles(DrawNestingText);
  TBufferedDraw d = std::move(stack.back());
  stack.pop_back();
  // The canvas is destroyed first, which clears the buffer's selected flag before the copy.
  d.Canvas.reset();
  // Only the innermost draw is popped. With nested draws, its target is the outer draw's canvas.
  d.Target->DrawBuffer(d.Rect, *d.Buffer, d.Buffer->Bounds(), pmCopy);
}

}  // namespace ostro::dockstyles
