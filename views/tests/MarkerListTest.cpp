/*
 * Tests for TZRKMarkerList.MarkItem and the copying and indexing of markers. Each marker has a
 * filter chain. MarkItem gives the line to the first marker whose chain passes and returns that
 * marker, or null when none passes. A FakeLine records the calls the marker makes on it (show,
 * hide, color), and a FakeAnnouncer collects announcements. The tests cover precedence, how hiding
 * and colouring interact with announcing, working without an announcer, errors from a pattern that
 * does not compile, deep copies through Assign, and bounds checks on indexed access.
 */
#include "views/MarkerList.h"

#include <gtest/gtest.h>

#include "logmsg/Subtypes.h"
#include "views/LogColoredMarker.h"
#include "views/tests/ViewsTestSupport.h"

namespace {

using views_test::FakeAnnouncer;
using views_test::FakeLine;
using views_test::MakeMessage;
using views_test::MessageSpec;

// A marker of the given kind taking messages whose title contains `word`.
std::unique_ptr<TZRKLogBaseMarker> Marker(bool colored, const char16_t* word, bool announced,
                                          uint32_t color = 0) {
  // Builds a marker whose filter chain holds one "Title contains word" entry followed by a jmtOR
  // entry. A colored marker also gets `color`.
  std::unique_ptr<TZRKLogBaseMarker> marker;
  if (colored) {
    auto c = std::make_unique<TZRKLogColoredMarker>();
    c->SetColor(color);
    marker = std::move(c);
  } else {
    marker = std::make_unique<TZRKLogBaseMarker>();
  }
  marker->SetName(word);
  marker->SetIsAnnounced(announced);
  marker->FilterController().Add(u"Title", cmpContains, std::u16string_view(word));
  marker->FilterController().Add(jmtOR);
  return marker;
}

struct MarkCase {
  const char* Name;
  const char16_t* Title;
  // Expected: index of the marker that acts (-1 none), the calls on the line,
  // and the number of announcements.
  int Acting;
  std::vector<std::string> Calls;
  size_t Announced;
};

// The list used by every case, in precedence order:
//   0 base marker "warn", announced          (announces only)
//   1 coloured "warn" red                   (never reached for "warn")
//   2 coloured "secret" clNone, announced   (announces, then hides)
//   3 coloured "blue" 0xFF0000, not announced
//   4 coloured "" ... (Contains "" never passes)
class MarkerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The markers are added in the order that decides precedence. Markers 0 and 1 both take titles
    // that contain "warn", so marker 1 never acts for them.
    list.Add(Marker(false, u"warn", true));
    list.Add(Marker(true, u"warn", false, 0x0000FF));
    list.Add(Marker(true, u"secret", true, clNone));
    list.Add(Marker(true, u"blue", false, 0xFF0000));
    list.Add(Marker(true, u"", true, 0x00FF00));
  }
  TZRKMarkerList list;
  FakeAnnouncer announcer;
};

TEST_F(MarkerListTest, FirstMarkerWhoseChainPassesActsAlone) {
  const MarkCase cases[] = {
      {"no marker takes it", u"plain line", -1, {}, 0},
      {"first only announces, second would colour", u"warn: disk", 0, {"announce"}, 1},
      {"clNone hides after announcing", u"secret stuff", 2, {"announce", "hide"}, 1},
      {"colour shows the line with its own background", u"blue sky", 3, {"show", "color"}, 0},
      {"earlier marker wins over later", u"warn blue", 0, {"announce"}, 1},
  };
  // In the table, "warn: disk" goes to marker 0, a base marker, which only announces. "secret
  // stuff" goes to marker 2, whose clNone colour announces and then hides. "blue sky" goes to
  // marker 3, which is not announced, so the line gets only show and color.
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    announcer.Entries.clear();
    MessageSpec spec;
    spec.Title = c.Title;
    auto message = MakeMessage(spec);
    FakeLine line(*message);
    // The announcer writes into the line's call log, so "announce" shows up in order among show,
    // hide and color. The log pointer is cleared at the end of each case because `line` is
    // destroyed there.
    announcer.Log = &line.Calls;
    TZRKLogBaseMarker* acting = list.MarkItem(line, &announcer);
    EXPECT_EQ(acting, c.Acting < 0 ? nullptr : list.GetMarker(c.Acting));
    EXPECT_EQ(line.Calls, c.Calls);
    ASSERT_EQ(announcer.Entries.size(), c.Announced);
    if (c.Announced) {
      // The announcement text is the message title.
      EXPECT_EQ(announcer.Entries[0].Text, c.Title);
    }
    announcer.Log = nullptr;
  }
}

TEST_F(MarkerListTest, ColouredLineGetsTheMarkersColour) {
  MessageSpec spec;
  spec.Title = u"blue";
  auto message = MakeMessage(spec);
  FakeLine line(*message);
  // The line starts hidden, so the test shows that colouring also makes the line visible.
  line.Hidden = true;
  list.MarkItem(line, &announcer);
  EXPECT_FALSE(line.Hidden);
  EXPECT_EQ(line.Background, 0xFF0000);
}

