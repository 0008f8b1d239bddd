/*
 * Builds the sixteen menu colours once, on the first call, from a table of 0xRRGGBB values. Each
 * value is split into bytes, captioned as lowercase "#rrggbb" and stored byte-swapped, and the
 * transparent entry goes last.
 */
#include "console/commands/BackgroundColors.h"

#include <cstdio>

namespace {

constexpr uint32_t kRgb[15] = {0x00ff5e, 0x307bf6, 0xdd30f6, 0xff4e32, 0xffb632,
                               0x66ff9e, 0x82affb, 0xeb81fa, 0xff9584, 0xffd384,
                               0xccffdf, 0xd5e4fe, 0xf8d5fe, 0xffdcd6, 0xfff0d6};

std::array<TZRKBackgroundColor, 16> Make() {
  std::array<TZRKBackgroundColor, 16> colors;
  for (int i = 0; i < 15; ++i) {
    const uint32_t r = kRgb[i] >> 16, g = (kRgb[i] >> 8) & 0xFF, b = kRgb[i] & 0xFF;
    char caption[8];
    std::snprintf(caption, sizeof caption, "#%.2x%.2x%.2x", r, g, b);
    // Red moves to the low byte, so 0x00ff5e becomes 0x5eff00.
    colors[i].Value = (b << 16) | (g << 8) | r;
    colors[i].Caption.assign(caption, caption + 7);
  }
  colors[15] = {kNoColor, u"Transparent"};
  return colors;
}

}  // namespace

const std::array<TZRKBackgroundColor, 16>& BackgroundColors() {
  static const std::array<TZRKBackgroundColor, 16> colors = Make();
  return colors;
}
