/*
 * Checks the layouts that turn a message into output: the pattern layout's token expansion, level
 * naming, date text, encoding and parameter text. It also checks the binary layout's stream header
 * and message bytes, and the layout manager's registry by name. Expand builds a fresh layout for
 * each pattern and converts its text result to UTF-8 for comparison, and every expanded line ends
 * in CR LF. Sample reuses one static message, setting its fields again on each call.
 */
#include "logmsg/LogPatternLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Utf.h"
#include "logmsg/LogBinaryLayout.h"
#include "logmsg/LogException.h"
#include "logmsg/LogLayoutManager.h"
#include "logmsg/LogMessage.h"
#include "platform/Clock.h"

namespace {

// Builds a local time through std::tm with tm_isdst -1, so the library decides daylight saving;
// the expected texts are local times too, so the tests hold in any time zone.
double LocalDays(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return ostro::platform::DayCountFromLocal(t, ms);
}

TZRKLogMessage& Sample() {
  static TZRKLogMessage m;
  m.SetTitle(u"a=b");
  m.SetProcessId(1234);
  m.SetThreadId(0xBEEF);
  m.SetComputerName(u"host1");
  m.SetUserName(u"ann");
  m.SetAppName(u"app.exe");
  m.SetLogLevel(12345);  // no level has this value
  m.SetDateTimeSent(LocalDays(2024, 3, 5, 13, 4, 5));
  return m;
}

std::string Expand(std::u16string pattern, const TZRKLogMessage& m) {
  TZRKLogPatternLayout layout;
  layout.SetPattern(std::move(pattern));
  return ostro::U8(layout.GetMessageAsText(m));
}

}  // namespace

TEST(PatternLayout, TokensAreReplaced) {
  struct Case {
    const char16_t* pattern;
    const char* expected;
  } cases[] = {
      {u"[%level] %title", "[] a=b\r\n"},
      {u"%title", "a=b\r\n"},
      {u"%TITLE", "a=b\r\n"},
      {u"%TiTlE!", "a=b!\r\n"},
      {u"%%title", "%a=b\r\n"},
      {u"100%", "100%\r\n"},
      {u"%", "%\r\n"},
      {u"%%", "%%\r\n"},
      {u"%unknown x", "%unknown x\r\n"},
      {u"%processid", "000004D2\r\n"},
      {u"%threadid", "0000BEEF\r\n"},
      {u"%host/%user/%application", "host1/ann/app.exe\r\n"},
      {u"%datetime", "2024-03-05 13:04:05\r\n"},
      {u"%title%title", "a=ba=b\r\n"},
      {u"%title1", "a=b1\r\n"},
      {u"%5d", "%5d\r\n"},
      {u"no tokens", "no tokens\r\n"},
      {u"", "\r\n"},
      {u"%ti\u00e9", "%ti\u00e9\r\n"},
  };
  // Tokens match case-insensitively by prefix, so "%title1" leaves the "1". A '%' not starting a
  // known token is copied as is, so "%%title" keeps one '%' and expands the second. "%level" of
  // the unregistered 12345 is empty. %processid is eight upper-case hex digits: 1234 is 0x4D2,
  // written 000004D2.
  for (const auto& c : cases)
    EXPECT_EQ(Expand(c.pattern, Sample()), c.expected) << ostro::U8(c.pattern);
}

TEST(PatternLayout, LevelIsTheRegisteredName) {
  struct Case {
    uint32_t value;
    const char* expected;
  } cases[] = {{200, "Debug\r\n"},
               {5000, "Error\r\n"},
               {0, "All\r\n"},
               {4294967295u, "Off\r\n"},
               {201, "\r\n"}};
  TZRKLogMessage m;
  for (const auto& c : cases) {
    m.SetLogLevel(c.value);
    // A value with no registered level, such as 201, expands to an empty name.
    EXPECT_EQ(Expand(u"%level", m), c.expected) << c.value;
  }
}

TEST(PatternLayout, LevelLookupCanBeReplaced) {
  TZRKLogMessage m;
  m.SetLogLevel(777);
  // SetLevelNameLookup returns the lookup it replaces; passing nullptr falls back to the
  // predefined levels, and the previous one is put back at the end so later tests keep it.
  auto previous = TZRKLogPatternLayout::SetLevelNameLookup(
      [](uint32_t v) { return v == 777 ? std::u16string(u"Custom") : std::u16string(); });
  EXPECT_EQ(Expand(u"%level", m), "Custom\r\n");
  TZRKLogPatternLayout::SetLevelNameLookup(nullptr);
  EXPECT_EQ(Expand(u"%level", m), "\r\n") << "the predefined levels have no 777";
  m.SetLogLevel(1000);
  EXPECT_EQ(Expand(u"%level", m), "Warning\r\n");
  TZRKLogPatternLayout::SetLevelNameLookup(std::move(previous));
}