TEST_F(MarkerListTest, AnnouncementCarriesTheSubtypeImageWhenThereIsOne) {
  // The fake announcer has an image for SubtypeWarning only. The entry's image is expected to be 7
  // for that subtype and -1 for SubtypeError.
  announcer.ImagedSubtype = SubtypeWarning;
  for (bool imaged : {true, false}) {
    SCOPED_TRACE(imaged);
    announcer.Entries.clear();
    MessageSpec spec;
    spec.Title = u"warn";
    auto message = MakeMessage(spec);
    message->MessageSubType().SetAsGUID(imaged ? SubtypeWarning : SubtypeError);
    FakeLine line(*message);
    list.MarkItem(line, &announcer);
    ASSERT_EQ(announcer.Entries.size(), 1u);
    EXPECT_EQ(announcer.Entries[0].Image, imaged ? 7 : -1);
  }
}

TEST_F(MarkerListTest, NoAnnouncerStillColours) {
  MessageSpec spec;
  spec.Title = u"secret";
  auto message = MakeMessage(spec);
  FakeLine line(*message);
  // With a null announcer, the clNone marker still hides the line.
  list.MarkItem(line, nullptr);
  EXPECT_TRUE(line.Hidden);
}

TEST(MarkerList, EmptyListLeavesTheLineAlone) {
  TZRKMarkerList list;
  auto message = MakeMessage({});
  FakeLine line(*message);
  EXPECT_EQ(list.MarkItem(line, nullptr), nullptr);
  EXPECT_TRUE(line.Calls.empty());
}

// A marker with no filter entries takes every line, including a message built from an empty spec.
TEST(MarkerList, MarkerWithEmptyChainTakesEveryLine) {
  TZRKMarkerList list;
  auto m = std::make_unique<TZRKLogColoredMarker>();
  m->SetColor(0x123456);
  list.Add(std::move(m));
  auto message = MakeMessage({});
  FakeLine line(*message);
  list.MarkItem(line, nullptr);
  EXPECT_EQ(line.Background, 0x123456);
}

// A marker whose regular expression does not compile raises out of
// MarkItem; the line stays unmarked and the list stays usable.
TEST(MarkerList, BrokenPatternRaisesAndLeavesTheLineAlone) {
  TZRKMarkerList list;
  auto bad = std::make_unique<TZRKLogColoredMarker>();
  bad->FilterController().Add(u"Title", cmpRegExp, std::u16string_view(u"(unclosed"));
  bad->FilterController().Add(jmtOR);
  list.Add(std::move(bad));
  auto message = MakeMessage({});
  FakeLine line(*message);
  // The compile error escapes MarkItem before any call is made on the line.
  EXPECT_ANY_THROW(list.MarkItem(line, nullptr));
  EXPECT_TRUE(line.Calls.empty());
  // Once the broken marker is removed the list is empty, and MarkItem returns null without
  // throwing.
  list.Delete(0);
  EXPECT_EQ(list.MarkItem(line, nullptr), nullptr);
}

TEST(MarkerList, AssignCopiesEachMarkerWithItsClass) {
  TZRKMarkerList source;
  source.Add(Marker(false, u"a", true));
  source.Add(Marker(true, u"b", false, clNone));
  TZRKMarkerList copy;
  copy.Add(Marker(true, u"old", false));
  // Assign replaces the existing "old" marker. Each copy keeps its class: the base marker stays
  // base and the colored one stays colored.
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(dynamic_cast<TZRKLogColoredMarker*>(copy.GetMarker(0)), nullptr);
  auto* colored = dynamic_cast<TZRKLogColoredMarker*>(copy.GetMarker(1));
  ASSERT_NE(colored, nullptr);
  EXPECT_EQ(colored->Color(), clNone);
  EXPECT_TRUE(copy.GetMarker(0)->IsAnnounced());
  EXPECT_EQ(copy.GetMarker(1)->Name(), u"b");
  EXPECT_EQ(copy.GetMarker(1)->FilterController().AsString(),
            source.GetMarker(1)->FilterController().AsString());
  // New objects, not shared ones.
  EXPECT_NE(copy.GetMarker(0), source.GetMarker(0));
  // Renaming the source marker does not change the copy, which shows the copies are separate
  // objects.
  source.GetMarker(0)->SetName(u"changed");
  EXPECT_EQ(copy.GetMarker(0)->Name(), u"a");
}

TEST(MarkerList, ColouredAssignFromBaseKeepsItsColour) {
  TZRKLogColoredMarker colored;
  colored.SetColor(0xABCDEF);
  auto base = Marker(false, u"x", true);
  // Assigning from a base marker copies the name and the announce flag, but leaves the colored
  // marker's own colour in place.
  colored.Assign(*base);
  EXPECT_EQ(colored.Color(), 0xABCDEFu);
  EXPECT_EQ(colored.Name(), u"x");
  EXPECT_TRUE(colored.IsAnnounced());
}

TEST(MarkerList, IndexedAccessChecksBounds) {
  TZRKMarkerList list;
  list.Add(Marker(true, u"a", false));
  // Both a negative index and one past the end throw.
  EXPECT_THROW(list.GetMarker(1), std::out_of_range);
  EXPECT_THROW(list.GetMarker(-1), std::out_of_range);
  // SetMarker replaces the marker at an existing index but refuses an index past the end.
  list.SetMarker(0, Marker(false, u"b", false));
  EXPECT_EQ(list.GetMarker(0)->Name(), u"b");
  EXPECT_THROW(list.SetMarker(1, Marker(false, u"c", false)), std::out_of_range);
}

}  // namespace
