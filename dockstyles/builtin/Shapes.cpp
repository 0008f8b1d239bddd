/*
 * Each function paints one small image with the drawing kit and returns it as a TDrawn, paired
 * with margins for each side in the order left, top, right, bottom, as the bar cases show. Sizes
 * are chosen so that every fixed corner fits and a few middle pixels remain. KeyInk images carry
 * only shape, while FramedBoxImage, TabImage, GradientImage and TextureImage use the colours they
 * are given. Px turns design lengths into pixel counts at a scale.
 */
#include "dockstyles/builtin/Shapes.h"

#include <cmath>

namespace stylegen {

int Px(double k, double v) {
  // The length is rounded to the nearest pixel and is never 0: at scale 1.5 a length of 1 gives 2,
  // and at scale 1 a length of 0.25 gives 1.
  return std::max(1, static_cast<int>(std::lround(v * k)));
}

TDrawn BarImage(TZRKSiteSide edge, int th) {
  // The bar is th pixels thick across an image th + 4 deep. Only the bar's own side gets a margin,
  // leaving the 4 transparent pixels outside it.
  const int rest = 4;
  switch (edge) {
    case TZRKSiteSide::ssTop: {
      TImage img(4, th + rest);
      Put(img, 0, 0, 4, th, KeyInk);
      return {img, {0, th, 0, 0}};
    }
    case TZRKSiteSide::ssBottom: {
      TImage img(4, th + rest);
      Put(img, 0, rest, 4, th + rest, KeyInk);
      return {img, {0, 0, 0, th}};
    }
    case TZRKSiteSide::ssLeft: {
      TImage img(th + rest, 4);
      Put(img, 0, 0, th, 4, KeyInk);
      return {img, {th, 0, 0, 0}};
    }
    case TZRKSiteSide::ssRight:
    // Any other side value is drawn as a right bar.
    default: {
      TImage img(th + rest, 4);
      Put(img, rest, 0, th + rest, 4, KeyInk);
      return {img, {0, 0, th, 0}};
    }
  }
}

TDrawn FrameImage(int th, uint32_t argb) {
  // With th = 2 the image is 8 x 8, all in the colour except a transparent 4 x 4 middle from 2 to
  // 6.
  const int n = 2 * th + 4;
  TImage img(n, n);
  Put(img, 0, 0, n, n, argb);
  Put(img, th, th, n - th, n - th, 0);
  return {img, {th, th, th, th}};
}

TDrawn WindowImage(int th, int title, uint32_t argb) {
  // This works like FrameImage, but the top margin is the title height: a title of 20 with sides
  // of 3 gives a 10 x 27 image.
  const int w = 2 * th + 4, h = title + th + 4;
  TImage img(w, h);
  Put(img, 0, 0, w, h, argb);
  Put(img, th, title, w - th, h - th, 0);
  return {img, {th, title, th, th}};
}

namespace {
int Corner(double r) {
  // The result is the number of pixels a corner of radius r needs, plus one. For r = 3 it gives 4,
  // so RoundBoxImage is 10 x 10, with 2 middle pixels outside the corners.
  return static_cast<int>(std::ceil(r)) + 1;
}
}  // namespace

TDrawn RoundBoxImage(double r, uint32_t argb) {
  const int c = Corner(r), n = 2 * c + 2;
  TImage img(n, n);
  Fill(img, RoundRect(0, 0, n, n, r), argb);
  return {img, {c, c, c, c}};
}

TDrawn RoundFrameImage(double r, double w, uint32_t argb) {
  // The margin must hold both the corner and the full outline width, whichever needs more.
  const int c = std::max(Corner(r), static_cast<int>(std::ceil(w)) + 1), n = 2 * c + 2;
  TImage img(n, n);
  Fill(img, RoundFrame(0, 0, n, n, r, w), argb);
  return {img, {c, c, c, c}};
}

TDrawn FramedBoxImage(double r, int th, uint32_t fill, uint32_t border) {
  const int c = std::max(Corner(r), th + 1), n = 2 * c + 2;
  TImage img(n, n);
  Fill(img, RoundRect(0, 0, n, n, r), border);
  // The fill is drawn over the border box, inset by th with its radius reduced by th, so the
  // border shows as a ring th wide.
  Fill(img, RoundRect(th, th, n - th, n - th, std::max(0.0, r - th)), fill);
  return {img, {c, c, c, c}};
}

TDrawn TabImage(bool roundTop, double r, int th, uint32_t border, uint32_t fillTop,
                uint32_t fillBottom) {
  const int c = std::max(Corner(r), th + 1), w = 2 * c + 2, h = 2 * c + 8;
  TImage fill(w, h);
  Gradient(fill, 0, 0, w, h, fillTop, fillBottom);
  TImage img(w, h);
  // The shape runs past the open side, so that side has no outline.
  const double y0 = roundTop ? 0 : -2 * r - 2, y1 = roundTop ? h + 2 * r + 2 : h;
  Fill(img, RoundRect(0, y0, w, y1, r), border);
  const TShape inner = RoundRect(th, y0 + th, w - th, y1 - th, std::max(0.0, r - th));
  // Fill pixels are copied only where all 16 samples fall inside the inner shape. Partly covered
  // pixels keep the anti-aliased border colour, so the outline's inner edge is never blended with
  // the fill.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) hits += inner(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      }
      if (hits == 16) img.At(x, y) = fill.At(x, y);
    }
  }
  // The open side gets no margin.
  if (roundTop) return {img, {c, c, c, 0}};
  return {img, {c, 0, c, c}};
}