TEST(PatternLayout, MidnightLeavesTheTimeOut) {
  TZRKLogMessage m;
  m.SetDateTimeSent(LocalDays(2023, 12, 31, 0, 0, 0));
  // A time of exactly midnight prints the date alone; NaN and values too large for a date print
  // "invalid date".
  EXPECT_EQ(Expand(u"%datetime", m), "2023-12-31\r\n");
  m.SetDateTimeSent(LocalDays(2023, 12, 31, 0, 0, 1));
  EXPECT_EQ(Expand(u"%datetime", m), "2023-12-31 00:00:01\r\n");
  m.SetDateTimeSent(std::nan(""));
  EXPECT_EQ(Expand(u"%datetime", m), "invalid date\r\n");
  m.SetDateTimeSent(1e300);
  EXPECT_EQ(Expand(u"%datetime", m), "invalid date\r\n");
}

TEST(PatternLayout, BytesAreUtf16LittleEndianWithoutMark) {
  TZRKLogPatternLayout layout;
  layout.SetPattern(u"\u00e9%title");
  TZRKLogMessage m;
  m.SetTitle(u"Z");
  TZRKBytes bytes = layout.GetMessageAsBinary(m);
  // Text bytes are UTF-16 little endian with no byte-order mark, CR LF included; this layout has
  // no header or footer.
  TZRKBytes expected = {0xE9, 0x00, 'Z', 0x00, '\r', 0x00, '\n', 0x00};
  EXPECT_EQ(bytes, expected);
  EXPECT_TRUE(layout.GetHeaderAsBinary().empty());
  EXPECT_TRUE(layout.GetFooterAsBinary().empty());
  EXPECT_EQ(layout.GetHeaderSize(), 0);
  EXPECT_EQ(layout.GetFooterSize(), 0);
}

TEST(PatternLayout, Parameters) {
  TZRKLogPatternLayout layout;
  EXPECT_EQ(layout.GetParameters(), u"Pattern=\r\nIndent=0");
  // The Layout line is ignored, Indent 7 reads as true and is written back as 1, and the written
  // text holds only Pattern and Indent.
  layout.SetParameters(u"Layout=zrk_patterned_layout\r\nPattern=[%level] a=b %title\r\nIndent=7");
  EXPECT_EQ(layout.Pattern(), u"[%level] a=b %title");
  EXPECT_TRUE(layout.Indent());
  EXPECT_EQ(layout.GetParameters(), u"Pattern=[%level] a=b %title\r\nIndent=1");

  try {
    layout.SetParameters(u"Pattern=x\r\nIndent=yes");
    FAIL();
  } catch (const EZRKLogException& e) {
    // A value Indent cannot take rejects the whole text, which the message quotes.
    EXPECT_STREQ(e.what(), "Parameters Pattern=x\r\nIndent=yes are incorrect");
  }
  EXPECT_EQ(layout.Pattern(), u"[%level] a=b %title") << "a failed read changes nothing";
}

TEST(Layouts, TextAndByteConversions) {
  // Bytes are read as UTF-16 little endian; an odd trailing byte is dropped, and a surrogate pair
  // gives one character.
  EXPECT_EQ(TZRKLogCustomLayout::BytesToText({'A', 0, 'B'}), u"A") << "odd last byte dropped";
  EXPECT_EQ(TZRKLogCustomLayout::BytesToText({}), u"");
  EXPECT_EQ(TZRKLogCustomLayout::BytesToText({0x3D, 0xD8, 0x00, 0xDE}), u"\U0001F600");
  EXPECT_EQ(TZRKLogCustomLayout::TextToBytes(u"\U0001F600"), (TZRKBytes{0x3D, 0xD8, 0x00, 0xDE}));
}

