// Colour arithmetic: HSB with the hue running backwards, and the bar mappings.
#include <gtest/gtest.h>

#include "styleeditor/core/ColorMath.h"

using namespace ostro::styleeditor;

TEST(ColorMath, RoundTripsThroughHsb) {
  const TZRKColorValue colors[] = {MakeColor(255, 0, 0),   MakeColor(255, 255, 0),
                                   MakeColor(0, 255, 0),   MakeColor(0, 255, 255),
                                   MakeColor(0, 0, 255),   MakeColor(255, 0, 255),
                                   MakeColor(12, 200, 77), MakeColor(128, 128, 128),
                                   MakeColor(0, 0, 0),     MakeColor(255, 255, 255)};
  for (TZRKColorValue c : colors)
    EXPECT_EQ(HsbToColor(RgbToHsb(ColorToRgb(c))), c) << std::hex << c;
}

TEST(ColorMath, HueRunsBackwardsAndWrapsAtBothEnds) {
  // Red is stored as 0 (1 folded), yellow as 5/6.
  EXPECT_DOUBLE_EQ(RgbToHsb(ColorToRgb(MakeColor(255, 0, 0))).H, 0);
  EXPECT_NEAR(RgbToHsb(ColorToRgb(MakeColor(255, 255, 0))).H, 5.0 / 6, 1e-12);
  // Hues of 0, 1 and just below 0 never index past the six sectors.
  for (double h : {0.0, 1.0, -1e-17, 1 + 1e-15, 6.0})
    EXPECT_EQ(HsbToColor({h, 1, 1}), MakeColor(255, 0, 0)) << h;
  // Grey keeps no hue of its own.
  const HSBF grey = RgbToHsb(ColorToRgb(MakeColor(90, 90, 90)));
  EXPECT_EQ(grey.S, 0);
  EXPECT_EQ(grey.H, 0);
}

TEST(ColorMath, BarPositionsOfNarrowBarsDivideByNothing) {
  EXPECT_EQ(PosToFraction(5, 1), 0);
  EXPECT_EQ(PosToFraction(5, 0), 0);
  EXPECT_EQ(PosToFraction(-3, 11), 0);
  EXPECT_EQ(PosToFraction(99, 11), 1);
  EXPECT_DOUBLE_EQ(PosToFraction(5, 11), 0.5);
  EXPECT_EQ(FractionToPos(1, 1), 0);
  EXPECT_EQ(FractionToPos(0.5, 11), 5);
  EXPECT_EQ(FractionToPos(2, 11), 10);
}
