/*
 * Checks the UTF-8 and UTF-16 converters, which stop at the first unconvertible input, and Guid's
 * text and byte forms.
 */
#include <gtest/gtest.h>

#include "foundation/Guid.h"
#include "foundation/Utf.h"

using namespace ostro;

TEST(Utf, RoundTripsEveryPlane) {
  // The characters take one to four UTF-8 bytes each, and the last non-ASCII one needs a surrogate
  // pair in UTF-16.
  std::u16string text = u"a\u00e9\u0416\u4e2d\U0001F600z";
  std::string utf8 = Utf16ToUtf8(text);
  EXPECT_EQ(utf8, "a\xC3\xA9\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80z");
  EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(Utf, StopsAtWhatItCannotConvert) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"ab\xFFxy", u"ab"},                // invalid lead byte
      {"ab\xC3", u"ab"},                  // truncated sequence
      {"ab\xC0\xAFxy", u"ab"},            // overlong '/'
      {"ab\xED\xA0\x80xy", u"ab"},        // encoded surrogate
      {"ab\xF4\x90\x80\x80xy", u"ab"},    // above U+10FFFF
      {"\xE4\xB8\xAD\x80", u"\u4e2d"},    // stray continuation byte
  };
  // The strict converter keeps everything before the first bad sequence and drops the rest.
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected) << c.bytes;
  // The lossy converter puts U+FFFD in place of the bad byte and carries on.
  EXPECT_EQ(Utf8ToUtf16Lossy("ab\xFFxy"), u"ab\uFFFDxy");

  std::u16string lone = u"ab";
  lone.push_back(char16_t(0xD800));
  lone += u"cd";
  // A lone high surrogate stops conversion too, so "cd" after it is lost.
  EXPECT_EQ(Utf16ToUtf8(lone), "ab");
  std::u16string trailing = u"ab";
  trailing.push_back(char16_t(0xDC00));
  EXPECT_EQ(Utf16ToUtf8(trailing), "ab");
}

TEST(Guid, ParsesAndFormatsRegistryForm) {
  // Lower-case hex digits are accepted, and ToString gives upper case.
  auto g = Guid::Parse(std::u16string_view(u"{30e820e9-3BD8-4DD1-8827-E4B7D4625B77}"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ToString(), u"{30E820E9-3BD8-4DD1-8827-E4B7D4625B77}");
  uint8_t bytes[16];
  g->ToBytes(bytes);
  // The text starts 30E820E9, and byte 0 is E9, so the first field is stored low byte first. The
  // same holds for 3BD8 giving D8 at byte 4. Byte 8 is 88 from 8827, so that group keeps its text
  // order.
  EXPECT_EQ(bytes[0], 0xE9);
  EXPECT_EQ(bytes[4], 0xD8);
  EXPECT_EQ(bytes[8], 0x88);
  EXPECT_EQ(Guid::FromBytes(bytes), *g);
  for (const char16_t* bad : {u"", u"30E820E9-3BD8-4DD1-8827-E4B7D4625B77",
                              u"{30E820E9-3BD8-4DD1-8827-E4B7D4625B7G}",
                              u"{30E820E93BD8-4DD1-8827-E4B7D4625B77-}"}) {
    EXPECT_FALSE(Guid::Parse(std::u16string_view(bad)));
    // Where Parse returns an empty result, FromString throws ConvertError.
    EXPECT_THROW(Guid::FromString(bad), ConvertError);
  }
}