TEST(Layouts, BinaryLayoutIsTheStreamHeaderAndTheEncodings) {
  TZRKLogBinaryLayout layout;
  TZRKBytes header = layout.GetHeaderAsBinary();
  ASSERT_EQ(header.size(), 18u);
  // The header is "ZRKLOG" padded with zero bytes to 18.
  EXPECT_EQ(std::string(header.begin(), header.begin() + 6), "ZRKLOG");
  for (size_t i = 6; i < 18; ++i) EXPECT_EQ(header[i], 0);
  EXPECT_EQ(layout.GetHeaderSize(), 18);
  EXPECT_EQ(layout.GetFooterSize(), 0);
  EXPECT_EQ(layout.GetParameters(), u"");

  TZRKLogMessage m;
  m.SetTitle(u"x=1");
  ostro::MemoryStream encoded;
  m.SaveToStream(encoded);
  // A message's binary form is exactly its SaveToStream encoding, and its text form is those same
  // bytes read as UTF-16.
  EXPECT_EQ(layout.GetMessageAsBinary(m), encoded.Bytes());
  EXPECT_EQ(layout.GetMessageAsText(m), TZRKLogCustomLayout::BytesToText(encoded.Bytes()));
}

TEST(LayoutManager, RegistryCreatesByName) {
  TZRKLogLayoutManager& mgr = GlobalLayoutManager();
  std::vector<std::u16string> names = mgr.LayoutNames();
  ASSERT_GE(names.size(), 2u);
  // The first two names sit at these fixed positions.
  EXPECT_EQ(names[0], u"zrk_binary_layout");
  EXPECT_EQ(names[1], u"zrk_patterned_layout");
  struct Case {
    const char16_t* name;
    const char16_t* made;  // null: nothing
  } cases[] = {{u"zrk_binary_layout", u"zrk_binary_layout"},
               {u"zrk_patterned_layout", u"zrk_patterned_layout"},
               {u"ZRK_BINARY_LAYOUT", nullptr},
               {u"", nullptr},
               {u"zrk_xml_layout", nullptr}};
  for (const auto& c : cases) {
    // Lookup is exact and case-sensitive; an unknown or empty name gives null.
    auto layout = mgr.CreateLayout(c.name);
    if (!c.made) {
      EXPECT_EQ(layout, nullptr) << ostro::U8(c.name);
    } else {
      ASSERT_NE(layout, nullptr) << ostro::U8(c.name);
      EXPECT_EQ(layout->GetName(), c.made);
    }
  }
}

TEST(LayoutManager, DuplicateNameIsRefused) {
  // A local manager keeps the global registry untouched; the refused second registration leaves
  // one entry.
  TZRKLogLayoutManager mgr;
  mgr.RegisterLayoutClass(MakeLayoutClass<TZRKLogPatternLayout>());
  try {
    mgr.RegisterLayoutClass(MakeLayoutClass<TZRKLogPatternLayout>());
    FAIL();
  } catch (const EZRKLogException& e) {
    EXPECT_STREQ(e.what(), "Transport zrk_patterned_layout is already registered");
  }
  EXPECT_EQ(mgr.LayoutNames().size(), 1u);
}

TEST(PatternLayout, Utf8FilesOnRequest) {
  TZRKLogMessage m;
  m.SetTitle(u"\u00e9=1");
  // é=1 CR LF as UTF-16 little endian is five code units, 10 bytes; the length is given because
  // the text holds zero bytes.
  const std::string utf16("\xE9\0=\0001\0\r\0\n\0", 10);
  struct {
    std::u16string parameters;
    bool ok;
    std::string bytes;
    std::u16string written;
  } cases[] = {
      {u"Pattern=%title", true, utf16, u"Pattern=%title\r\nIndent=0"},
      {u"Pattern=%title\r\nEncoding=utf-8", true, "\xC3\xA9=1\r\n",
       u"Pattern=%title\r\nIndent=0\r\nEncoding=UTF-8"},
      {u"Pattern=%title\r\nEncoding=UTF-16LE", true, utf16, u"Pattern=%title\r\nIndent=0"},
      {u"Pattern=x\r\nEncoding=latin1", false, "", u""},
  };
  for (const auto& c : cases) {
    TZRKLogPatternLayout layout;
    // Each case starts from a UTF-8 layout, so a case without Encoding shows the layout returns to
    // UTF-16.
    layout.SetParameters(u"Pattern=%title\r\nEncoding=UTF-8");
    if (!c.ok) {
      // An unknown encoding throws and keeps the earlier UTF-8 setting.
      EXPECT_THROW(layout.SetParameters(c.parameters), EZRKLogException);
      EXPECT_TRUE(layout.Utf8());  // unchanged
      continue;
    }
    layout.SetParameters(c.parameters);
    TZRKBytes bytes = layout.GetMessageAsBinary(m);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    // Encoding is written only for UTF-8, in upper case whatever case it was read in.
    EXPECT_EQ(layout.GetParameters(), c.written);
    // The text form is the same whatever the encoding.
    EXPECT_EQ(layout.GetMessageAsText(m), u"\u00e9=1\r\n");
  }
}