TDrawn GradientImage(int height, uint32_t top, uint32_t bottom) {
  TImage img(2, height);
  Gradient(img, 0, 0, 2, height, top, bottom);
  return {img, {0, 0, 0, 0}};
}

TDrawn GlowImage(int g, uint32_t argb) {
  const int n = 2 * g + 4;
  TImage img(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // dx and dy are the distances from the pixel centre to the inner square [g, n - g], so d is
      // 0 inside that square and 1 at g away from it.
      const double dx = std::max({0.0, g - (x + 0.5), (x + 0.5) - (n - g)});
      const double dy = std::max({0.0, g - (y + 0.5), (y + 0.5) - (n - g)});
      const double d = std::sqrt(dx * dx + dy * dy) / g;
      if (d <= 0 || d >= 1) continue;
      // Alpha falls off as (1 - d) squared, at 45% of the colour's alpha. With g = 4 and an opaque
      // colour, pixel 1 on a middle row has d = 0.625 and gets alpha 16.
      const double a = std::pow(1 - d, 2) * 0.45 * (argb >> 24);
      img.At(x, y) = (static_cast<uint32_t>(std::lround(a)) << 24) | (argb & 0xFFFFFF);
    }
  }
  return {img, {g + 1, g + 1, g + 1, g + 1}};
}

TImage DotsImage(double k) {
  // The dot, Px(k, 1) pixels square, sits at the top-left of a cell Px(k, 4) pixels square, in
  // KeyInk.
  const int cell = Px(k, 4), dot = Px(k, 1);
  TImage img(cell, cell);
  Put(img, 0, 0, dot, dot, KeyInk);
  return img;
}

TImage TextureImage(double k, uint32_t back, uint32_t line) {
  const int n = Px(k, 8);
  TImage img(n, n);
  Put(img, 0, 0, n, n, back);
  // This keeps the lines at least one pixel wide.
  const double hw = 0.5 * std::max(1.0, k);
  // The lines x + y = 0, n and 2n, so that the tiles join seamlessly.
  Fill(img,
       Union(Segment(-1, n + 1, n + 1, -1, hw),
             Union(Segment(-1, 1, 1, -1, hw), Segment(n - 1, n + 1, n + 1, n - 1, hw))),
       line);
  return img;
}

}  // namespace stylegen
