// The zone tree's own operations and its sizing, without widgets.
#include <gtest/gtest.h>

#include <memory>

#include "docksite/core/DockZone.h"
#include "docksite/core/LayoutMove.h"
#include "docksite/core/ZoneSizing.h"

namespace {

// Distinct stand-ins for panels; the core only compares their addresses.
TZRKDockPanel* FakePanel(int n) {
  static char slots[32];
  return reinterpret_cast<TZRKDockPanel*>(&slots[n]);
}

std::unique_ptr<TZRKDockZone> PanelZone(int n, int size = 0, double share = 0) {
  auto z = std::make_unique<TZRKDockZone>(TZRKZoneKind::zkPanel);
  z->SetPanel(FakePanel(n));
  z->SetSize(size);
  z->SetShare(share);
  return z;
}

// Reports one chosen panel, and null, as not shown.
class HiddenPanels : public TZRKZoneSizing {
 public:
  const TZRKDockPanel* Hidden = nullptr;
  bool PanelShown(const TZRKDockPanel* p) const override { return p && p != Hidden; }
};

// Expects CheckZoneTree to find nothing wrong, given this sizing.
void ExpectSane(const TZRKDockZone* root, const TZRKZoneSizing& sizing) {
  EXPECT_EQ(CheckZoneTree(root, &sizing), "");
}

}  // namespace

// Matching ignores case but must cover the whole name: no spaces are trimmed, and prefixes ("TAB")
// or longer words ("PANELS") fail.
TEST(ZoneKind, NamesAreReadWithoutRegardToCase) {
  struct Case {
    const char* text;
    bool ok;
    TZRKZoneKind kind;
  } cases[] = {
      {"PANEL", true, TZRKZoneKind::zkPanel},
      {"panel", true, TZRKZoneKind::zkPanel},
      {"Horz", true, TZRKZoneKind::zkHorz},
      {"vert", true, TZRKZoneKind::zkVert},
      {"tabs", true, TZRKZoneKind::zkTabs},
      {"TaBs", true, TZRKZoneKind::zkTabs},
      {"GRID", false, {}},
      {"", false, {}},
      {"TAB", false, {}},
      {"PANELS", false, {}},
      {" PANEL", false, {}},
  };
  for (const Case& c : cases) {
    // The kind is given a value first and checked only when parsing succeeds.
    TZRKZoneKind kind = TZRKZoneKind::zkVert;
    EXPECT_EQ(ParseZoneKind(c.text, kind), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << c.text;
    }
  }
}

// Trace: with pages 0,1,2, page 1 is active. Inserting page 3 in front shifts the active index to
// 2. Taking index 0 brings it back to 1. Taking the active page selects its successor, panel 2.
// Taking that, the only page left, panel 0, is selected. An empty group has ActiveTab -1.
TEST(DockZone, ActiveTabFollowsItsPageWhenPagesComeAndGo) {
  TZRKDockZone tabs(TZRKZoneKind::zkTabs);
  for (int i = 0; i < 3; ++i) tabs.AppendChild(PanelZone(i));
  tabs.SetActiveTab(1);
  tabs.InsertChild(0, PanelZone(3));
  EXPECT_EQ(tabs.ActiveChild()->Panel(), FakePanel(1));
  tabs.TakeChild(0);
  EXPECT_EQ(tabs.ActiveChild()->Panel(), FakePanel(1));
  tabs.TakeChild(1);  // the selected page goes: its successor is selected
  EXPECT_EQ(tabs.ActiveChild()->Panel(), FakePanel(2));
  tabs.TakeChild(1);
  EXPECT_EQ(tabs.ActiveChild()->Panel(), FakePanel(0));
  tabs.TakeChild(0);
  EXPECT_EQ(tabs.ActiveTab(), -1);
  EXPECT_EQ(CheckZoneTree(&tabs), "");
}

// Moving 1 to 3 gives 0,2,3,1. From 9 is out of range and from 2 to 2 is no move; both leave the
// order as it is. In every case the same panel stays selected.
TEST(DockZone, ReorderedPagesKeepTheSelection) {
  TZRKDockZone tabs(TZRKZoneKind::zkTabs);
  for (int i = 0; i < 4; ++i) tabs.AppendChild(PanelZone(i));
  struct Case {
    int active, from, to;
    int order[4];
  } cases[] = {{1, 1, 3, {0, 2, 3, 1}},
               {1, 0, 2, {1, 2, 0, 3}},
               {2, 3, 0, {3, 0, 1, 2}},
               {0, 2, 2, {0, 1, 2, 3}},
               {3, 9, 0, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    while (tabs.ChildCount()) tabs.TakeChild(0);
    for (int i = 0; i < 4; ++i) tabs.AppendChild(PanelZone(i));
    tabs.SetActiveTab(c.active);
    tabs.MoveChild(c.from, c.to);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs.Child(i)->Panel(), FakePanel(c.order[i])) << c.from;
    EXPECT_EQ(tabs.ActiveChild()->Panel(), FakePanel(c.active)) << c.from;
  }
}

