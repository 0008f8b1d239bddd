/*
 * Tests ParameterText lookups by name over name=value lines. Lines may end in CR LF, LF or a lone
 * CR, and names match without regard to case. Only the first '=' splits a line, and of two equal
 * names the first one counts. Flag reports whether a value reads as an integer and, only then,
 * whether it is non-zero.
 */
#include "logmsg/internal/ParameterText.h"

#include <gtest/gtest.h>

#include "foundation/Utf.h"

using ostro::logmsg::ParameterText;

TEST(ParameterText, ValuesByName) {
  // A line without '=', such as Empty, counts as present with an empty value.
  ParameterText p(u"WindowClass=A=B\r\nwindowname=\r\nEmpty\n\nX=1\rX=2\r\n");
  struct Case {
    const char16_t* name;
    const char16_t* value;
    bool has;
  } cases[] = {{u"WindowClass", u"A=B", true},
               {u"WINDOWCLASS", u"A=B", true},
               {u"WindowName", u"", true},
               {u"Empty", u"", true},
               {u"X", u"1", true},
               {u"Missing", u"", false},
               {u"", u"", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(p.Value(c.name), c.value) << ostro::U8(c.name);
    EXPECT_EQ(p.Has(c.name), c.has) << ostro::U8(c.name);
  }
}

TEST(ParameterText, Flags) {
  struct Case {
    const char16_t* text;
    bool readable;
    bool value;
  } cases[] = {{u"F=0", true, false},
               {u"F=1", true, true},
               {u"F=", true, false},
               {u"", true, false},
               {u"F=  12 ", true, true},
               {u"F=-1", true, true},
               {u"F=+0", true, false},
               {u"F=00", true, false},
               {u"F=true", false, false},
               {u"F=1x", false, false},
               {u"F=0x1", false, false},
               {u"F=-", false, false},
               {u"F=99999999999", false, false},
               {u"F=1 2", false, false}};
  for (const auto& c : cases) {
    ParameterText p(c.text);
    // v starts at the opposite of the expected value, so a Flag call that reports success without
    // writing v is caught.
    bool v = !c.value;
    EXPECT_EQ(p.Flag(u"F", v), c.readable) << ostro::U8(c.text);
    if (c.readable) {
      EXPECT_EQ(v, c.value) << ostro::U8(c.text);
    }
  }
}
