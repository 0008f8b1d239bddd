// Text forms of metrics, margins, regions, sets, Booleans and enumerations:
// what is read, how it is written back, and what is refused.

#include <gtest/gtest.h>

#include "dockstyles/core/DockStyleErrors.h"
#include "dockstyles/core/FrameBtnElems.h"
#include "dockstyles/core/StateLayer.h"
#include "dockstyles/core/ValueObjects.h"
#include "dockstyles/core/ValueParser.h"
#include "dockstyles/core/XmlProps.h"

namespace {

// Reads text into a fresh value and writes it back; a refused read throws out of here so that
// EXPECT_THROW can see it.
template <class V>
std::u16string RoundTrip(std::u16string_view text) {
  V v;
  v.SetAsString(text);
  return v.AsString();
}

struct TTextCase {
  const char16_t* In;
  const char16_t* Out;  // none: refused with "Invalid value syntax"
};

TEST(ValueText, DpiMarginsAreReadAndWrittenInTheirShortestForm) {
  // Whitespace of any kind around items is skipped. Four equal sides are written as one, but sides
  // that differ only in noscale stay four. "$10" is read as hex and written as decimal 16, and the
  // keyword is written in lower case. Wrong item counts, a bare keyword, a gap after the minus
  // sign and other separators are refused.
  const TTextCase cases[] = {
      {u"noscale(6)", u"noscale(6)"},
      {u"6", u"6"},
      {u"0,0,0,noscale(2)", u"0,0,0,noscale(2)"},
      {u"6, 2, 5, 2", u"6,2,5,2"},
      {u"\t4 ,4,\r\n4,4 ", u"4"},
      {u"noscale(3),noscale(3),noscale(3),noscale(3)", u"noscale(3)"},
      {u"noscale(3),3,3,3", u"noscale(3),3,3,3"},
      {u"-2,-2,-2,-2", u"-2"},
      {u"NoScale(1)", u"noscale(1)"},
      {u"$10", u"16"},
      {u"", nullptr},
      {u"6,2,5", nullptr},
      {u"6,2,5,2,1", nullptr},
      {u"noscale", nullptr},
      {u"noscale 6", nullptr},
      {u"6;2", nullptr},
      {u"- 6", nullptr},
      {u"x", nullptr},
  };
  for (const TTextCase& c : cases) {
    // The inputs are ASCII, so narrowing each char16_t unit to char gives readable trace text.
    SCOPED_TRACE(std::string(c.In, c.In + std::char_traits<char16_t>::length(c.In)));
    if (c.Out) {
      EXPECT_EQ(RoundTrip<TZRKDpiMargins>(c.In), c.Out);
    } else {
      EXPECT_THROW(RoundTrip<TZRKDpiMargins>(c.In), EZRKValueSyntax);
    }
  }
}

TEST(ValueText, DpiMarginsScaleOnlyTheSidesThatSaySo) {
  TZRKDpiMargins m;
  // Items go left, top, right, bottom: the fourth is the unscaled bottom and stays 2 at dv200, and
  // with "5,noscale(5),5,5" only the top keeps 5 at dv150.
  m.SetAsString(u"0,0,0,noscale(2)");
  EXPECT_EQ(m.GetBottom(dv200), 2);
  EXPECT_EQ(m.GetTop(dv200), 0);
  m.SetAsString(u"noscale(6)");
  EXPECT_EQ(m.GetLeft(dv200), 6);
  // Scaling() is 0 when no side scales.
  EXPECT_EQ(m.Scaling(), 0);
  m.SetAsString(u"5,noscale(5),5,5");
  EXPECT_EQ(m.GetLeft(dv150), 8);  // 7.5 rounds to even
  EXPECT_EQ(m.GetLeft(dv125), 6);  // 6.25
  EXPECT_EQ(m.GetTop(dv150), 5);
}

TEST(ValueText, OtherValuesRoundTrip) {
  EXPECT_EQ(RoundTrip<TZRKDpiInt>(u"12"), u"12");
  // noscale accepts spaces inside its parentheses.
  EXPECT_EQ(RoundTrip<TZRKDpiInt>(u"noscale( 12 )"), u"noscale(12)");
  EXPECT_THROW(RoundTrip<TZRKDpiInt>(u"1,2"), EZRKValueSyntax);
  EXPECT_EQ(RoundTrip<TZRKMargins>(u"3"), u"3");
  EXPECT_EQ(RoundTrip<TZRKMargins>(u"8, 0, 0, 0"), u"8,0,0,0");
  // Plain margins take no noscale, and a region needs all four numbers with no one-number form.
  EXPECT_THROW(RoundTrip<TZRKMargins>(u"noscale(3)"), EZRKValueSyntax);
  EXPECT_EQ(RoundTrip<TZRKRegion>(u"6,2,15,10"), u"6,2,15,10");
  EXPECT_THROW(RoundTrip<TZRKRegion>(u"6"), EZRKValueSyntax);
}

TEST(ValueText, IntegerLiteralsStayWithin32Bits) {
  // "$FFFFFFFF" is read as a 32-bit pattern and gives -1. Leading zeros beyond eight hex digits
  // are allowed, and "$100000000" needs a 33rd bit and is refused, as is any decimal outside the
  // int32_t range.
  const struct {
    const char16_t* Text;
    bool Ok;
    int32_t Value;
  } cases[] = {
      {u"2147483647", true, 2147483647},
      {u"-2147483648", true, INT32_MIN},
      {u"2147483648", false, 0},
      {u"-2147483649", false, 0},
      {u"99999999999999999999999999", false, 0},
      {u"$FFFFFFFF", true, -1},
      {u"$0000000000FF", true, 255},
      {u"$100000000", false, 0},
      {u"$", false, 0},
      {u"-", false, 0},
  };
  for (const auto& c : cases) {
    TZRKDpiInt v;
    // Starting from a value other than the default makes it visible when a failed read keeps it.
    v.Set(7, true);
    if (c.Ok) {
      v.SetAsString(c.Text);
      EXPECT_EQ(v.Base(), c.Value);
    } else {
      EXPECT_THROW(v.SetAsString(c.Text), EZRKValueSyntax);
      EXPECT_EQ(v.Base(), 7);  // a failed read keeps the value
    }
  }
}

TEST(ValueText, FailedReadsKeepTheValue) {
  TZRKDpiMargins m;
  m.SetAsString(u"1,2,3,4");
  // Each type keeps its earlier value when a later item is bad, whether a bad character, too few
  // items or too many.
  EXPECT_THROW(m.SetAsString(u"9,9,9,x"), EZRKValueSyntax);
  EXPECT_EQ(m.AsString(), u"1,2,3,4");
  TZRKMargins pm;
  pm.SetAsString(u"1,2,3,4");
  EXPECT_THROW(pm.SetAsString(u"9,9,9"), EZRKValueSyntax);
  EXPECT_EQ(pm.AsString(), u"1,2,3,4");
  TZRKRegion r;
  r.SetAsString(u"1,2,3,4");
  EXPECT_THROW(r.SetAsString(u"9,9,9,9,9"), EZRKValueSyntax);
  EXPECT_EQ(r.AsString(), u"1,2,3,4");
}

TEST(ValueText, OrdinalPropertiesByName) {
  const TZRKPropInfo& dpi = TZRKStateLayer::BaseProps[TZRKStateLayer::pDpi];
  // A set is a bit mask in ordinal order, with dv100 as bit 0 and dv125 as bit 1, giving 0b00011;
  // it is written back in ordinal order whatever order was read.
  EXPECT_EQ(TXmlUtils::ParseOrd(dpi, u"[dv125, dv100]"), 0b00011);
  EXPECT_EQ(TXmlUtils::OrdText(dpi, 0b00011), u"[dv100,dv125]");
  // Members match ignoring case, and dv200 sets bit 4, giving 0b10001; an unknown member is
  // skipped, but an unclosed bracket or a number is refused.
  EXPECT_EQ(TXmlUtils::ParseOrd(dpi, u"[dv100,dv300,DV200]"), 0b10001);  // unknown ignored
  EXPECT_EQ(TXmlUtils::ParseOrd(dpi, u"[]"), 0);
  EXPECT_EQ(TXmlUtils::OrdText(dpi, 0), u"[]");
  EXPECT_THROW(TXmlUtils::ParseOrd(dpi, u"[dv100"), EZRKValueSyntax);
  EXPECT_THROW(TXmlUtils::ParseOrd(dpi, u"[1]"), EZRKValueSyntax);

  // Property lookup by name ignores case.
  const TZRKPropInfo* align = TZRKFrameBtnBase::Info.FindProp(u"groupvertalign");
  ASSERT_NE(align, nullptr);
  // Enumerations take a name ignoring case or an ordinal in range; 3 and an unknown name are
  // refused, unlike unknown set members.
  EXPECT_EQ(TXmlUtils::ParseOrd(*align, u"VACENTER"), 1);
  EXPECT_EQ(TXmlUtils::ParseOrd(*align, u"2"), 2);
  EXPECT_THROW(TXmlUtils::ParseOrd(*align, u"3"), EZRKValueSyntax);
  EXPECT_THROW(TXmlUtils::ParseOrd(*align, u"vaMiddle"), EZRKValueSyntax);
  EXPECT_EQ(TXmlUtils::OrdText(*align, 2), u"vaBottom");

  TZRKPropInfo boolean{"B", pkBool, 0, &BooleanEnum};
  // Booleans take a name or a number and are written as "True".
  EXPECT_EQ(TXmlUtils::ParseOrd(boolean, u"true"), 1);
  EXPECT_EQ(TXmlUtils::ParseOrd(boolean, u"0"), 0);
  EXPECT_EQ(TXmlUtils::OrdText(boolean, 1), u"True");
  TZRKPropInfo byte{"A", pkByte, 0};
  // Bytes take hex and refuse values above 255.
  EXPECT_EQ(TXmlUtils::ParseOrd(byte, u"$80"), 128);
  EXPECT_THROW(TXmlUtils::ParseOrd(byte, u"256"), EZRKValueSyntax);
}

TEST(ValueText, DpiScalingRoundsHalvesToEvenAndClamps) {
  EXPECT_EQ(ScaleAtDpi(6, dv125), 8);    // 7.5
  EXPECT_EQ(ScaleAtDpi(10, dv125), 12);  // 12.5
  EXPECT_EQ(ScaleAtDpi(-10, dv125), -12);
  EXPECT_EQ(ScaleAtDpi(3, dv150), 4);  // 4.5
  EXPECT_EQ(ScaleAtDpi(5, dv150), 8);  // 7.5
  EXPECT_EQ(ScaleAtDpi(2, dv175), 4);  // 3.5
  EXPECT_EQ(ScaleAtDpi(INT32_MAX, dv200), INT32_MAX);
  EXPECT_EQ(ScaleAtDpi(INT32_MIN, dv200), INT32_MIN);
  // 108 pixels per inch is the last value still read as dv100 and 109 the first read as dv125;
  // values past 192 and zero stay within dv100..dv200.
  EXPECT_EQ(DpiFromPixelsPerInch(108), dv100);
  EXPECT_EQ(DpiFromPixelsPerInch(109), dv125);
  EXPECT_EQ(DpiFromPixelsPerInch(192), dv200);
  EXPECT_EQ(DpiFromPixelsPerInch(400), dv200);
  EXPECT_EQ(DpiFromPixelsPerInch(0), dv100);
}

TEST(ValueText, MarginArithmeticNeverInvertsOrOverflows) {
  // With 10 on each side, a 15-wide rect would need its right edge at 5, left of its left edge at
  // 10, so the right edge stops at the left one. A 15-wide size becomes 0 wide, and 100 high
  // becomes 80.
  const TZRKSides m{10, 10, 10, 10};
  EXPECT_EQ(m.AdjustRect({0, 0, 15, 100}), (TZRKStyleRect{10, 10, 10, 90}));
  EXPECT_EQ(m.AdjustSize({15, 100}), (TZRKStyleSize{0, 80}));
  // Sums that overflow saturate: INT32_MAX margins leave an empty rect that is not inverted, and
  // UnadjustSize stops at INT32_MAX. Subtracting two INT32_MIN sides from 10 also saturates to
  // INT32_MAX.
  const TZRKSides huge{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  const TZRKStyleRect r = huge.AdjustRect({0, 0, 100, 100});
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_GE(r.Right, r.Left);
  EXPECT_EQ(huge.UnadjustSize({10, 10}).Width, INT32_MAX);
  const TZRKSides negative{INT32_MIN, 0, INT32_MIN, 0};
  EXPECT_EQ(negative.AdjustSize({10, 10}).Width, INT32_MAX);
}

}  // namespace
