// The chain text-form scanners against the two patterns they stand for, run
// by the regular-expression engine, and the reader on long damaged texts.
#include "views/internal/ChainText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "views/FilterController.h"
#include "views/RegExp.h"

namespace {

using ostro::U8;

// Texts made of the pieces the text form is made of, in random order, with
// stray blanks, quotes and characters that are word characters or blanks only
// in Unicode.
std::u16string RandomChainText(std::mt19937& rng) {
  static const char16_t* const kPieces[] = {u"SELECT FROM ",
                                            u"TZRKLogMessage",
                                            u" WHERE ",
                                            u"WHERE",
                                            u"Title",
                                            u"EQUAL",
                                            u"AppName",
                                            u"REGEXP",
                                            u"\"",
                                            u"\"x\"",
                                            u" ",
                                            u"  ",
                                            u"OR",
                                            u"AND",
                                            u"ORD",
                                            u"\t",
                                            u"\n",
                                            u"42",
                                            u"_",
                                            u"\u0416\u0436",
                                            u"\u00a0",
                                            u"\u3000",
                                            u"-",
                                            u"a\"b",
                                            u"SELECT",
                                            u"FROM",
                                            u"\"\"",
                                            u" OR ",
                                            u"x",
                                            u"Title EQUAL \"v\" ",
                                            u"AppName equal \"\"OR",
                                            u"LogLevel GREATER \"5\"\tAND "};
  std::u16string t;
  const size_t n = rng() % 24;
  for (size_t i = 0; i < n; ++i) t += kPieces[rng() % (sizeof kPieces / sizeof kPieces[0])];
  return t;
}

// Each round checks both scanners against the regular-expression engine on the same text:
// agreement on whether a head exists, on its two captures, and on the full sequence of items with
// their four captures.
TEST(ChainTextScanners, FindWhatTheTwoPatternsFind) {
  // Because the body is `.+`, a text that ends right after "WHERE " has no head. An empty random
  // tail on an odd round is such a case, and the scanner must then report false too.
  TZRKRegExp head(u"SELECT FROM (\\w+) WHERE (.+)");
  // Field and operation are word runs split by exactly one space, the quoted value may be empty
  // but holds no quote, and the join word is optional. Near misses such as "ORD", lowercase
  // "equal" or a bare quote test exactly these edges.
  TZRKRegExp item(u"(\\w+) (\\w+) \"([^\"]*)\"\\s?(OR|AND)?");
  // The fixed seed makes any failing text reproducible.
  std::mt19937 rng(1512);
  int heads = 0, items = 0;
  for (int round = 0; round < 20000; ++round) {
    // Odd rounds put a well-formed head in front, so the item scanner also sees bodies behind a
    // real head.
    const std::u16string text = round % 2
                                    ? u"SELECT FROM TZRKLogMessage WHERE " + RandomChainText(rng)
                                    : RandomChainText(rng);
    zrk_views::ChainTextHead h;
    const bool found = zrk_views::ScanChainHead(text, h);
    ASSERT_EQ(found, head.Exec(text)) << U8(text);
    if (found) {
      ++heads;
      ASSERT_EQ(U8(h.ClassName), U8(head.Match(1))) << U8(text);
      ASSERT_EQ(U8(h.Body), U8(head.Match(2))) << U8(text);
    }

    zrk_views::ChainItemScanner scanner(text);
    zrk_views::ChainTextItem it;
    // Exec finds the first match and ExecNext resumes after it. The scanner's Next must yield the
    // same items in the same order, one per match.
    for (bool m = item.Exec(text); m; m = item.ExecNext()) {
      ASSERT_TRUE(scanner.Next(it)) << U8(text);
      EXPECT_EQ(U8(it.Field), U8(item.Match(1))) << U8(text);
      EXPECT_EQ(U8(it.Operation), U8(item.Match(2))) << U8(text);
      EXPECT_EQ(U8(it.Value), U8(item.Match(3))) << U8(text);
      EXPECT_EQ(U8(it.Join), U8(item.Match(4))) << U8(text);
      ++items;
    }
    // Once the engine finds no more matches, the scanner must also be exhausted, so it can report
    // no extra items.
    ASSERT_FALSE(scanner.Next(it)) << U8(text);
  }
  // These lower bounds make sure the random texts really reach the matching paths and do not only
  // fail.
  EXPECT_GT(heads, 5000);
  EXPECT_GT(items, 5000);
}

// A damaged views file hands the reader whatever its filters element holds;
// it must read what conditions there are, raise nothing and not hang.
TEST(ChainTextReader, LongGarbageReadsWithoutError) {
  const std::u16string head = u"SELECT FROM TZRKLogMessage WHERE ";
  std::mt19937 rng(7);
  std::u16string noise;
  // The literal holds nine characters plus its terminating null, so index 9 also puts null
  // characters into the noise.
  for (int i = 0; i < 200'000; ++i) noise += u"ab \"_\t\u0416OR"[rng() % 10];
  struct Case {
    const char* Name;
    std::u16string Text;
    int Conditions;  // -1: not checked
  };
  // Every case but the noise states how many conditions must survive. Only the last one holds
  // well-formed conditions, placed after a long garbage word.
  const Case cases[] = {
      {"one long word", head + std::u16string(100'000, u'a'), 0},
      {"long class name", u"SELECT FROM " + std::u16string(100'000, u'T') + u" WHERE x", 0},
      {"words and blanks",
       head +
           [] {
             std::u16string s;
             for (int i = 0; i < 50'000; ++i) s += u"Title EQUAL ";
             return s;
           }(),
       0},
      {"unclosed quote", head + u"Title EQUAL \"" + std::u16string(100'000, u'x'), 0},
      {"many quotes", head + std::u16string(100'000, u'"'), 0},
      {"noise", head + noise, -1},
      {"a condition after the garbage",
       head + std::u16string(100'000, u'a') + u" Title EQUAL \"x\" OR AppName EQUAL \"y\"", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TZRKFilterController chain;
    // Reading must neither throw nor stall on any of these texts.
    ASSERT_NO_THROW(chain.SetAsString(c.Text));
    if (c.Conditions >= 0) {
      // Each condition is stored together with the join item after it, so the count is twice the
      // number of conditions: two conditions give four items.
      EXPECT_EQ(chain.Count(), 2 * c.Conditions);
    }
    TZRKLogMessage m;
    // Title "x" and AppName "y" make both conditions of the last case pass. Evaluating whatever
    // was read must not throw either.
    m.SetTitle(u"x");
    m.SetAppName(u"y");
    EXPECT_NO_THROW(chain.IsObjectAvailable(m));
  }
}

}  // namespace
