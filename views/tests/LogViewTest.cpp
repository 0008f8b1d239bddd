/*
 * Tests TZRKLogView: its defaults for either root setting, what Assign copies and what it leaves
 * alone, and the XML element it writes. No element is written when the view is not persisted.
 */
#include "views/LogView.h"

#include <gtest/gtest.h>

#include "views/LogColoredMarker.h"
#include "views/LogTreeLine.h"

namespace {

TEST(LogView, NewViewHasTheDocumentedDefaults) {
  for (bool root : {false, true}) {
    TZRKLogView view(u"name", root);
    EXPECT_EQ(view.Name(), u"name");
    EXPECT_EQ(view.Root(), root);
    EXPECT_FALSE(view.AutoExpand());
    EXPECT_TRUE(view.AutoScroll());
    EXPECT_TRUE(view.VisibleSeparator());
    EXPECT_TRUE(view.VisibleCallStackReset());
    EXPECT_FALSE(view.FlatView());
    EXPECT_TRUE(view.PersistView());
    EXPECT_EQ(view.FilterController().Count(), 0);
    EXPECT_EQ(view.Markers().Count(), 0);
    EXPECT_EQ(view.CurrentMethod(), nullptr);
  }
}

TEST(LogView, AssignCopiesSwitchesNameChainAndMarkersOnly) {
  TZRKLogView source(u"source", true);
  source.SetAutoExpand(true);
  source.SetAutoScroll(false);
  source.SetVisibleSeparator(false);
  source.SetVisibleCallStackReset(false);
  source.SetFlatView(true);
  source.SetPersistView(false);
  source.FilterController().Add(u"AppName", cmpEqual, std::u16string_view(u"Demo"));
  source.FilterController().Add(jmtOR);
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetColor(42);
  source.Markers().Add(std::move(marker));

  TZRKLogView target(u"target", false);
  // The target's own marker must be replaced rather than kept beside the copied one, so the count
  // after Assign is one.
  target.Markers().Add(std::make_unique<TZRKLogBaseMarker>());
  target.Assign(source);
  EXPECT_EQ(target.Name(), u"source");
  EXPECT_TRUE(target.AutoExpand());
  EXPECT_FALSE(target.AutoScroll());
  EXPECT_FALSE(target.VisibleSeparator());
  EXPECT_FALSE(target.VisibleCallStackReset());
  EXPECT_TRUE(target.FlatView());
  // Left as they were.
  EXPECT_FALSE(target.Root());
  EXPECT_TRUE(target.PersistView());
  // The chain text matches the source's, so Assign copies the chain. The marker is copied as a new
  // object of the same colored type, with its color.
  EXPECT_EQ(target.FilterController().AsString(), source.FilterController().AsString());
  ASSERT_EQ(target.Markers().Count(), 1);
  auto* copied = dynamic_cast<TZRKLogColoredMarker*>(target.Markers().GetMarker(0));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Color(), 42u);
  EXPECT_NE(target.Markers().GetMarker(0), source.Markers().GetMarker(0));

  // Self-assignment changes nothing.
  target.Assign(target);
  EXPECT_EQ(target.Markers().Count(), 1);
  // The count is two because the source chain held a condition and an OR joiner.
  EXPECT_EQ(target.FilterController().Count(), 2);
}

TEST(LogView, ViewThatIsNotStoredWritesNothing) {
  TZRKLogView view(u"auto");
  // A view persists by default, so it writes an element.
  EXPECT_NE(view.GetAsXml(), nullptr);
  view.SetPersistView(false);
  EXPECT_EQ(view.GetAsXml(), nullptr);
}

TEST(LogView, WrittenElementHoldsFiltersThenMarkers) {
  TZRKLogView view(u"v");
  IZRKXmlElementPtr element = view.GetAsXml();
  ASSERT_EQ(element->ChildNodes()->Count(), 2);
  EXPECT_EQ(element->ChildNodes()->Item(0)->NodeName(), u"filters");
  EXPECT_EQ(element->ChildNodes()->Item(1)->NodeName(), u"markers");
  EXPECT_EQ(element->ChildNodes()->Item(1)->ChildNodes()->Count(), 0);
  // Attributes must come in this order. The markers element is empty for a view without markers.
  const char16_t* order[] = {u"name",
                             u"root",
                             u"autoscroll",
                             u"autoexpand",
                             u"flatview",
                             u"visibleseparator",
                             u"visiblecallstackreset"};
  ASSERT_EQ(element->AttrCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(element->AttrName(i), order[i]);
}

}  // namespace
