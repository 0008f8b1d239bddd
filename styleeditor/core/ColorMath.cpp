/*
 * Converts colours between RGB, HSB and the style's packed colour values, and between pixel
 * positions and fractions.
 */
#include "styleeditor/core/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace ostro::styleeditor {

HSBF RgbToHsb(const RGBF& c) {
  const double mx = std::max({c.R, c.G, c.B});
  const double mn = std::min({c.R, c.G, c.B});
  HSBF out;
  out.B = mx;
  // Black and greys give S = H = 0, with B the largest channel.
  if (mx <= 0 || mx == mn) return out;  // grey: S = H = 0
  const double d = mx - mn;
  out.S = d / mx;
  double h;
  if (mx == c.R)
    h = (c.G - c.B) / d;
  else if (mx == c.G)
    h = 2 + (c.B - c.R) / d;
  else
    h = 4 + (c.R - c.G) / d;
  h /= 6;
  if (h < 0) h += 1;
  // The hue runs the other way round: green gives h = 1/3 and H = 2/3; red gives h = 0 and H = 1,
  // which the next line wraps to 0.
  out.H = 1 - h;
  if (out.H >= 1) out.H = 0;
  return out;
}

RGBF HsbToRgb(const HSBF& c) {
  const double s = std::clamp(c.S, 0.0, 1.0), v = std::clamp(c.B, 0.0, 1.0);
  if (s == 0) return {v, v, v};
  // 1 - H undoes the reversal in RgbToHsb; a NaN or infinite hue becomes 0.
  double h = std::fmod(1 - c.H, 1.0);
  if (!std::isfinite(h)) h = 0;
  if (h < 0) h += 1;
  const double a = h * 6;
  int sector = static_cast<int>(a);
  double f = a - sector;
  if (sector >= 6 || sector < 0) {  // h rounded up to 1: the start of the wheel
    sector = 0;
    f = 0;
  }
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

RGBF ColorToRgb(TZRKColorValue c) {
  return {ColorRed(c) / 255.0, ColorGreen(c) / 255.0, ColorBlue(c) / 255.0};
}

TZRKColorValue RgbToColor(const RGBF& c) {
  auto ch = [](double v) {
    // Each channel is rounded and clamped to 0 to 255: 1.2 gives 255.
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L));
  };
  return MakeColor(ch(c.R), ch(c.G), ch(c.B));
}

double PosToFraction(int pos, int extent) {
  if (extent <= 1) return 0;
  // The last position maps to 1: with an extent of 101, position 50 gives 0.5.
  return static_cast<double>(std::clamp(pos, 0, extent - 1)) / (extent - 1);
}

int FractionToPos(double f, int extent) {
  if (extent <= 1 || !std::isfinite(f)) return 0;
  // The product is truncated: 0.999 with an extent of 101 gives 99.
  return std::max(0, static_cast<int>((extent - 1) * std::clamp(f, 0.0, 1.0)));
}

}  // namespace ostro::styleeditor
