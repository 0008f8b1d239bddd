/*
 * Tests for TZRKRegExp: first matches and groups for each feature of the dialect, error codes and
 * their positions, modifier text and recompiling, iterating with ExecNext, group positions, and
 * the backtracking budget. Two tables drive the parameterised match and error tests. In both, the
 * pattern is compiled no earlier than the first Exec. A bad pattern therefore builds without error
 * and raises EZRKRegExprError from Exec.
 */
#include "views/RegExp.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/Utf.h"

namespace {

using ostro::U16;
using ostro::U8;

struct MatchCase {
  const char* Pattern;
  const char16_t* Input;
  // Whole-match text, or nullptr when no match is expected.
  const char16_t* Expected;  // the whole match; nullptr: no match
  // With Group set and GroupText null, the group is expected to be unset, which MatchPos reports
  // as -1.
  int Group = -1;            // a group to check as well
  const char16_t* GroupText = nullptr;
};

class RegExpMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RegExpMatch, FirstMatch) {
  const MatchCase& c = GetParam();
  TZRKRegExp re(U16(c.Pattern));
  std::u16string input = c.Input;
  bool found = re.Exec(input);
  if (!c.Expected) {
    EXPECT_FALSE(found) << "matched \"" << U8(re.Match(0)) << "\"";
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(U8(re.Match(0)), U8(c.Expected));
  if (c.Group >= 0) {
    if (c.GroupText)
      EXPECT_EQ(U8(re.Match(c.Group)), U8(c.GroupText));
    else
      EXPECT_EQ(re.MatchPos(c.Group), -1);
  }
}

// By default s is on, so the dot also matches a line break. Without (?m), ^ and $ hold only at the
// ends of the input. Case folding applies to literals and ranges, but \p categories are not
// folded, so (?i)\p{Lu}+ on "abC" gives only "C".
const MatchCase kMatchCases[] = {
    // Literals and the dot.
    {"abc", u"xxabcxx", u"abc"},
    {"abc", u"xxabxx", nullptr},
    {"a.c", u"a\nc", u"a\nc"},  // s is on by default
    {"(?-s)a.c", u"a\nc", nullptr},
    {"(?-s)a.c", u"a c", u"a c"},
    {"(?-s)a.c",
     u"a\x2028"
     u"c",
     nullptr},
    // Anchors.
    {"^ab", u"ab", u"ab"},
    {"^ab", u"cab", nullptr},
    {"ab$", u"cab", u"ab"},
    {"ab$", u"ab\n", nullptr},  // $ is the end of the input only
    {"(?m)^b", u"a\nb", u"b"},
    {"(?m)a$", u"a\nb", u"a"},
    {"^b", u"a\nb", nullptr},
    {"\\Aab", u"ab", u"ab"},
    {"ab\\Z", u"xab", u"ab"},
    {"\\bcat\\b", u"concat cat", u"cat"},
    {"\\Bcat", u"concat", u"cat"},
    {"\\bcat\\b", u"concatenate", nullptr},
    // Classes.
    {"\\d+", u"abc 1234 x", u"1234"},
    {"\\D+", u"12ab34", u"ab"},
    {"\\s+", u"a \t\nb", u" \t\n"},
    {"\\S+", u"  ab ", u"ab"},
    {"\\w+", u"  h\u00e9llo_1 ", u"h\u00e9llo_1"},
    {"\\W+", u"ab, cd", u", "},
    {"[a-c]+", u"xxabcabd", u"abcab"},
    {"[^a-c]+", u"abxyzc", u"xyz"},
    {"[\\d.]+", u"v1.25b", u"1.25"},
    {"[]a]+", u"x]a]y", u"]a]"},
    {"[a-]+", u"x-a-y", u"-a-"},
    {"[\\x41-\\x43]+", u"zABCD", u"ABC"},
    {"\\p{Lu}+", u"abCDe", u"CD"},
    {"\\p{L}+", u"12\u0416\u0436x3", u"\u0416\u0436x"},
    {"\\P{L}+", u"ab12!c", u"12!"},
    {"\\pN+", u"a\u0663\u0664b", u"\u0663\u0664"},
    {"[\\p{Nd}x]+", u"ax12x3b", u"x12x3"},
    {"\\p{Zs}", u"a\u00a0b", u"\u00a0"},
    // Escapes.
    {"\\t\\n\\r\\f\\a\\e", u"\t\n\r\f\a\x1b", u"\t\n\r\f\a\x1b"},
    {"\\x41\\x{42}\\u0043\\U44", u"ABCD", u"ABCD"},
    {"\\x{416}", u"\u0416", u"\u0416"},
    {"\\u12345", u"\u12345", u"\u12345"},  // four digits, then a literal 5
    {"\\x22", u"say \"hi\"", u"\""},
    {"\\.\\*\\(\\[", u"a.*([", u".*(["},
    {"\\q", u"q", u"q"},
    // Groups and alternation.
    {"(ab)+", u"xababab", u"ababab", 1, u"ab"},
    {"(?:ab)+c", u"ababc", u"ababc"},
    {"cat|dog", u"hotdog", u"dog"},
    {"a(b|c)d", u"acd", u"acd", 1, u"c"},
    {"(a)|b", u"b", u"b", 1, nullptr},
    {"a(?#comment)b", u"ab", u"ab"},
    // Look-ahead.
    {"foo(?=bar)", u"foobaz foobar", u"foo"},
    {"(?=(\\d+))\\w+", u"abc 123x", u"123x", 1, u"123"},
    {"a(?=b)c", u"abc", nullptr},
    // Repeats.
    {"ab*", u"abbbc", u"abbb"},
    {"ab*?", u"abbbc", u"a"},
    {"ab+?", u"abbbc", u"ab"},
    {"ab?", u"ac", u"a"},
    {"ab??b", u"abb", u"ab"},
    {"a{2}", u"aaaa", u"aa"},
    {"a{2,}", u"aaaa", u"aaaa"},
    {"a{2,3}", u"aaaa", u"aaa"},
    {"a{2,3}?", u"aaaa", u"aa"},
    {"a{,2}b", u"aaab", u"aab"},
    {"(ab){2,3}", u"abababab", u"ababab"},
    {"(ab){2,3}?", u"abababab", u"abab"},
    {"(?:a|b){3}c", u"ababc", u"babc"},
    {"x*", u"abc", u""},
    {".*foo", u"xfooyfoo", u"xfooyfoo"},
    {".*?foo", u"xfooyfoo", u"xfoo"},
    {"(?-g)a+", u"aaa", u"a"},
    {"(?-g)a+?", u"aaa", u"a"},
    {"\\d{3}-\\d{4}", u"call 555-1234 now", u"555-1234"},
    {"(a+)+b", u"aaab", u"aaab"},
    // Back-references.
    {"(\\w+) \\1", u"say hello hello", u"hello hello", 1, u"hello"},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", u"abcdefghijj", u"abcdefghijj"},
    {"(?i)(a)\\1", u"aA", u"aA"},
    {"(a)\\1", u"aA", nullptr},
    {"\\2(a)", u"a", nullptr},  // a group that has not matched matches nothing
    // Modifiers.
    {"(?i)error", u"an ERROR", u"ERROR"},
    {"ERROR", u"an error", nullptr},
    {"(?I)abc", u"ABC", u"ABC"},
    {"(?i)\u0436", u"\u0416", u"\u0416"},
    {"(?i)[a-c]+", u"xAbC", u"AbC"},
    {"(?i)k", u"\u212a", u"\u212a"},
    {"(?i)[\u0430-\u044f]+", u"1\u041f\u0420\u0418\u0432\u0435\u0442!",
     u"\u041f\u0420\u0418\u0432\u0435\u0442"},
    {"(?i)\\p{Lu}+", u"abC", u"C"},  // categories are not folded
    {"(?i)[^a]+", u"aAbB", u"bB"},
    {"((?i)a)b", u"Ab AB", u"Ab"},
    {"(?i:a)b", u"AB Ab", u"Ab"},
    {"(?i)a(?-i)b", u"AB Ab", u"Ab"},
    {"(?x) a b # comment\n c", u"abc", u"abc"},
    {"(?x)[ ]", u"a b", u" "},
    {"(?m-s)^.+$", u"one\ntwo", u"one"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, RegExpMatch, ::testing::ValuesIn(kMatchCases));

struct ErrorCase {
  const char* Pattern;
  int Code;
  int Position;  // 1-based; 0: not checked
};

class RegExpError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RegExpError, CodeMessageAndPosition) {
  const ErrorCase& c = GetParam();
  TZRKRegExp re(U16(c.Pattern));
  // Construction is outside the try block, so it must not throw for these patterns. The error has
  // to come from Exec.
  try {
    re.Exec(u"some input");
    FAIL() << "no error for " << c.Pattern;
  } catch (const EZRKRegExprError& e) {
    EXPECT_EQ(e.ErrorCode(), c.Code) << c.Pattern;
    if (c.Position) {
      EXPECT_EQ(e.CompilerErrorPos(), c.Position) << c.Pattern;
      // For example, "(ab" expects ErrorMsg(103) + " (pos: 1)", with the position of the open
      // parenthesis.
      EXPECT_EQ(std::string(e.what()),
                TZRKRegExp::ErrorMsg(c.Code) + " (pos: " + std::to_string(c.Position) + ")");
    }
  }
}

// Positions are 1-based. "ab)" reports 3, the position of the unmatched ')'. The empty pattern's
// position is 0, so it is not checked.
const ErrorCase kErrorCases[] = {
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)(o)(p)", 102, 46},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)(o)(?:p)", 102, 46},
    {"(ab", 103, 1},
    {"ab)", 103, 3},
    {"(a*)*", 106, 5},
    {"(a|)+", 106, 5},
    {"\\b+", 106, 3},
    {"(?:^)*", 106, 6},
    {"a**", 107, 3},
    {"a{2}+", 107, 5},
    {"a???", 107, 4},
    {"\\x{12G}", 108, 6},
    {"\\x4", 108, 4},
    {"\\x{12", 108, 3},
    {"[z-a]", 109, 3},
    {"ab\\", 110, 3},
    {"\\x", 111, 3},
    {"\\x{}", 111, 3},
    {"\\uZ", 111, 3},
    {"\\x{12345}", 112, 3},
    {"[abc", 113, 1},
    {"*a", 115, 1},
    {"a|+b", 115, 3},
    {"(?i)*", 115, 5},
    {"{2}", 115, 1},
    {"[ab\\", 116, 4},
    {"a{123456789}", 122, 3},
    {"\\1234567890", 122, 2},
    {"a{3,2}", 124, 2},
    {"a(?#comment", 125, 2},
    {"(?z)", 127, 3},
    {"(?!a)", 127, 3},
    {"(?i", 127, 4},
    {"a{2", 129, 2},
    {"a{x}", 129, 2},
    {"a{}", 129, 2},
    {"[\\S]", 130, 2},
    {"[a\\D]", 130, 3},
    {"[\\W]", 130, 2},
    {"\\p{Xx}", 132, 3},
    {"\\p{Lu", 132, 3},
    {"[\\p{}]", 132, 4},
    {"(?=a)*", 141, 6},
    {"(?=a){2}", 141, 6},
    {"", 1003, 0},
};

