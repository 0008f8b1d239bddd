// Arranging the tabs of a strip that may be too short for them.
#include <gtest/gtest.h>

#include "docksite/core/TabStrip.h"

namespace {

TZRKTabStripInput Strip(std::vector<int> widths, int length, int selected = -1) {
  TZRKTabStripInput in;
  in.Widths = std::move(widths);
  in.Length = length;
  in.Selected = selected;
  in.ButtonWidth = 16;
  return in;
}

int Shown(const TZRKTabStripLayout& l) {
  int n = 0;
  for (const auto& t : l.Tabs) n += t.Width > 0 ? 1 : 0;
  return n;
}

// Every shown tab lies whole between the strip's start and its buttons, in
// order, without overlapping its neighbours.
void ExpectInside(const TZRKTabStripLayout& l, const char* what) {
  int end = 0;
  for (size_t i = 0; i < l.Tabs.size(); ++i) {
    if (l.Tabs[i].Width <= 0) continue;
    EXPECT_GE(l.Tabs[i].Left, end) << what << " tab " << i;
    end = l.Tabs[i].Left + l.Tabs[i].Width;
    EXPECT_LE(end, l.ButtonsLeft) << what << " tab " << i;
  }
}

}  // namespace

TEST(TabStrip, TabsKeepTheirWidthWhileTheyFit) {
  const TZRKTabStripLayout l = ArrangeTabStrip(Strip({50, 60, 70}, 180));
  EXPECT_FALSE(l.Overflow);
  EXPECT_EQ(l.ButtonCount, 0);
  EXPECT_EQ(l.Tabs[2].Left, 110);
  EXPECT_EQ(l.Tabs[2].Width, 70);
  // A document strip keeps room for its list button.
  TZRKTabStripInput doc = Strip({50, 60, 70}, 196);
  doc.AlwaysList = true;
  const TZRKTabStripLayout d = ArrangeTabStrip(doc);
  EXPECT_FALSE(d.Overflow);
  EXPECT_TRUE(d.ShowList);
  EXPECT_EQ(d.ButtonsLeft, 180);
}

TEST(TabStrip, ToolTabsShrinkWidestFirstDownToTheirMinimum) {
  TZRKTabStripInput in = Strip({40, 120, 90}, 200);
  in.MinWidth = 30;
  const TZRKTabStripLayout l = ArrangeTabStrip(in);
  EXPECT_FALSE(l.Overflow);
  EXPECT_EQ(l.Tabs[0].Width, 40);  // narrow enough already
  EXPECT_EQ(l.Tabs[1].Width, 80);
  EXPECT_EQ(l.Tabs[2].Width, 80);
  ExpectInside(l, "shrunk");
}

TEST(TabStrip, AnOverflowingStripShowsWholeTabsAndAlwaysTheSelectedOne) {
  struct Case {
    int selected, first, length;
  } cases[] = {{0, 0, 200}, {9, 0, 200}, {5, 0, 200}, {5, 8, 200},
               {3, 2, 200}, {9, 9, 120}, {4, 0, 60},  {0, 0, 30}};
  for (const Case& c : cases) {
    TZRKTabStripInput in = Strip(std::vector<int>(10, 55), c.length, c.selected);
    in.First = c.first;
    in.MinWidth = 50;
    const TZRKTabStripLayout l = ArrangeTabStrip(in);
    const std::string what = "selected " + std::to_string(c.selected) + " first " +
                             std::to_string(c.first) + " length " + std::to_string(c.length);
    EXPECT_TRUE(l.Overflow) << what;
    EXPECT_GT(l.Tabs[c.selected].Width, 0) << what;
    EXPECT_GE(Shown(l), 1) << what;
    ExpectInside(l, what.c_str());
    EXPECT_EQ(l.CanScrollBack, l.First > 0) << what;
    EXPECT_EQ(l.CanScrollOn, l.Tabs[9].Width == 0) << what;
  }
}

TEST(TabStrip, TheRunStaysPutWhileItHoldsTheSelectedTab) {
  TZRKTabStripInput in = Strip(std::vector<int>(10, 50), 200, 4);
  in.First = 3;
  EXPECT_EQ(ArrangeTabStrip(in).First, 3);  // 3..5 shown: 4 is among them
  in.Selected = 7;
  EXPECT_EQ(ArrangeTabStrip(in).First, 5);  // moves just far enough
  in.Selected = 1;
  EXPECT_EQ(ArrangeTabStrip(in).First, 1);
  // At the end the run does not leave room unused while earlier tabs would fit.
  in.First = 9;
  in.Selected = 9;
  EXPECT_EQ(ArrangeTabStrip(in).First, 7);
}

TEST(TabStrip, AStripShorterThanItsButtonsShowsTheSelectedTabClipped) {
  const TZRKTabStripLayout l = ArrangeTabStrip(Strip({80, 80}, 20, 1));
  EXPECT_EQ(l.ButtonCount, 1);
  EXPECT_GT(l.Tabs[1].Width, 0);
  EXPECT_LE(l.Tabs[1].Width, 4);
  const TZRKTabStripLayout none = ArrangeTabStrip(Strip({80, 80}, 0, 0));
  EXPECT_EQ(none.ButtonCount, 0);
  EXPECT_GT(none.Tabs[0].Width, 0);
}
