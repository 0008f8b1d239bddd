/*
 * Checks how colour values become QColors. Plain values read as 0x00BBGGRR. System values take the
 * matching palette role, or a fixed default when there is none. No colour gives an invalid QColor.
 * It also checks which text colour suits a background.
 */
#include "controls/KwColors.h"

#include <gtest/gtest.h>

namespace {

TEST(KwColorsTest, ValuesBecomeColours) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
  struct Case {
    uint32_t Value;
    QColor Expected;
  };
  // E.g. 0x00FF8000 is blue FF, green 80 and red 00, giving QColor(0, 128, 255).
  const Case cases[] = {
      {0x000000FF, QColor(255, 0, 0)},  // 0x00BBGGRR
      {0x00FF8000, QColor(0, 128, 255)},
      {0xFF00000F, QColor(1, 2, 3)},  // button face follows the palette
      {0xFF00000D, QColor(4, 5, 6)},  // highlight
      {0xFF000001, QColor(0, 0, 0)},  // no palette role: the classic default
      {kKwNoColor, QColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(KwColorFromValue(c.Value, palette), c.Expected);
    // Only plain values with a zero top byte are converted back; system values and no colour are
    // not.
    if (c.Expected.isValid() && (c.Value >> 24) == 0) {
      EXPECT_EQ(KwValueFromColor(c.Expected), c.Value);
    }
  }
  // A light background gets black text; navy and black get white.
  EXPECT_EQ(KwReadableTextOn(QColor(255, 240, 214)), QColor(Qt::black));
  EXPECT_EQ(KwReadableTextOn(QColor(0, 0, 128)), QColor(Qt::white));
  EXPECT_EQ(KwReadableTextOn(QColor(0, 0, 0)), QColor(Qt::white));
}

}  // namespace
