// Typed attribute values: their written text and how text reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "xml/tests/XmlTestSupport.h"

using ostro::U8;

TEST(XmlValues, TypedValuesAreWrittenInTheirFixedForms) {
  struct Case {
    // A plain function pointer is enough because none of the lambdas capture anything.
    void (*set)(IZRKXmlElement& e);
    std::u16string expected;
  } cases[] = {
      {[](IZRKXmlElement& e) { e.SetBoolAttr(u"v", true); }, u"1"},
      {[](IZRKXmlElement& e) { e.SetBoolAttr(u"v", false); }, u"0"},
      {[](IZRKXmlElement& e) { e.SetIntAttr(u"v", -5); }, u"-5"},
      {[](IZRKXmlElement& e) { e.SetIntAttr(u"v", INT32_MIN); }, u"-2147483648"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 0.1); }, u"0.1"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 100); }, u"100"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", -2.5); }, u"-2.5"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 1.0 / 3); }, u"0.333333333333333"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 2.0 / 3); }, u"0.666666666666667"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 0.1 + 0.2); }, u"0.3"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 1e20); }, u"1e+20"},
      {[](IZRKXmlElement& e) { e.SetFloatAttr(u"v", 1.5e-7); }, u"1.5e-07"},
      {[](IZRKXmlElement& e) { e.SetHexAttr(u"v", 255, 8); }, u"000000FF"},
      {[](IZRKXmlElement& e) { e.SetHexAttr(u"v", 0xABCDEF, 2); }, u"ABCDEF"},
      {[](IZRKXmlElement& e) { e.SetHexAttr(u"v", 0, 0); }, u"0"},
      // 2 March 2018 14:05:09
      {[](IZRKXmlElement& e) {
         // The time of day is the fraction of a day: 14:05:09 is 50709 seconds, 50709 / 86400 ≈
         // 0.587. The written form uses hyphens in the time part as well.
         e.SetDateTimeAttr(u"v", 43161 + (14 * 3600 + 5 * 60 + 9) / 86400.0);
       },
       u"2018-03-02T14-05-09"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", 0); }, u"1899-12-30T00-00-00"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", 36526.75); }, u"2000-01-01T18-00-00"},
      // Before the epoch the fraction still counts forward from midnight.
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", -1.25); }, u"1899-12-29T06-00-00"},
      // Half a millisecond before midnight rounds into the next day.
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", 36526 - 0.4 / 86400000); },
       u"2000-01-01T00-00-00"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", 36526 - 1.0 / 86400); },
       u"1999-12-31T23-59-59"},
      // Years 1 to 9999; anything else is not a date.
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", -693593); }, u"0001-01-01T00-00-00"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", 2958465.5); }, u"9999-12-31T12-00-00"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", 2958466); }, u"invalid date"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", -1e300); }, u"invalid date"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", std::nan("")); }, u"invalid date"},
      {[](IZRKXmlElement& e) { e.SetDateTimeAttr(u"v", -HUGE_VAL); }, u"invalid date"},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    c.set(*e);
    EXPECT_EQ(U8(e->GetAttr(u"v")), U8(c.expected));
    // Both the value read back and the written attribute must use the same fixed form.
    EXPECT_EQ(U8(e->Xml()), U8(u"<e v=\"" + c.expected + u"\"/>"));
  }
}

TEST(XmlValues, TypedValuesStayTypedUntilWritten) {
  auto e = CreateXmlElement(u"e");
  e->SetFloatAttr(u"f", 1.0 / 3);
  e->SetDateTimeAttr(u"d", 43161.123456789);
  // The exact double is kept until the element is written; only then is it rounded.
  EXPECT_EQ(e->GetFloatAttr(u"f"), 1.0 / 3);  // not rounded to 15 digits
  EXPECT_EQ(e->GetDateTimeAttr(u"d"), 43161.123456789);
  // Read back from text, they carry the written precision.
  auto back = ParseXml(e->Xml())->DocumentElement();
  EXPECT_EQ(back->GetFloatAttr(u"f"), 0.333333333333333);
  // 0.123456789 of a day is 10666.67 seconds, 2:57:46 with .67 seconds that the written form
  // drops, so the value read back is 43161 plus 10666 / 86400.
  EXPECT_EQ(back->GetAttr(u"d"), u"2018-03-02T02-57-46");
  EXPECT_NEAR(back->GetDateTimeAttr(u"d"), 43161 + (2 * 3600 + 57 * 60 + 46) / 86400.0, 1e-9);
  // Replacing keeps the attribute's place and changes its type.
  e->SetAttr(u"f", u"text");
  // Replacing the typed value with text keeps the attribute first, and reading the text as a float
  // falls back to the default 7.
  EXPECT_EQ(e->AttrName(0), u"f");
  EXPECT_EQ(e->GetFloatAttr(u"f", 7), 7);
}