// Width 951 less one 4-px splitter leaves 947, so shares 315/947 and 632/947 give exactly 315 and
// 632. The second part starts at 315 + 4 = 319, and the splitter fills 315..318.
TEST(ZoneSizing, SharesDivideTheExtentAndAddUpToOne) {
  TZRKZoneSizing sizing;
  sizing.SplitterWidth = 4;
  TZRKDockZone root(TZRKZoneKind::zkHorz);
  root.AppendChild(PanelZone(0, 0, 315.0 / 947));
  root.AppendChild(PanelZone(1, 0, 632.0 / 947));
  sizing.Layout(&root, {0, 0, 947 + 4, 300});
  EXPECT_EQ(root.Child(0)->Size(), 315);
  EXPECT_EQ(root.Child(1)->Size(), 632);
  EXPECT_EQ(root.Child(1)->Bounds(), (TZRKDockRect{319, 0, 632, 300}));
  ASSERT_EQ(sizing.Splitters().size(), 1u);
  EXPECT_EQ(sizing.Splitters()[0].Rect, (TZRKDockRect{315, 0, 4, 300}));
  ExpectSane(&root, sizing);

  // Proportional resizing keeps the shares exactly.
  sizing.ClearSplitters();
  // The extent is now 496. The shares must not be recomputed from the rounded pixel sizes.
  sizing.Layout(&root, {0, 0, 500, 300});
  EXPECT_DOUBLE_EQ(root.Child(0)->Share(), 0.332629355860612);  // 15 digits, as written
  ExpectSane(&root, sizing);
}

// The fixed parts keep their sizes at every width. The right column gets w - 210 - 5. Inside it
// the space zone takes 534 - 222 - 5 = 307, the size it started with.
TEST(ZoneSizing, TheSpaceZoneTakesWhatTheOthersLeave) {
  TZRKZoneSizing sizing;
  sizing.SplitterWidth = 5;
  TZRKDockZone root(TZRKZoneKind::zkHorz);
  root.AppendChild(PanelZone(0, 210, 0.3));
  auto right = std::make_unique<TZRKDockZone>(TZRKZoneKind::zkVert);
  TZRKDockZone* space = right->AppendChild(PanelZone(1, 307, 0.58));
  space->SetIsSpace(true);
  right->AppendChild(PanelZone(2, 222, 0.42));
  root.AppendChild(std::move(right));

  const int widths[] = {800, 1200, 400};
  for (int w : widths) {
    sizing.ClearSplitters();
    sizing.Layout(&root, {0, 0, w, 534});
    EXPECT_EQ(root.Child(0)->Size(), 210) << w;
    EXPECT_EQ(root.Child(1)->Size(), w - 210 - 5) << w;
    EXPECT_EQ(root.Child(1)->Child(1)->Size(), 222) << w;
    EXPECT_EQ(space->Size(), 534 - 222 - 5) << w;
    ExpectSane(&root, sizing);
  }
  // Too little room: the fixed parts give way, the space part keeps a minimum.
  sizing.ClearSplitters();
  sizing.Layout(&root, {0, 0, 100, 534});
  // 95 is all that is left of 100 after the 5-px splitter.
  EXPECT_GE(root.Child(1)->Size(), std::min(sizing.MinSize, 95));
  ExpectSane(&root, sizing);
}

// With one part closed and one auto-hidden, only part 0 is shown. It takes the whole 404, and no
// splitter is made.
TEST(ZoneSizing, HiddenAndAutoHiddenZonesTakeNoRoom) {
  HiddenPanels sizing;
  sizing.SplitterWidth = 4;
  TZRKDockZone root(TZRKZoneKind::zkVert);
  root.AppendChild(PanelZone(0, 0, 0.25));
  root.AppendChild(PanelZone(1, 0, 0.25));
  root.AppendChild(PanelZone(2, 0, 0.5));
  sizing.Hidden = FakePanel(1);
  root.Child(2)->SetAutoHide(true);
  sizing.Layout(&root, {0, 0, 100, 404});
  EXPECT_EQ(root.Child(0)->Size(), 404);
  EXPECT_TRUE(root.Child(1)->Bounds().IsEmpty());
  EXPECT_TRUE(root.Child(2)->Bounds().IsEmpty());
  EXPECT_TRUE(sizing.Splitters().empty());
  ExpectSane(&root, sizing);
  // The hidden ones keep their numbers for when they come back.
  EXPECT_DOUBLE_EQ(root.Child(2)->Share(), 0.5);
}

