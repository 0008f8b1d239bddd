// The background colours a user gives a message: fifteen plain colours and
// "Transparent" (no colour), in the order of the colour menus.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct TZRKBackgroundColor {
  uint32_t Value;  // 0x00BBGGRR, or clNone for "Transparent"
  std::u16string Caption;
};

inline constexpr uint32_t kNoColor = 0x1FFFFFFF;  // clNone

const std::array<TZRKBackgroundColor, 16>& BackgroundColors();
