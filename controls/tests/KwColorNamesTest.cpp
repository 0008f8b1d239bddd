/*
 * Checks that colour values and their names convert both ways. Named colours read as clXxx, system
 * colours lie in the 0xFF0000nn range, and anything else becomes $ hex text. It also checks that
 * texts which are no colour are refused.
 */
#include "controls/KwColorNames.h"

#include <gtest/gtest.h>

#include "controls/KwColors.h"

namespace {

TEST(KwColorNamesTest, ValuesAndTheirNamesGoBothWays) {
  struct Case {
    uint32_t Value;
    const char* Text;
    const char* Caption;
  };
  const Case cases[] = {
      {kKwNoColor, "clNone", "None"},
      {0x000000, "clBlack", "Black"},
      {0x0000FF, "clRed", "Red"},
      {0xFFFFFF, "clWhite", "White"},
      {0xFF00000F, "clBtnFace", "BtnFace"},
      {0xFF000000, "clScrollBar", "ScrollBar"},
      {0xFF00001E, "clMenuBar", "MenuBar"},
      {0x00123456, "$00123456", "$00123456"},
      {0xFF00001F, "$FF00001F", "$FF00001F"},  // past the system colours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(KwColorToString(c.Value), QString::fromLatin1(c.Text));
    EXPECT_EQ(KwColorCaption(c.Value), QString::fromLatin1(c.Caption));
    // Starts at 1, which is none of the expected values, so a parse that writes nothing would
    // fail.
    uint32_t back = 1;
    ASSERT_TRUE(KwStringToColor(QString::fromLatin1(c.Text), back));
    EXPECT_EQ(back, c.Value);
  }
  EXPECT_EQ(KwBasicColors().size(), 16u);
}

TEST(KwColorNamesTest, ReadsNamesInAnyCaseAndRefusesWhatIsNoColour) {
  struct Case {
    const char* Text;
    bool Ok;
    uint32_t Value;
  };
  // Signed decimal also parses: -16777201 is 0xFF00000F as a 32-bit value. Refused are an empty or
  // bare $, more than eight hex digits, a non-hex digit, a sign after $, and numbers beyond the
  // 32-bit range.
  const Case cases[] = {
      {"CLRED", true, 0x0000FF},
      {"red", true, 0x0000FF},
      {"btnface", true, 0xFF00000F},
      {"$ff", true, 0xFF},
      {" 255 ", true, 255},
      {"-16777201", true, 0xFF00000F},
      {"", false, 0},
      {"$", false, 0},
      {"$123456789", false, 0},
      {"$12G4", false, 0},
      {"$+12", false, 0},
      {"clRedd", false, 0},
      {"4294967296", false, 0},
      {"-2147483649", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Starts at 7, so a refused text can be seen to leave the value unchanged.
    uint32_t value = 7;
    EXPECT_EQ(KwStringToColor(QString::fromLatin1(c.Text), value), c.Ok);
    EXPECT_EQ(value, c.Ok ? c.Value : 7u);
  }
}

}  // namespace