// 204 less one splitter leaves 200, split 100/100. Traces: +10 gives 110 and -30 gives 80. +500
// stops when the right part reaches 20, so it moves 100 to 180. -500 stops with the left part at
// 20, so it moves -160.
TEST(ZoneSizing, SplitterMovesAreClampedToTheMinimum) {
  TZRKZoneSizing sizing;
  sizing.SplitterWidth = 4;
  sizing.MinSize = 20;
  TZRKDockZone root(TZRKZoneKind::zkHorz);
  root.AppendChild(PanelZone(0, 0, 0.5));
  root.AppendChild(PanelZone(1, 0, 0.5));
  sizing.Layout(&root, {0, 0, 204, 50});
  struct Case {
    int delta, moved, left;
  } cases[] = {{10, 10, 110}, {-30, -30, 80}, {500, 100, 180}, {-500, -160, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(sizing.MoveSplitter(&root, 0, c.delta), c.moved) << c.delta;
    sizing.ClearSplitters();
    sizing.Layout(&root, {0, 0, 204, 50});
    EXPECT_EQ(root.Child(0)->Size(), c.left) << c.delta;
    ExpectSane(&root, sizing);
  }
  EXPECT_EQ(sizing.MoveSplitter(&root, 1, 5), 0);  // no splitter after the last part
}

// The broken trees: an active tab past the last page, one panel in two zones, two space zones in
// one sequence, and a panel zone with a child.
TEST(ZoneSizing, SanityCheckFindsBrokenTrees) {
  {
    TZRKDockZone root(TZRKZoneKind::zkTabs);
    root.AppendChild(PanelZone(0));
    root.SetActiveTab(3);
    EXPECT_NE(CheckZoneTree(&root), "");
  }
  {
    TZRKDockZone root(TZRKZoneKind::zkHorz);
    root.AppendChild(PanelZone(0));
    root.AppendChild(PanelZone(0));
    EXPECT_NE(CheckZoneTree(&root), "");  // one panel in two places
  }
  {
    TZRKDockZone root(TZRKZoneKind::zkHorz);
    root.AppendChild(PanelZone(0))->SetIsSpace(true);
    root.AppendChild(PanelZone(1))->SetIsSpace(true);
    EXPECT_NE(CheckZoneTree(&root), "");
  }
  {
    TZRKDockZone root(TZRKZoneKind::zkPanel);
    root.AppendChild(PanelZone(1));
    EXPECT_NE(CheckZoneTree(&root), "");
  }
}

// A rect must keep 8 px horizontally inside the work area. Its top must lie between the work top -
// 8 and the work bottom - 8. Traces: -2000 becomes 8 - 300 = -292, 1273 becomes 1280 - 8 = 1272,
// and top 900 becomes 770 - 8 = 762.
TEST(LayoutMove, FloatingBoundsAreMovedOntoTheWorkArea) {
  const TZRKDockRect work{0, 0, 1280, 770};
  struct Case {
    TZRKDockRect in;
    TZRKDockRect out;
  } cases[] = {
      {{-2000, 100, 300, 200}, {-292, 100, 300, 200}},  // 8 pixels stay on screen
      {{100, 100, 300, 200}, {100, 100, 300, 200}},     // inside: unchanged
      {{-292, 100, 300, 200}, {-292, 100, 300, 200}},   // right edge exactly at left + 8
      {{1272, 100, 300, 200}, {1272, 100, 300, 200}},   // left edge at right - 8
      {{1273, 100, 300, 200}, {1272, 100, 300, 200}},
      {{5000, 100, 300, 200}, {1272, 100, 300, 200}},
      {{100, 762, 300, 200}, {100, 762, 300, 200}},  // top at bottom - 8
      {{100, 900, 300, 200}, {100, 762, 300, 200}},
      {{100, -9, 300, 200}, {100, -8, 300, 200}},  // above top - 8
      {{100, -8, 300, 200}, {100, -8, 300, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveIntoWorkArea(c.in, work), c.out) << c.in.Left << "," << c.in.Top;
  }
  // A work area that does not start at 0 (a second monitor).
  EXPECT_EQ(MoveIntoWorkArea({-2000, 10, 300, 200}, {1280, 0, 1024, 740}).Left, 1280 + 8 - 300);
}
