// Plain points and rectangles, as the producer operations take them.
#pragma once

#include <cstdint>

struct TZRKPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// Right and Bottom are exclusive, so the width is Right - Left.
struct TZRKRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};