TEST(XmlValues, IntegersReadFromText) {
  struct Case {
    const char16_t* text;  // nullptr: absent
    int32_t expected;      // with the default 42
  } cases[] = {
      {nullptr, 42},
      {u"12", 12},
      {u" 12 ", 12},
      {u"-7", -7},
      {u"+3", 3},
      {u"$FF", 255},
      {u"0x10", 16},
      {u"$FFFFFFFF", -1},
      {u"12abc", 42},
      {u"", 42},
      {u"1.5", 42},
      {u"99999999999", 42},
      {u"-", 42},
      {u"2147483647", INT32_MAX},
      {u"-2147483648", INT32_MIN},
      {u"2147483648", 42},
      {u"\u0661", 42},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    if (c.text) e->SetAttr(u"v", c.text);
    EXPECT_EQ(e->GetIntAttr(u"v", 42), c.expected) << (c.text ? U8(c.text) : "absent");
  }
}

TEST(XmlValues, BooleansReadFromText) {
  struct Case {
    const char16_t* text;
    bool defaultValue;
    bool expected;
  } cases[] = {
      {nullptr, true, true},   {nullptr, false, false},  {u"1", false, true},
      {u"0", true, false},     {u"-1", false, true},     {u"2", false, true},
      {u"0.0", true, false},   {u"true", false, true},   {u"TRUE", false, true},
      {u"False", true, false}, {u" true ", false, true}, {u"yes", false, false},
      {u"yes", true, true},    {u"", true, true},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    if (c.text) e->SetAttr(u"v", c.text);
    EXPECT_EQ(e->GetBoolAttr(u"v", c.defaultValue), c.expected)
        << (c.text ? U8(c.text) : "absent") << " default " << c.defaultValue;
  }
}

TEST(XmlValues, FloatsReadWithAPointWhateverTheLocale) {
  struct Case {
    const char16_t* text;
    double expected;  // default 9
  } cases[] = {
      {nullptr, 9}, {u"1.5", 1.5}, {u"-2e3", -2000}, {u"1e+20", 1e20}, {u" 0.25 ", 0.25},
      {u"1,5", 9},  {u"abc", 9},   {u"", 9},         {u"1.5x", 9},     {u"7", 7},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    if (c.text) e->SetAttr(u"v", c.text);
    EXPECT_EQ(e->GetFloatAttr(u"v", 9), c.expected) << (c.text ? U8(c.text) : "absent");
  }
}

TEST(XmlValues, DateTimesReadFromText) {
  struct Case {
    const char16_t* text;
    double expected;  // default -1
  } cases[] = {
      {u"2018-03-02T14-05-09", 43161 + (14 * 3600 + 5 * 60 + 9) / 86400.0},
      {u"2018-03-02T14:05:09", 43161 + (14 * 3600 + 5 * 60 + 9) / 86400.0},
      {u"2018-03-02", 43161},
      {u"1899-12-29T06-00-00", -1.25},
      {u"2018-02-30T00-00-00", -1},
      {u"2018-03-02T25-00-00", -1},
      {u"2018-03-02T14-05:09", -1},
      {u"yesterday", -1},
  };
  for (const auto& c : cases) {
    auto e = CreateXmlElement(u"e");
    e->SetAttr(u"v", c.text);
    EXPECT_NEAR(e->GetDateTimeAttr(u"v", -1), c.expected, 1e-9) << U8(c.text);
  }
}
