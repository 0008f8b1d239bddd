// The window-free parts of the console's commands: finding text in titles,
// the duration report and the watch graph's series.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/commands/BackgroundColors.h"
#include "console/commands/DurationReport.h"
#include "console/commands/TextFind.h"
#include "console/commands/WatchSeries.h"
#include "foundation/Utf.h"
#include "logmsg/LogMessage.h"
#include "logmsg/Subtypes.h"
#include "views/RegExp.h"

namespace {

// Owns the test messages. Pointers gives the non-owning list that the history and plain-pointer
// overloads take, and it stays valid while List is alive.
struct Messages {
  std::vector<std::unique_ptr<TZRKLogMessage>> List;
  // Each case writes its title as name=value, and the expectations read the part before "=" as the
  // message name.
  TZRKLogMessage* Add(std::u16string title, double sent = 0,
                      const ostro::Guid& subtype = SubtypeString) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetTitle(std::move(title));
    m->SetDateTimeSent(sent);
    m->MessageSubType().SetAsGUID(subtype);
    List.push_back(std::move(m));
    return List.back().get();
  }
  std::vector<const TZRKLogMessage*> Pointers() const {
    std::vector<const TZRKLogMessage*> out;
    for (auto& m : List) out.push_back(m.get());
    return out;
  }
};

// A fixed day number plus h:m:s as a fraction of a day. At(11, 2, 3) - At(10, 0, 0) is 3723 /
// 86400 days, which is 01:02:03.
double At(int h, int m, int s) {
  return 46000.0 + (h * 3600 + m * 60 + s) / 86400.0;
}

}  // namespace

// --- Find -----------------------------------------------------------------------

struct FindCase {
  const char16_t* Text;
  bool CaseSensitive, WholeWord, RegExp;
  const char16_t* Title;
  bool Expected;
};

TEST(Find, PlainAndPatternSearchJudgeTitlesAsTheDialogSays) {
  // "Foobar baz" fails because "b" follows, "Foo.x" fails because "." is no boundary, and in "xFoo
  // Foo=2" the first occurrence fails but the second passes. Patterns do not use CaseSensitive, so
  // "FOO" misses "foo" and "(?i)" is needed.
  const FindCase cases[] = {
      // whole words: the start or a space before, the end, a space or "=" after
      {u"Foo", false, true, false, u"Foobar baz", false},
      {u"Foo", false, true, false, u"Foo=1", true},
      {u"Foo", false, true, false, u"a Foo", true},
      {u"Foo", false, true, false, u"a Foo b", true},
      {u"Foo", false, true, false, u"aFoo", false},
      {u"Foo", false, true, false, u"Foo.x", false},
      // every occurrence is judged, not only the first
      {u"Foo", false, true, false, u"Foobar Foo", true},
      {u"Foo", false, true, false, u"xFoo Foo=2", true},
      // case
      {u"foo", false, false, false, u"a FOO b", true},
      {u"foo", true, false, false, u"a FOO b", false},
      {u"\u00e9t\u00e9", false, false, false, u"\u00c9T\u00c9 2024", true},
      // the text is trimmed; an empty text finds nothing
      {u"  Foo \t", true, true, false, u"Foo", true},
      {u"   ", false, false, false, u"   ", false},
      {u"Foo", false, false, false, u"Fo", false},
      // patterns: a match that is blank once trimmed does not count
      {u"b+", false, false, true, u"abbbc", true},
      {u" *", false, false, true, u"a b", false},
      {u"\\s+x", false, false, true, u"a  x", true},
      {u"(?i)FOO", false, false, true, u"foo", true},
      {u"FOO", false, false, true, u"foo", false},
  };
  for (const FindCase& c : cases) {
    TZRKSeacrhFormResult options;
    options.TextToFind = c.Text;
    options.CaseSensitive = c.CaseSensitive;
    options.WholeWordOnly = c.WholeWord;
    options.RegularExpression = c.RegExp;
    // A fresh search is built per case, so each text is trimmed, folded or compiled on its own.
    TZRKSearchLocal search(options);
    EXPECT_EQ(search.Matches(c.Title), c.Expected)
        << ostro::U8(c.Text) << " in " << ostro::U8(c.Title);
  }
}

TEST(Find, AnInvalidPatternFailsWithTheEnginesError) {
  TZRKSeacrhFormResult options;
  options.RegularExpression = true;
  options.TextToFind = u"(a";
  // The unclosed group fails in the constructor, where the expression is compiled.
  EXPECT_THROW(TZRKSearchLocal{options}, EZRKRegExprError);
}