INSTANTIATE_TEST_SUITE_P(Errors, RegExpError, ::testing::ValuesIn(kErrorCases));

TEST(RegExpMessages, KnownAndUnknownCodes) {
  EXPECT_EQ(TZRKRegExp::ErrorMsg(0), "No errors");
  EXPECT_EQ(TZRKRegExp::ErrorMsg(1014), "TZRKRegExpr(exec): Loop Stack Exceeded");
  // A code with no message of its own gets the generic "Unknown error" text.
  EXPECT_EQ(TZRKRegExp::ErrorMsg(4242), "TZRKRegExpr: Unknown error");
}

TEST(RegExpModifiers, DefaultsAndText) {
  TZRKRegExp re;
  EXPECT_FALSE(re.ModifierI());
  EXPECT_TRUE(re.ModifierS());
  EXPECT_TRUE(re.ModifierG());
  EXPECT_FALSE(re.ModifierM());
  EXPECT_FALSE(re.ModifierX());
  // The modifier text lists the flags that are on, then '-', then the flags that are off.
  EXPECT_EQ(U8(re.ModifierStr()), "sg-imx");
  re.SetModifierStr(u"i-s");
  EXPECT_TRUE(re.ModifierI());
  EXPECT_FALSE(re.ModifierS());
  // A letter that is not a known modifier throws.
  EXPECT_THROW(re.SetModifierStr(u"q"), EZRKRegExprError);
}

