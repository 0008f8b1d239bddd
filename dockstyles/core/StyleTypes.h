// Small value types of the docking style model: rectangles with exclusive
// right and bottom, DPI values and their scaling, colour constants, layer
// opacity. Qt-free.
//
// Everything read from a style file is a 32-bit integer of any value, so the
// arithmetic here is done in 64 bits and clamped back to 32: a hostile margin
// or region can make a rectangle empty, never wrap it around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

inline int32_t ClampInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A rectangle in pixels; Right and Bottom are exclusive.
struct TZRKStyleRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

  static TZRKStyleRect FromSize(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, ClampInt32(int64_t{x} + w), ClampInt32(int64_t{y} + h)};
  }
  // Never negative; an inverted rectangle has no width.
  int32_t Width() const { return ClampInt32(std::max<int64_t>(0, int64_t{Right} - Left)); }
  int32_t Height() const { return ClampInt32(std::max<int64_t>(0, int64_t{Bottom} - Top)); }
  int64_t Area() const { return int64_t{Width()} * Height(); }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int32_t x, int32_t y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  TZRKStyleRect Intersected(const TZRKStyleRect& o) const {
    TZRKStyleRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                    std::min(Bottom, o.Bottom)};
    if (r.IsEmpty()) return {};
    return r;
  }
  bool Intersects(const TZRKStyleRect& o) const { return !Intersected(o).IsEmpty(); }
  TZRKStyleRect Offset(int32_t dx, int32_t dy) const {
    return {ClampInt32(int64_t{Left} + dx), ClampInt32(int64_t{Top} + dy),
            ClampInt32(int64_t{Right} + dx), ClampInt32(int64_t{Bottom} + dy)};
  }
  bool operator==(const TZRKStyleRect&) const = default;
};

struct TZRKStyleSize {
  int32_t Width = 0, Height = 0;
  bool operator==(const TZRKStyleSize&) const = default;
};

// The five DPI steps a style knows. Operations take them as small ordinals.
enum TZRKDpiValue : uint8_t { dv100, dv125, dv150, dv175, dv200 };
inline constexpr int DpiValueCount = 5;

// A set of DPI values as a bit mask (bit n for the value of ordinal n).
using TZRKDpiValues = uint8_t;
inline constexpr TZRKDpiValues AllDpiValues = 0x1F;
inline constexpr bool DpiIn(TZRKDpiValues set, int dpi) {
  return dpi >= 0 && dpi < DpiValueCount && (set >> dpi) & 1;
}

// Pixels per inch of each step: 96, 120, 144, 168, 192.
inline constexpr int DpiPixelsPerInch(int dpi) {
  return 96 + 24 * std::clamp(dpi, 0, 4);
}

// The step nearest to a pixels-per-inch figure, the lower one on a tie
// (108 gives dv100); figures outside the range give the end steps.
inline TZRKDpiValue DpiFromPixelsPerInch(int ppi) {
  int best = 0;
  for (int d = 1; d < DpiValueCount; ++d) {
    if (std::abs(int64_t{ppi} - DpiPixelsPerInch(d)) <
        std::abs(int64_t{ppi} - DpiPixelsPerInch(best)))
      best = d;
  }
  return static_cast<TZRKDpiValue>(best);
}

// v scaled at a step: Round(v * factor), halves to even, done exactly in 64
// bits (the factors are quarters) and clamped to 32.
inline int32_t ScaleAtDpi(int32_t v, int dpi) {
  const int64_t quarters = 4 + std::clamp(dpi, 0, 4);  // 4/4 .. 8/4
  const int64_t p = int64_t{v} * quarters;
  int64_t q = p >= 0 ? p / 4 : -((-p + 3) / 4);  // floor
  const int64_t r = p - q * 4;                   // 0..3
  if (r > 2 || (r == 2 && (q & 1))) ++q;
  return ClampInt32(q);
}

// Colours are 0x00BBGGRR; a high byte of 0xFF names a system colour.
using TZRKColorValue = uint32_t;
inline constexpr TZRKColorValue clNone = 0x1FFFFFFF;
inline constexpr TZRKColorValue clBlack = 0x00000000;
// Stands for an element colour the platform cannot give.
inline constexpr TZRKColorValue clFallbackRed = 0x000000FF;

inline constexpr uint8_t ColorRed(TZRKColorValue c) {
  return c & 0xFF;
}
inline constexpr uint8_t ColorGreen(TZRKColorValue c) {
  return (c >> 8) & 0xFF;
}
inline constexpr uint8_t ColorBlue(TZRKColorValue c) {
  return (c >> 16) & 0xFF;
}
inline constexpr TZRKColorValue MakeColor(uint8_t r, uint8_t g, uint8_t b) {
  return r | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}

// How much of a layer or state covers its rectangle.
enum TZRKRegionOpacity : uint8_t { roEmpty, roTranslucent, roOpaque };