// --- Duration report ---------------------------------------------------------------

namespace {
// "Application" then the calls depth-first: name, depth, whether finished.
std::string Dump(const TZRKSimpleTreeNode& root) {
  // Walks with an explicit stack rather than recursion. Children are pushed last-first so that
  // child 0 prints first. "?" marks a Finish of 0, which the root always has.
  std::string out;
  std::vector<std::pair<const TZRKSimpleTreeNode*, int>> stack{{&root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::string(depth, ' ') + ostro::U8(node->ProfilerMethodInfo().Name) +
           (node->ProfilerMethodInfo().Finish != 0 ? "" : "?") + "\n";
    for (int i = node->ChildsCount() - 1; i >= 0; --i) stack.push_back({node->Child(i), depth + 1});
  }
  return out;
}
}  // namespace

// Each case lists titles in log order, then the expected dump and the error lines.
TEST(DurationReport, PairsByNestingAndReportsEveryMismatch) {
  struct Case {
    std::vector<std::u16string> Titles;
    std::string Tree;
    std::vector<std::u16string> Errors;
  };
  // In the first case the mismatched Leave A closes B and the second Leave A closes A. In the
  // third, Leave Z at the top is reported, the cursor resets and C opens under the root, while
  // "x=1" is ignored.
  const Case cases[] = {
      {{u"EnterMethod=A", u"EnterMethod=B", u"LeaveMethod=A", u"LeaveMethod=A"},
       "Application?\n A\n  B\n",
       {u"Invalid Enter/Leave Method sequence: Enter B / Leave A"}},
      // a leave before any enter ends the analysis
      {{u"LeaveMethod=X", u"EnterMethod=A", u"LeaveMethod=A"},
       "Application?\n",
       {u"Invalid Leave Method. Method name: X"}},
      // a leave after the first call: reported, the analysis goes on at the top
      {{u"EnterMethod=A", u"LeaveMethod=A", u"LeaveMethod=Z", u"EnterMethod=C", u"x=1"},
       "Application?\n A\n C?\n",
       {u"Invalid Leave Method. Method name: Z"}},
      // other messages and other names change nothing
      {{u"EnterMethodX=A", u"hello", u"Enter=B"}, "Application?\n", {}},
  };
  for (const Case& c : cases) {
    Messages log;
    // Times start at 1, so every finish is nonzero and only open calls print "?".
    double t = 1;
    for (const auto& title : c.Titles) log.Add(title, t++);
    // The owning list converts to the span used by the unique_ptr overload.
    TZRKDurationReport report = BuildDurationReport(log.List);
    EXPECT_EQ(Dump(*report.Root), c.Tree);
    EXPECT_EQ(report.Errors, c.Errors);
  }
}

TEST(DurationReport, DurationIsTheTimeOfDayBetweenStartAndFinish) {
  TZRKProfilerMethodInfo info(u"f", At(10, 0, 0));
  EXPECT_EQ(info.CalcDuration(), u"");  // no finish yet
  info.Finish = At(11, 2, 3);
  EXPECT_EQ(info.CalcDuration(), u"01:02:03");
  info.Finish = At(11, 2, 3) + 2;  // whole days dropped
  EXPECT_EQ(info.CalcDuration(), u"01:02:03");
  std::swap(info.Start, info.Finish);  // the absolute difference
  EXPECT_EQ(info.CalcDuration(), u"01:02:03");
}

TEST(DurationReport, DeepUnmatchedEntersNeitherRecurseNorOverflow) {
  Messages log;
  const int depth = 300000;  // far beyond what a recursive walk survives
  // Every enter is left open, so each call nests inside the previous one and forms a chain, not
  // siblings.
  for (int i = 0; i < depth; ++i) log.Add(u"EnterMethod=f", 1);
  auto pointers = log.Pointers();
  TZRKDurationReport report = BuildDurationReport(std::span<const TZRKLogMessage* const>(pointers));
  EXPECT_EQ(report.CallCount, size_t(depth));
  const TZRKSimpleTreeNode* node = report.Root.get();
  int seen = 0;
  while (node->ChildsCount() == 1) node = node->Child(0), ++seen;
  EXPECT_EQ(seen, depth);
  report.Root.reset();  // freeing the chain must not recurse either
}

// --- Watch series ------------------------------------------------------------------

TEST(WatchSeries, ListsNumericWatchesOnceInOrderOfFirstOccurrence) {
  // Only the Number and Currency entries count. The second "b" adds nothing, so "b" stays before
  // "a".
  Messages log;
  log.Add(u"s=abc", 1, SubtypeString);
  log.Add(u"b=1", 1, SubtypeNumber);
  log.Add(u"a=2", 1, SubtypeCurrency);
  log.Add(u"b=3", 1, SubtypeNumber);
  auto history = log.Pointers();
  EXPECT_EQ(GraphableWatchNames(history), (std::vector<std::u16string>{u"b", u"a"}));
}

TEST(WatchSeries, OneValuePerStepHoldingTheLastValueWithinIt) {
  struct Sample {
    const char16_t* Title;
    double Sent;
  };
  struct Case {
    TZRKGraphResolution Resolution;
    std::vector<Sample> Samples;
    std::vector<double> Expected;
  };
  // At Seconds, 1 at 0 s and 2 at 3 s give 1, 1, 1, 2, and the 5 in the same second replaces the
  // 2. At Minutes, 59 s is step 0, so 2 replaces 1. In the clock case, 9:00:00 lies before
  // 10:00:05 and replaces 1, and 9:00:01 is one step later and is appended.
  const Case cases[] = {
      {TZRKGraphResolution::Seconds,
       {{u"w=1", At(10, 0, 0)}, {u"w=2", At(10, 0, 3)}, {u"w=5", At(10, 0, 3)}},
       {1, 1, 1, 5}},
      {TZRKGraphResolution::Minutes,
       {{u"w=1", At(10, 0, 0)}, {u"w=2", At(10, 0, 59)}, {u"w=3", At(10, 2, 30)}},
       {2, 3}},
      // not a number reads as 0; other watches are skipped
      {TZRKGraphResolution::Seconds,
       {{u"w=x", At(10, 0, 0)}, {u"v=9", At(10, 0, 1)}, {u"w= 2.5e1 ", At(10, 0, 1)}},
       {0, 25}},
      // a clock that went back adds nothing: the last value is replaced
      {TZRKGraphResolution::Seconds,
       {{u"w=1", At(10, 0, 5)}, {u"w=2", At(9, 0, 0)}, {u"w=3", At(9, 0, 1)}},
       {2, 3}},
  };
  for (const Case& c : cases) {
    Messages log;
    for (const Sample& s : c.Samples) log.Add(s.Title, s.Sent, SubtypeNumber);
    auto history = log.Pointers();
    EXPECT_EQ(BuildWatchSeries(history, u"w", c.Resolution), c.Expected);
  }
}

TEST(WatchSeries, LongGapsAndSkewedClocksStayBounded) {
  struct Case {
    double Gap;  // days
    size_t Size;
  };
  // One day is 86400 seconds, capped at 1000 steps: 999 copies and the new value come after the
  // first value. A gap of 1e300 days is clamped to the far bound, and -1e300 is a negative gap
  // that replaces the value.
  const Case cases[] = {{1.0, size_t(kMaxGapSteps) + 1},
                        {1e9, size_t(kMaxGapSteps) + 1},
                        {1e300, size_t(kMaxGapSteps) + 1},
                        {-1e300, 1}};
  for (const Case& c : cases) {
    Messages log;
    log.Add(u"w=1", At(10, 0, 0), SubtypeNumber);
    log.Add(u"w=2", At(10, 0, 0) + c.Gap, SubtypeNumber);
    auto history = log.Pointers();
    auto series = BuildWatchSeries(history, u"w", TZRKGraphResolution::Seconds);
    ASSERT_EQ(series.size(), c.Size) << c.Gap;
    EXPECT_EQ(series.back(), 2);
  }
}

TEST(BackgroundColors, CaptionsAreTheRgbAndValuesAreStoredRedFirstInTheLowByte) {
  const auto& colors = BackgroundColors();
  // Index 0 comes from the first table entry. Its caption keeps the RGB order, and its value puts
  // red in the low byte.
  EXPECT_EQ(colors[0].Caption, u"#00ff5e");
  EXPECT_EQ(colors[0].Value, 0x5eff00u);
  EXPECT_EQ(colors[3].Caption, u"#ff4e32");
  EXPECT_EQ(colors[3].Value, 0x324effu);
  EXPECT_EQ(colors[14].Caption, u"#fff0d6");
  EXPECT_EQ(colors[15].Caption, u"Transparent");
  EXPECT_EQ(colors[15].Value, 0x1FFFFFFFu);
}