TEST(RegExpModifiers, ChangingOneRecompiles) {
  TZRKRegExp re(u"abc");
  // SetModifierI changes the result of the next Exec without rebuilding the object, which shows
  // the pattern is recompiled.
  EXPECT_FALSE(re.Exec(u"ABC"));
  re.SetModifierI(true);
  EXPECT_TRUE(re.Exec(u"ABC"));
  re.SetModifierI(false);
  EXPECT_FALSE(re.Exec(u"ABC"));
}

TEST(RegExpSearch, ExecNextWalksEveryMatch) {
  struct Case {
    const char* Pattern;
    const char16_t* Input;
    std::vector<std::string> Matches;
  };
  const Case cases[] = {
      {"\\d+", u"a1b22c333", {"1", "22", "333"}},
      {"x*", u"ab", {"", "", ""}},
      {"(?i)ab", u"AB ab aB", {"AB", "ab", "aB"}},
      {"^a", u"aaa", {"a"}},
  };
  for (const Case& c : cases) {
    TZRKRegExp re(U16(c.Pattern));
    std::u16string in = c.Input;
    std::vector<std::string> got;
    // ExecNext carries on after the previous match. For "x*" on "ab" this gives empty matches at
    // 0, 1 and 2. "^a" gives one match, because ^ holds only at the start of the input.
    for (bool f = re.Exec(in); f; f = re.ExecNext()) got.push_back(U8(re.Match(0)));
    EXPECT_EQ(got, c.Matches) << c.Pattern;
  }
}

