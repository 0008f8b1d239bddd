// The engine's linear-time guarantee: long inputs that ordinary patterns used
// to give up on, and every engine checked against the plain backtracking
// matcher on random patterns and inputs.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/Utf.h"
#include "views/RegExp.h"
#include "views/regexp/Program.h"
#include "views/regexp/Searcher.h"

namespace {

using ostro::U16;
using ostro::U8;
using ostro::regexp::Searcher;

// Returns `unit` repeated `times` times. The space is reserved in advance, so the string is
// allocated once.
std::u16string Repeat(std::u16string_view unit, size_t times) {
  std::u16string out;
  out.reserve(unit.size() * times);
  for (size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Prose of about `length` units without the letters x and q, no digits, no @.
std::u16string Prose(size_t length) {
  // Builds prose from a fixed word list. The whole list contains none of x, q, digits or @, so
  // patterns that look for those letters can only fail on it.
  static const char16_t* const kWords[] = {u"the",   u"connection", u"was",   u"closed",
                                           u"after", u"reading",    u"bytes", u"from",
                                           u"peer",  u"while",      u"cache", u"warming"};
  std::u16string out;
  for (size_t i = 0; out.size() < length; ++i) {
    // This spreads the word order. For example, i=1 picks index 7 ("bytes") and i=3 picks
    // (21+1)%12=10 ("cache").
    out += kWords[(i * 7 + i / 3) % 12];
    // Every ninth word is followed by ", " instead of a space.
    out += i % 9 == 8 ? u", " : u" ";
  }
  // The loop can overshoot by part of a word, so the text is cut to exactly `length` units.
  out.resize(length);
  return out;
}

struct LongCase {
  const char* Name;
  const char* Pattern;
  std::u16string Input;
  // Len is read only when Pos is not -1.
  ptrdiff_t Pos;  // -1: no match
  ptrdiff_t Len;
};

// Inputs on which these patterns ran out of the step budget (1014) or took
// seconds; each must now answer, right and without an error. Their time is
// measured in bench/views (RegExpBenchmark), not here.
TEST(RegExpLongInput, OrdinaryPatternsAnswerWithoutError) {
  const std::u16string prose = Prose(20'000);
  const std::u16string words = Repeat(u"a", 100'000);
  const std::u16string digits = Repeat(u"7", 100'000);
  const LongCase cases[] = {
      {"icase dot-star, no match", "(?i).*error", prose, -1, 0},
      {"icase dot-star, match at the end", "(?i).*error", prose + u"ERROR", 0, 20'005},
      {"icase dot-star, line breaks", "(?i).*error", u"x\n" + prose + u"\nError: y", 0, 20'008},
      {"lazy dot-star, no match", ".*?error", prose, -1, 0},
      {"lazy dot-star, first occurrence", ".*?error", prose + u"error error", 0, 20'005},
      {"dot-star, no match", ".*error", prose.substr(0, 13'000), -1, 0},
      {"word run before @", "\\w+@", words, -1, 0},
      {"word run before @, found", "\\w+@", words + u"@", 0, 100'001},
      {"word run, @ without domain", "\\w+@\\w+\\.com", words + u"@!.com", -1, 0},
      {"negated set run", "[^x]*x", Repeat(u"y", 200'000), -1, 0},
      {"negated set run, x last", "[^x]*x", Repeat(u"y", 200'000) + u"x", 0, 200'001},
      {"dotted quad in digits", "(\\d+\\.){3}\\d+", digits + u".", -1, 0},
      {"dotted quad after digits", "(\\d+\\.){3}\\d+", digits + u". 10.0.0.1", 100'002, 8},
      {"levels before timeout", "(?i)(warn|err|fatal).*timeout",
       u"timeout " + Repeat(u"error warn ", 5'000), -1, 0},
      {"nested plus", "(a+)+b", Repeat(u"a", 30), -1, 0},
      {"nested plus, b present", "(a+)+b", Repeat(u"a", 5'000) + u"!b", -1, 0},
      {"same alternatives", "(a|a)*b", Repeat(u"a", 5'000) + u"!b", 5'001, 1},
      {"overlapping alternatives", "(a|aa)*b", Repeat(u"a", 5'000) + u"!b", 5'001, 1},
      {"star of plus", "(.+)*x", u"x" + Repeat(u"y", 2'000), 0, 1},
      {"alternation run", "(?:a|b)*c", Repeat(u"ab", 100'000) + u"!c", 200'001, 1},
      {"counted group, long run", "(ab){2,}c", Repeat(u"ab", 50'000) + u"!c", -1, 0},
      {"look-ahead per position", "\\w(?=\\w*!)", Repeat(u"a", 50'000) + u" !", -1, 0},
      {"look-ahead, found", "\\w+(?=\\w*!)", Repeat(u"a", 50'000) + u"!", 0, 50'000},
      {"huge count", "(?:a|b){2,99999999}c", Repeat(u"ab", 20'000) + u"!c", -1, 0},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TZRKRegExp re(U16(c.Pattern));
    bool found = false;
    // Any exception, including the budget error, fails the case at once instead of being read as
    // no match.
    ASSERT_NO_THROW(found = re.Exec(c.Input));
    if (c.Pos < 0) {
      // On an unexpected match the stream prints where it began.
      EXPECT_FALSE(found) << "at " << re.MatchPos(0);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(re.MatchPos(0), c.Pos);
    EXPECT_EQ(re.MatchLen(0), c.Len);
  }
}

TEST(RegExpLongInput, CapturesOfLongMatches) {
  TZRKRegExp re(u"(\\w+)@(\\w+)\\.com");
  const std::u16string in = Repeat(u"b", 30'000) + u"@" + Repeat(u"c", 30'000) + u".com";
  ASSERT_TRUE(re.Exec(in));
  // Group 2 starts at 30001: 30000 b's, then the '@'.
  EXPECT_EQ(re.MatchLen(1), 30'000);
  EXPECT_EQ(re.MatchPos(2), 30'001);
  EXPECT_EQ(re.MatchLen(2), 30'000);

  // A back-reference keeps the budgeted matcher, but starts inside a word
  // that no blank follows are turned down without matching.
  TZRKRegExp twice(u"(\\w+) \\1");
  const std::u16string word = Repeat(u"w", 50'000) + u"! a a";
  ASSERT_TRUE(twice.Exec(word));
  // The only word followed by a blank and the same word is the first "a", at 50002, after 50000
  // w's, '!' and a blank.
  EXPECT_EQ(twice.MatchPos(0), 50'002);
  EXPECT_EQ(U8(twice.Match(1)), "a");

  TZRKRegExp quad(u"((\\d+)\\.){3}(\\d+)");
  const std::u16string ip = Repeat(u"9", 60'000) + u"1.22.333.4444";
  ASSERT_TRUE(quad.Exec(ip));
  // The first \d+ takes the whole run of nines plus the 1, so the match starts at 0. Group 2 keeps
  // its last repetition, "333".
  EXPECT_EQ(quad.MatchPos(0), 0);
  EXPECT_EQ(U8(quad.Match(2)), "333");
  EXPECT_EQ(U8(quad.Match(3)), "4444");
}

// ---------------------------------------------------------------------------
// Every engine against the plain backtracking matcher.

class PatternGen {
 public:
  // The same seed gives the same sequence of patterns and texts, so a failure can be repeated.
  explicit PatternGen(uint32_t seed) : FRng(seed) {}

  std::string Pattern() {
    std::string p;
    // Each mode prefix is added on its own chance: 1 in 8 for case folding, 1 in 10 for multiline
    // without dot-all, 1 in 12 for turning greediness off, and 1 in 10 for a leading ".*".
    if (Pick(8) == 0) p += "(?i)";
    if (Pick(10) == 0) p += "(?m-s)";
    if (Pick(12) == 0) p += "(?-g)";
    if (Pick(10) == 0) p += ".*";
    p += Alt(0);
    return p;
  }

  std::u16string Text() {
    // 'a' and 'b' appear twice, so they are drawn twice as often as the other units.
    static const char16_t kUnits[] = u"aabbcA1 \n_-";
    std::u16string t;
    const size_t n = Pick(28);
    // The minus 1 leaves out the string's terminating null. A text is 0 to 27 units long.
    for (size_t i = 0; i < n; ++i) t += kUnits[Pick(sizeof kUnits / sizeof kUnits[0] - 1)];
    return t;
  }

  size_t Pick(size_t n) { return FRng() % n; }

 private:
  std::string Alt(int depth) {
    std::string p = Concat(depth);
    while (Pick(4) == 0) p += "|" + Concat(depth);
    return p;
  }

  std::string Concat(int depth) {
    std::string p;
    const size_t n = 1 + Pick(4);
    for (size_t i = 0; i < n; ++i) p += Atom(depth) + Quantifier();
    return p;
  }

  std::string Atom(int depth) {
    static const char* const kSimple[] = {"a",   "b",   "c",   ".",   "[ab]", "[^a]",  "\\w",
                                          "\\d", "\\s", "\\W", "A",   "ab",   "[a-c]", "\\x61",
                                          "^",   "$",   "\\b", "\\B", "\\n",  "[\\d_]"};
    // From depth 3 on only simple atoms are drawn, which bounds the nesting. Below that, kinds 1
    // to 4 (each 1 in 10) build groups, and every other kind falls to a simple atom.
    const size_t kind = depth < 3 ? Pick(10) : 0;
    switch (kind) {
      case 1:
        return "(" + Alt(depth + 1) + ")";
      case 2:
        return "(?:" + Alt(depth + 1) + ")";
      case 3:
        return Pick(3) ? "(?=" + Alt(depth + 1) + ")" : "(?=(" + Alt(depth + 1) + "))";
      case 4:
        // A bare "\\1" can name a group the pattern never defines. Such patterns are refused when
        // compiled and skipped by the test.
        return Pick(6) == 0 ? "\\1" : "(?i:" + Alt(depth + 1) + ")";
      default:
        return kSimple[Pick(sizeof kSimple / sizeof kSimple[0])];
    }
  }

  std::string Quantifier() {
    static const char* const kQ[] = {"*", "+", "?", "{2}", "{1,3}", "{0,2}", "{2,}", "{3,5}"};
    // Two atoms in three get no quantifier. A third of the quantifiers that are drawn are made
    // lazy with a trailing "?".
    if (Pick(3)) return "";
    std::string q = kQ[Pick(sizeof kQ / sizeof kQ[0])];
    if (Pick(3) == 0) q += "?";
    return q;
  }

  std::mt19937 FRng;
};

struct Outcome {
  bool Found = false;
  bool Raised = false;
  // Room for 16 start and end pairs: the whole match and up to 15 groups.
  int32_t Slots[32];
};

Outcome RunWith(Searcher& s, const std::u16string& text, size_t offset, int groups,
                Searcher::Engine engine) {
  Outcome o;
  try {
    o.Found = s.Run(text.data(), text.size(), offset, engine);
  } catch (const EZRKRegExprError&) {
    o.Raised = true;
  }
  // Slots beyond the pattern's groups, and all slots when nothing was found, are set to -1. This
  // way comparing all 32 entries compares only the meaningful ones.
  for (int i = 0; i < 32; ++i) o.Slots[i] = o.Found && i < 2 * (groups + 1) ? s.Slot(i) : -1;
  return o;
}

std::string Describe(const Outcome& o, int groups) {
  if (o.Raised) return "error";
  if (!o.Found) return "no match";
  std::string d;
  for (int g = 0; g <= groups; ++g)
    d += std::to_string(o.Slots[2 * g]) + "-" + std::to_string(o.Slots[2 * g + 1]) + " ";
  return d;
}

TEST(RegExpEngines, SameMatchSamePositionSameCapturesAsBacktracking) {
  using Engine = Searcher::Engine;
  PatternGen gen(20240611);
  int compared = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string pattern = gen.Pattern();
    ostro::regexp::Program prog;
    try {
      // The program is compiled with s and g on, the same defaults TZRKRegExp reports ("sg-imx").
      ostro::regexp::CompileProgram(U16(pattern), ostro::regexp::kModS | ostro::regexp::kModG,
                                    prog);
    } catch (const EZRKRegExprError&) {
      continue;  // refused patterns (an empty loop body, a group that is not there)
    }
    Searcher searcher;
    searcher.SetProgram(&prog);
    for (int k = 0; k < 6; ++k) {
      const std::u16string text = gen.Text();
      // One text in three is searched from a random offset between 0 and its length. The others
      // are searched from 0.
      const size_t offset = gen.Pick(3) == 0 ? gen.Pick(text.size() + 1) : 0;
      const Outcome ref = RunWith(searcher, text, offset, prog.GroupCount, Engine::kReference);
      // When the backtracking reference raises, for example when it runs out of budget, there is
      // nothing to compare against, so the text is skipped.
      if (ref.Raised) continue;
      for (Engine e : {Engine::kAuto, Engine::kBitState, Engine::kPike}) {
        const Outcome got = RunWith(searcher, text, offset, prog.GroupCount, e);
        // An engine that raises counts as a mismatch, even where the reference found nothing.
        const bool same = got.Found == ref.Found && !got.Raised &&
                          std::equal(got.Slots, got.Slots + 32, ref.Slots);
        ASSERT_TRUE(same) << "pattern " << pattern << " on \"" << U8(text) << "\" from " << offset
                          << ", engine " << static_cast<int>(e) << ": expected "
                          << Describe(ref, prog.GroupCount) << ", got "
                          << Describe(got, prog.GroupCount);
      }
      ++compared;
    }
  }
  // At most 24000 comparisons are possible (4000 patterns times 6 texts). Requiring more than
  // 10000 keeps refused patterns and raising references from hiding an empty test.
  EXPECT_GT(compared, 10'000);
}

// The searches the dialect tests make, through each engine: anchors, modifiers,
// counted repeats, look-aheads in their usual places.
TEST(RegExpEngines, HandPickedPatternsAgree) {
  using Engine = Searcher::Engine;
  struct Case {
    const char* Pattern;
    const char16_t* Input;
  };
  const Case cases[] = {
      {"(?m)^b+$", u"a\nbb\r\nb"},
      {"(?i)k+", u"xK\u212ak"},
      {"(a|ab)(c|bcd)(d*)", u"abcd"},
      {"(a*?)(a*)", u"aaa"},
      {"(?:(a)|b)*c", u"abbac"},
      {"(a{2,3}?)+b", u"aaaaab"},
      {"\\bfoo(?=bar)\\w*", u"foo foobarx"},
      {"(?=\\w*\\d)\\w+", u"abc ab1"},
      {"x(?=a(?=b))", u"xa xab"},
      {"(a|b){0,3}?b", u"aabab"},
      {"(?-g)(a+)(a+)", u"aaaa"},
      {"([ab]*)(b)", u"abab"},
      {"(?i)(?:\\x41|b){2,}", u"ABba"},
      {"\\w+\\s+(\\w+)$", u"one two three"},
  };
  for (const Case& c : cases) {
    ostro::regexp::Program prog;
    ostro::regexp::CompileProgram(U16(c.Pattern), ostro::regexp::kModS | ostro::regexp::kModG,
                                  prog);
    Searcher searcher;
    searcher.SetProgram(&prog);
    const std::u16string text = c.Input;
    // Every start offset is tried, from 0 up to and including the end of the text.
    for (size_t offset = 0; offset <= text.size(); ++offset) {
      const Outcome ref = RunWith(searcher, text, offset, prog.GroupCount, Engine::kReference);
      for (Engine e : {Engine::kAuto, Engine::kBitState, Engine::kPike}) {
        const Outcome got = RunWith(searcher, text, offset, prog.GroupCount, e);
        EXPECT_TRUE(got.Found == ref.Found && std::equal(got.Slots, got.Slots + 32, ref.Slots))
            << c.Pattern << " from " << offset << ", engine " << static_cast<int>(e)
            << ": expected " << Describe(ref, prog.GroupCount) << ", got "
            << Describe(got, prog.GroupCount);
      }
    }
  }
}

}  // namespace
