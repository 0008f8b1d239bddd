// Colour arithmetic of the colour editor: RGB and HSB records of doubles in
// 0 ... 1, and the mappings between positions on the bars and the field and
// the values they stand for.
//
// The hue runs backwards: H = 1 - the usual hue, folded into [0, 1), so red is
// 0 and the hue bar goes red, magenta, blue, cyan, green, yellow from left to
// right... read right to left, it is the usual order.
#pragma once

#include "dockstyles/core/StyleTypes.h"

struct RGBF {
  double R = 0, G = 0, B = 0;
};

struct HSBF {
  double H = 0, S = 0, B = 0;
};

namespace ostro::styleeditor {

HSBF RgbToHsb(const RGBF& c);
// Any hue is taken modulo 1, so a hue of 0 or 1 (or a rounding step past
// either) lands in the first sector, never past the table.
RGBF HsbToRgb(const HSBF& c);
RGBF ColorToRgb(TZRKColorValue c);
// Each channel times 255, rounded and clamped.
TZRKColorValue RgbToColor(const RGBF& c);
inline TZRKColorValue HsbToColor(const HSBF& c) {
  return RgbToColor(HsbToRgb(c));
}

// A position along a bar of extent pixels as a fraction 0 ... 1: pos clamped
// to 0 ... extent - 1, divided by extent - 1. A bar one pixel wide (or none)
// gives 0 rather than dividing by nothing.
double PosToFraction(int pos, int extent);
// The pixel of a fraction on such a bar: trunc((extent - 1) * f), at least 0.
int FractionToPos(double f, int extent);

}  // namespace ostro::styleeditor