TEST(RegExpSearch, PositionsAndUnsetGroups) {
  TZRKRegExp re(u"(a)|(b)");
  std::u16string in = u"xxb";
  ASSERT_TRUE(re.Exec(in));
  EXPECT_EQ(re.MatchPos(0), 2);
  EXPECT_EQ(re.MatchLen(0), 1);
  EXPECT_EQ(re.MatchPos(1), -1);
  EXPECT_EQ(re.MatchLen(1), -1);
  EXPECT_EQ(re.MatchPos(2), 2);
  // The count is 2 even though group 1 is unset, because group 2 took part in the match.
  EXPECT_EQ(re.SubExprMatchCount(), 2);
}

TEST(RegExpSearch, CapturesInsideBacktrackedLoopsAreRestored) {
  TZRKRegExp re(u"(?:(a)|b)*c");
  std::u16string in = u"abc";
  ASSERT_TRUE(re.Exec(in));
  EXPECT_EQ(U8(re.Match(0)), "abc");
  // The loop's last iteration took b, yet group 1 keeps the "a" captured by the earlier iteration.
  EXPECT_EQ(U8(re.Match(1)), "a");
}

// Back-references keep the backtracking matcher and its budget: a hostile
// one ends with 1014, and the engine stays usable afterwards.
TEST(RegExpBudget, BackReferencesEndWithinTheBudget) {
  struct Case {
    std::u16string Pattern;
    std::u16string Input;
  };
  std::u16string alternating;
  // 800000 units of "abab…".
  for (int i = 0; i < 800'000; ++i) alternating += u"ab"[i & 1];
  const Case cases[] = {
      {u"(a|aa)*\\1b", std::u16string(40, u'a') + u"!b"},  // ~10^8 paths
      {u"((a+)+)\\2b", std::u16string(40, u'a') + u"!b"},
      {u"(a)(?:a|b)*\\1b", alternating + u"!b"},  // stack entries for every character
  };
  for (const Case& c : cases) {
    TZRKRegExp re(c.Pattern);
    try {
      re.Exec(c.Input);
      FAIL() << "no error for " << ostro::U8(c.Pattern);
    } catch (const EZRKRegExprError& e) {
      EXPECT_EQ(e.ErrorCode(), 1014);
      EXPECT_STREQ(e.what(), "TZRKRegExpr(exec): Loop Stack Exceeded");
    }
    // After the budget error, the same object still matches a short input.
    std::u16string small = u"aaab";
    ASSERT_TRUE(re.Exec(small)) << ostro::U8(c.Pattern);
  }
}

TEST(RegExpBudget, DeepNestingIsRefusedNotRecursed) {
  std::u16string p;
  for (int i = 0; i < 100000; ++i) p += u"(?:";
  p += u"a";
  for (int i = 0; i < 100000; ++i) p += u")";
  TZRKRegExp re(p);
  try {
    re.Exec(u"a");
    FAIL();
  } catch (const EZRKRegExprError& e) {
    // The 100000 nested groups are turned down with code 102 instead of being compiled
    // recursively.
    EXPECT_EQ(e.ErrorCode(), 102);
  }
}

TEST(RegExpBudget, HugeRepeatCountsCostNoProgram) {
  TZRKRegExp re(u"(?:ab){0,99999999}c");
  std::u16string in;
  for (int i = 0; i < 1000; ++i) in += u"ab";
  in += u"c";
  ASSERT_TRUE(re.Exec(in));
  // 1000 copies of "ab" plus "c" give 2001, matched without expanding the huge upper count.
  EXPECT_EQ(re.MatchLen(0), 2001);
}

}  // namespace
