// Colour texts: the forms read, the one form written, the byte code they
// become and what it evaluates to.

#include <gtest/gtest.h>

#include "dockstyles/core/ColorValue.h"
#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/StyleServices.h"

using namespace ostro::dockstyles;

namespace {

// Fixed answers, so that evaluation can be checked.
class TTestServices : public TZRKStyleServices {
 public:
  // Fixed answers, changed by the tests through the public fields.
  bool Enabled() const override { return FEnabled; }
  bool CustomStyleActive() const override { return FCustom; }
  std::u16string ActiveStyleName() const override { return FName; }
  TZRKColorValue StyleColor(int ordinal) const override {
    // scWindow has its own value; any other ordinal n gives n copied into all three bytes, so
    // different ordinals give different colours.
    return ordinal == scWindow ? 0x00102030 : 0x00010101 * ordinal;
  }
  TZRKColorValue StyleFontColor(int ordinal) const override {
    return ordinal == sfWindowTextNormal ? 0x00F0E0D0 : 0x00AA0000 + ordinal;
  }
  // Only group 0, part 0, kind 2 answers, which is what TextColor(tbPushButtonNormal) reaches
  // here. FillColor asks for another kind and gets false.
  bool ElementColor(int group, int32_t part, int kind, TZRKColorValue& out) const override {
    if (group != 0 || part != 0 || kind != 2) return false;
    out = 0x00123456;
    return true;
  }
  TZRKColorValue ResolveSystemColor(TZRKColorValue c) const override {
    // A colour whose top byte is $FF resolves to its low byte, so $FF00000D becomes $0000000D.
    return (c >> 24) == 0xFF ? 0x00000000 + (c & 0xFF) : c;
  }
  bool FEnabled = false, FCustom = false;
  std::u16string FName;
};

class ColorExpression : public ::testing::Test {
 protected:
  // The services and the accent hook are process-wide, so TearDown clears both before the next
  // test runs.
  void SetUp() override { SetStyleServices(&FServices); }
  void TearDown() override {
    SetStyleServices(nullptr);
    SetAccentHook({});
  }
  static TZRKColor Parse(std::u16string_view text, TZRKColorFormat f = XmlColorFormat) {
    TZRKColor c;
    c.SetAsString(f, text);
    return c;
  }
  TTestServices FServices;
};

// One case per normal form: hex widened to eight upper-case digits, decimals and "cl" names turned
// into hex, clBtnFace into its $FF system reference, identifiers into their canonical case, and
// Shadow's argument 10 dropped as its default while Highlight keeps 20.
TEST_F(ColorExpression, EveryFormIsWrittenInItsOneForm) {
  const struct {
    const char16_t* In;
    const char16_t* Out;
  } cases[] = {
      {u"$00F2EFEF", u"$00F2EFEF"},
      {u"$f2efef", u"$00F2EFEF"},
      {u"16777215", u"$00FFFFFF"},
      {u"clWhite", u"$00FFFFFF"},
      {u"CLNONE", u"$1FFFFFFF"},
      {u"clBtnFace", u"$FF00000F"},
      {u"scWindow", u"scWindow"},
      {u"SCWINDOW", u"scWindow"},
      {u"sfWindowTextNormal", u"sfWindowTextNormal"},
      {u"TextColor(tbPushButtonNormal)", u"TextColor(tbPushButtonNormal)"},
      {u"textcolor ( TBPUSHBUTTONHOT )", u"TextColor(tbPushButtonHot)"},
      {u"Highlight(scWindow, 20)", u"Highlight(scWindow, 20)"},
      {u"Highlight(scWindow)", u"Highlight(scWindow)"},
      {u"Shadow(scWindow, 10)", u"Shadow(scWindow)"},
      {u"Shadow(scWindow,-5)", u"Shadow(scWindow, -5)"},
      {u"Blend(sfWindowTextNormal, scWindow, 50)", u"Blend(sfWindowTextNormal, scWindow, 50)"},
      {u"blend(accent,accenttext,10)", u"Blend(Accent, AccentText, 10)"},
      {u"Highlight(Blend($000000FF, clWhite, 25))", u"Highlight(Blend($000000FF, $00FFFFFF, 25))"},
      {u"Accent", u"Accent"},
  };
  for (const auto& c : cases) {
    // The input length labels the trace, since a UTF-16 string does not print directly.
    SCOPED_TRACE(std::u16string(c.In).size());
    EXPECT_EQ(Parse(c.In).GetAsString(), c.Out);
    // Reading the written form again must give the same text.
    EXPECT_EQ(Parse(Parse(c.In).GetAsString()).GetAsString(), c.Out);
  }
}

TEST_F(ColorExpression, BadTextsAreRefusedAndKeepTheColour) {
  const char16_t* bad[] = {
      u"",
      u"noscale",
      u"noscale(3)",
      u"tbPushButtonNormal",
      u"TextColor(scWindow)",
      u"TextColor()",
      u"Blend(scWindow, scWindow)",
      u"Highlight(scWindow,)",
      u"Highlight scWindow",
      u"scWindow scWindow",
      u"Unknown",
      u"$123456789",
      u"#FFFFFF",
      u"Accent()",
  };
  for (const char16_t* text : bad) {
    // A refused text must leave the previous colour untouched.
    TZRKColor c(0x00ABCDEF);
    EXPECT_THROW(c.SetAsString(XmlColorFormat, text), EZRKValueSyntax);
    EXPECT_EQ(c.GetAsString(), u"$00ABCDEF");
  }
}

TEST_F(ColorExpression, NestingIsLimited) {
  auto nested = [](int depth) {
    std::u16string s = u"scWindow";
    for (int i = 0; i < depth; ++i) s = u"Highlight(" + s + u", 1)";
    return s;
  };
  EXPECT_NO_THROW(Parse(nested(ColorExpressionMaxDepth)));
  EXPECT_THROW(Parse(nested(ColorExpressionMaxDepth + 1)), EZRKValueSyntax);
  // A very deep nesting is also refused with the syntax error.
  EXPECT_THROW(Parse(nested(5000)), EZRKValueSyntax);
}

TEST_F(ColorExpression, LiteralsFoldIntoThePlainValue) {
  TZRKColorValue v;
  const TZRKColor literal = Parse(u"clWhite");
  EXPECT_TRUE(literal.ByteCode().empty());
  EXPECT_TRUE(literal.IsSimple(v));
  EXPECT_EQ(v, 0x00FFFFFFu);
  EXPECT_FALSE(Parse(u"scWindow").IsSimple(v));
  // "$00000000" equals a default-constructed colour.
  EXPECT_TRUE(Parse(u"$00000000").IsEqualTo(TZRKColor()));
  // A reference is not equal to its current value, only to the same reference, whatever its case.
  EXPECT_FALSE(Parse(u"scWindow").IsEqualTo(TZRKColor(0x00102030)));
  EXPECT_TRUE(Parse(u"scWindow").IsEqualTo(Parse(u"SCWINDOW")));
}

TEST_F(ColorExpression, Evaluation) {
  EXPECT_EQ(Parse(u"scWindow").Value(), 0x00102030u);
  EXPECT_EQ(Parse(u"sfWindowTextNormal").Value(), 0x00F0E0D0u);
  EXPECT_EQ(Parse(u"TextColor(tbPushButtonNormal)").Value(), 0x00123456u);
  // An element colour the platform cannot give is red.
  EXPECT_EQ(Parse(u"FillColor(tbPushButtonNormal)").Value(), 0x000000FFu);
  // Each byte: Round((1 - w) * a + w * b).
  EXPECT_EQ(Parse(u"Blend($00000000, $00FFFFFF, 50)").Value(), 0x00808080u);
  // With w = 0.25: $C8 is 200 and gives 50 ($32); $64 is 100 and gives 25 ($19).
  EXPECT_EQ(Parse(u"Blend($00000000, $00C80064, 25)").Value(), 0x00320019u);
  // Weights outside 0 to 100 clamp: 250 acts as 100 and -3 acts as 0.
  EXPECT_EQ(Parse(u"Blend($00000000, $00FFFFFF, 250)").Value(), 0x00FFFFFFu);
  EXPECT_EQ(Parse(u"Blend($00000000, $00FFFFFF, -3)").Value(), 0x00000000u);
  // Highlight and shadow move the lightness by n percent; greys stay grey.
  EXPECT_EQ(Parse(u"Highlight($00808080, 10)").Value(), 0x009A9A9Au);
  EXPECT_EQ(Parse(u"Shadow($00808080, 10)").Value(), 0x00676767u);
  EXPECT_EQ(Parse(u"Highlight($00FFFFFF, 50)").Value(), 0x00FFFFFFu);
  EXPECT_EQ(Parse(u"Shadow($00000000)").Value(), 0x00000000u);
  // The most negative amount must not overflow; it drives the colour to white.
  EXPECT_EQ(Parse(u"Shadow($00FF0000, -2147483648)").Value(), 0x00FFFFFFu);
}

TEST_F(ColorExpression, AccentFollowsThePlatformRules) {
  // No custom style: the system highlight colours.
  EXPECT_EQ(Parse(u"Accent").Value(), FServices.ResolveSystemColor(0xFF00000D));
  FServices.FEnabled = FServices.FCustom = true;
  FServices.FName = u"Some Style";
  EXPECT_EQ(Parse(u"Accent").Value(), FServices.StyleColor(scButtonFocused));
  EXPECT_EQ(Parse(u"AccentText").Value(), FServices.StyleFontColor(sfButtonTextFocused));
  FServices.FName = u"Metro Green";
  // Some style names have fixed answers: here a set colour, with AccentText as the window text
  // colour.
  EXPECT_EQ(Parse(u"Accent").Value(), 0x00B0CC96u);
  EXPECT_EQ(Parse(u"AccentText").Value(), 0x00F0E0D0u);
  FServices.FName = u"Carbon";
  // For this name, Accent is the window colour with its lightness lowered by 10.
  EXPECT_EQ(Parse(u"Accent").Value(), AdjustLuminance(0x00102030, -10));
  // An installed hook gets the last word on the result.
  SetAccentHook([](bool text, TZRKColorValue c) { return text ? c : 0x00000001u; });
  EXPECT_EQ(Parse(u"Accent").Value(), 0x00000001u);
}

TEST_F(ColorExpression, OptionsSwapAndForbid) {
  // This format reads and writes literals with red and blue swapped, as the $00112233 to $00332211
  // check shows.
  const TZRKColorFormat reversed{true, true};
  TZRKColor c = Parse(u"$00112233", reversed);
  EXPECT_EQ(c.Value(), 0x00332211u);
  EXPECT_EQ(c.GetAsString(reversed), u"$00112233");
  EXPECT_EQ(c.GetAsString(), u"$00332211");
  EXPECT_EQ(Parse(u"clBtnFace", reversed).Value(), 0xFF00000Fu);  // references keep their meaning
  const TZRKColorFormat noIdents{false, false};
  // With this format "cl" names are refused, while "sc" names are still read.
  EXPECT_THROW(Parse(u"clWhite", noIdents), EZRKValueSyntax);
  EXPECT_EQ(Parse(u"scWindow", noIdents).Value(), 0x00102030u);
}

TEST_F(ColorExpression, MalformedByteCodeEvaluatesToRed) {
  // Byte code that cannot be evaluated, the empty one included, gives red, and its text is red
  // too.
  EXPECT_EQ(EvaluateColorExpression({5, 1, 0}), 0x000000FFu);
  EXPECT_EQ(EvaluateColorExpression({1, 0, 0, 0, 0, 9}), 0x000000FFu);
  EXPECT_EQ(EvaluateColorExpression({}), 0x000000FFu);
  EXPECT_EQ(ColorExpressionText({2, 200}, XmlColorFormat), u"$000000FF");
}

}  // namespace
