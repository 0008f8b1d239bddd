/*
 * Shapes are point-inside tests (TShape closures) built from rectangles, rounded rectangles, thick
 * segments and polygons, then combined by union and difference. Fill samples such a test 16 times
 * in each pixel and blends the colour over the image by the share that is covered. Put, Gradient
 * and Fade write pixels directly and test no shape. Colours are straight-alpha 0xAARRGGBB
 * throughout, and Argb converts a style colour into that order.
 */
#include "dockstyles/builtin/Drawing.h"

#include <algorithm>
#include <cmath>

namespace stylegen {

// The box is half-open on the right and bottom, so Rect(0, 0, 2, 2) covers the sample points of
// exactly the 2 x 2 pixels at the origin.
TShape Rect(double x0, double y0, double x1, double y1) {
  return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

TShape RoundRect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // The point is clamped into the box shrunk by r. Along the straight sides that clamped point
    // is the point itself, so only the corners are cut, each to a quarter circle of radius r.
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

TShape Segment(double ax, double ay, double bx, double by, double hw) {
  return [=](double x, double y) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // t is the point's projection onto the line, clamped to the two ends, which gives the round
    // caps. A zero-length segment uses t = 0 and becomes a disc round a.
    double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = ax + t * dx - x, py = ay + t * dy - y;
    return px * px + py * py <= hw * hw;
  };
}

TShape Polygon(std::vector<std::pair<double, double>> pts) {
  return [pts = std::move(pts)](double x, double y) {
    bool in = false;
    // This is even-odd ray casting: each edge that crosses the horizontal line through y to the
    // right of the point flips the result. j starts at the last point so that the closing edge is
    // tested too.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

TShape Union(TShape a, TShape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}

TShape Minus(TShape a, TShape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

TShape RoundFrame(double x0, double y0, double x1, double y1, double r, double w) {
  return Minus(RoundRect(x0, y0, x1, y1, r),
               RoundRect(x0 + w, y0 + w, x1 - w, y1 - w, std::max(0.0, r - w)));
}

uint32_t Argb(uint32_t c, uint8_t alpha) {
  // The red and blue bytes are swapped: 0x00332211 with alpha 255 becomes 0xFF112233.
  return (uint32_t{alpha} << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

namespace {
// Source over destination, straight alpha.
uint32_t Over(uint32_t dst, uint32_t src, double coverage) {
  // Coverage scales the source alpha, and each channel is the alpha-weighted mix divided by the
  // resulting alpha. An opaque source at half coverage over a transparent pixel gives alpha 128
  // and keeps the source colour unchanged.
  const double sa = ((src >> 24) / 255.0) * coverage;
  if (sa <= 0) return dst;
  const double da = (dst >> 24) / 255.0;
  const double oa = sa + da * (1 - sa);
  uint32_t out = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const double s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    const double v = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
    out |= static_cast<uint32_t>(std::clamp<long>(std::lround(v), 0, 255)) << shift;
  }
  return out;
}
}  // namespace

void Fill(TImage& img, const TShape& shape, uint32_t argb) {
  constexpr int kSamples = 4;
  for (int y = 0; y < img.H; ++y) {
    for (int x = 0; x < img.W; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx)
          hits += shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
      }
      // The samples sit at the centres of a 4 x 4 grid in each pixel. With 6 hits the colour is
      // blended at 6/16 of its alpha, and a pixel with no hit is left untouched.
      if (hits) img.At(x, y) = Over(img.At(x, y), argb, hits / double(kSamples * kSamples));
    }
  }
}

void Put(TImage& img, int x0, int y0, int x1, int y1, uint32_t argb) {
  for (int y = std::max(0, y0); y < std::min(img.H, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(img.W, x1); ++x) img.At(x, y) = argb;
  }
}

void Gradient(TImage& img, int x0, int y0, int x1, int y1, uint32_t top, uint32_t bottom) {
  // t runs from 0 on row y0 to exactly 1 on row y1 - 1. For rows 0..4, h is 4 and the rows get 0,
  // 0.25, 0.5, 0.75 and 1. A one-row range uses h = 1 and gets the top colour. All four channels,
  // alpha included, are interpolated.
  const int h = std::max(1, y1 - y0 - 1);
  for (int y = std::max(0, y0); y < std::min(img.H, y1); ++y) {
    const double t = double(y - y0) / h;
    uint32_t c = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      c |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    for (int x = std::max(0, x0); x < std::min(img.W, x1); ++x) img.At(x, y) = c;
  }
}

// Only the alpha changes and the colour bytes are kept. A factor above 1 is capped at 255.
void Fade(TImage& img, double factor) {
  for (uint32_t& p : img.Px) {
    const auto a = static_cast<uint32_t>(std::lround((p >> 24) * factor));
    p = (std::min<uint32_t>(a, 255) << 24) | (p & 0xFFFFFF);
  }
}

}  // namespace stylegen
