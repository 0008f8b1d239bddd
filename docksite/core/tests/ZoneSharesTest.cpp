// Shares that survive hiding, minimum sizes, and repairing the numbers a
// document gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "docksite/core/DockZone.h"
#include "docksite/core/LayoutMove.h"
#include "docksite/core/ZoneSizing.h"

namespace {

// Returns distinct addresses inside one static 32-byte array, so n must lie in 0..31.
// Sizing::PanelMinimum turns an address back into n by subtracting FakePanel(0).
TZRKDockPanel* FakePanel(int n) {
  static char slots[32];
  return reinterpret_cast<TZRKDockPanel*>(&slots[n]);
}

// Makes a panel zone for FakePanel(n) with the given size and share.
std::unique_ptr<TZRKDockZone> PanelZone(int n, int size = 0, double share = 0) {
  auto z = std::make_unique<TZRKDockZone>(TZRKZoneKind::zkPanel);
  z->SetPanel(FakePanel(n));
  z->SetSize(size);
  z->SetShare(share);
  return z;
}

// Panels can be hidden, and each panel may ask for a minimum.
class Sizing : public TZRKZoneSizing {
 public:
  // Panels listed here, and null, are reported as not shown.
  std::vector<const TZRKDockPanel*> Hidden;
  int Minimum[32] = {};
  bool PanelShown(const TZRKDockPanel* p) const override {
    return p && std::find(Hidden.begin(), Hidden.end(), p) == Hidden.end();
  }
  // The address offset from FakePanel(0) indexes Minimum, and the same value is used for width and
  // height.
  TZRKSize PanelMinimum(const TZRKDockZone* z) const override {
    const int m = Minimum[reinterpret_cast<const char*>(z->Panel()) -
                          reinterpret_cast<const char*>(FakePanel(0))];
    return {m, m};
  }
};

// The children's sizes in order, for comparing whole layouts.
std::vector<int> Sizes(const TZRKDockZone& seq) {
  std::vector<int> out;
  for (int i = 0; i < seq.ChildCount(); ++i) out.push_back(seq.Child(i)->Size());
  return out;
}

}  // namespace

// In 608 px, two 4-px splitters leave 600, so the shares 0.2/0.3/0.5 divide evenly. Each part is
// taken out by closing in odd cycles and by auto-hide in even cycles. After it returns, every size
// must equal the first layout's, so shares must not drift over 15 round trips.
TEST(ZoneShares, HidingAndShowingAPartGivesEveryPartItsPixelsBack) {
  Sizing sizing;
  sizing.SplitterWidth = 4;
  TZRKDockZone root(TZRKZoneKind::zkVert);
  root.AppendChild(PanelZone(0, 0, 0.2));
  root.AppendChild(PanelZone(1, 0, 0.3));
  root.AppendChild(PanelZone(2, 0, 0.5));
  const TZRKDockRect r{0, 0, 300, 608};
  sizing.Layout(&root, r);
  const std::vector<int> before = Sizes(root);
  for (int cycle = 0; cycle < 5; ++cycle)
    for (int hidden = 0; hidden < 3; ++hidden) {
      // Closed, then auto-hidden: either way the part takes no room for a while.
      if (cycle % 2)
        sizing.Hidden = {FakePanel(hidden)};
      else
        root.Child(hidden)->SetAutoHide(true);
      // The splitter list is emptied before every relayout, as all these tests do, so it holds
      // just the splitters of the layout that follows.
      sizing.ClearSplitters();
      sizing.Layout(&root, r);
      // CheckZoneTree returns an empty string for a consistent tree.
      EXPECT_EQ(CheckZoneTree(&root, &sizing), "");
      sizing.Hidden.clear();
      root.Child(hidden)->SetAutoHide(false);
      sizing.ClearSplitters();
      sizing.Layout(&root, r);
      EXPECT_EQ(Sizes(root), before) << "cycle " << cycle << " hiding " << hidden;
    }
}

TEST(ZoneShares, NumbersThatCannotBeSharesAreRepaired) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Traces of the expected values. "too much" sums to 2 and is scaled to 0.25/0.25/0.5. In "one
  // missing", the zero gets 1 - 0.3 - 0.5 = 0.2. In "two missing", the 0.6 left is split by sizes
  // 10:30 into 0.15/0.45. "huge" and "nothing left" fall back to sizes, 100:100:200 and 10:10:20.
  // "not numbers" with zero sizes gets equal thirds.
  struct Case {
    const char* what;
    double shares[3];
    int sizes[3];
    double expected[3];
  } cases[] = {
      {"sound", {0.25, 0.25, 0.5}, {0, 0, 0}, {0.25, 0.25, 0.5}},
      {"too much", {0.5, 0.5, 1}, {0, 0, 0}, {0.25, 0.25, 0.5}},
      // An auto-hidden part read without a share takes what the others leave.
      {"one missing", {0.3, 0, 0.5}, {10, 20, 30}, {0.3, 0.2, 0.5}},
      {"two missing", {0.4, 0, 0}, {0, 10, 30}, {0.4, 0.15, 0.45}},
      {"huge", {1e308, 1e308, 1e308}, {100, 100, 200}, {0.25, 0.25, 0.5}},
      {"not numbers", {nan, inf, -1}, {0, 0, 0}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
      {"nothing left", {0.7, 0.3, 0}, {10, 10, 20}, {0.25, 0.25, 0.5}},
  };
  for (const Case& c : cases) {
    TZRKDockZone seq(TZRKZoneKind::zkHorz);
    // AppendChild returns the appended child, so its share can be set afterwards.
    for (int i = 0; i < 3; ++i) seq.AppendChild(PanelZone(i, c.sizes[i], 0))->SetShare(c.shares[i]);
    TZRKZoneSizing::RepairShares(&seq);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seq.Child(i)->Share(), c.expected[i], 1e-12) << c.what;
  }
}

// Traces: in case two, 0.1 of 300 is 30, under the minimum 80, so that part gets 80 and the other
// 220 splits 110/110. In case three both small parts rise to 60 and the last gets 180. In case
// four the minimums sum to 200 > 100, so sizes follow the minimums, 50/50. No extent gives zeros.
TEST(ZoneShares, PartsGetTheirMinimumWhileTheExtentAllowsIt) {
  struct Case {
    int avail;
    std::vector<double> weights;
    std::vector<int> mins;
    std::vector<int> expected;
  } cases[] = {
      {300, {1, 1, 1}, {0, 0, 0}, {100, 100, 100}},
      {300, {0.1, 0.45, 0.45}, {80, 0, 0}, {80, 110, 110}},
      {300, {0.05, 0.05, 0.9}, {60, 60, 0}, {60, 60, 180}},
      // The minimums do not fit: in proportion to them.
      {100, {1, 1}, {100, 100}, {50, 50}},
      {0, {1, 1}, {10, 10}, {0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<int> sizes = DistributeExtent(c.avail, c.weights, c.mins);
    EXPECT_EQ(sizes, c.expected) << c.avail;
  }
}

// At 500 wide, two 4-px splitters leave 492. The fixed parts keep 200 and 150, and the space part
// gets 142.
TEST(ZoneShares, SplittersAndTheSpaceZoneStopAtTheMinimum) {
  Sizing sizing;
  sizing.SplitterWidth = 4;
  sizing.Minimum[0] = 70;
  sizing.Minimum[1] = 50;
  sizing.Minimum[2] = 90;
  TZRKDockZone root(TZRKZoneKind::zkHorz);
  root.AppendChild(PanelZone(0, 200, 0.4));
  root.AppendChild(PanelZone(1, 0, 0.6))->SetIsSpace(true);
  root.AppendChild(PanelZone(2, 150, 0.0));
  sizing.Layout(&root, {0, 0, 500, 100});
  EXPECT_EQ(CheckZoneTree(&root, &sizing), "");
  EXPECT_EQ(Sizes(root), (std::vector<int>{200, 142, 150}));
  // The return value is the distance actually moved: 200 can shrink only to the minimum 70, so it
  // is -130 and the space part grows to 272.
  EXPECT_EQ(sizing.MoveSplitter(&root, 0, -500), -130);  // down to 70
  sizing.ClearSplitters();
  sizing.Layout(&root, {0, 0, 500, 100});
  EXPECT_EQ(Sizes(root), (std::vector<int>{70, 272, 150}));
  // A narrow window: the fixed parts give way to the space part's minimum,
  // not below their own.
  sizing.ClearSplitters();
  // 230 leaves 222. The space part stays at its minimum 50, the first part at its minimum 70, and
  // the last gets 102, still above its 90.
  sizing.Layout(&root, {0, 0, 230, 100});
  EXPECT_EQ(Sizes(root), (std::vector<int>{70, 50, 102}));
  // The sequence's minimum is its parts' minimums plus two splitters: 70 + 50 + 90 + 8 = 218.
  EXPECT_EQ(root.Minimum().Width, 70 + 50 + 90 + 8);
  EXPECT_EQ(CheckZoneTree(&root, &sizing), "");
}

// Extreme ints must come out with a size between the floating minimum and the desktop. After
// MoveIntoWorkArea, at least 8 px must lie on the desktop on each side.
TEST(LayoutMove, BoundsReadFromADocumentStayOnTheDesktop) {
  const TZRKDockRect desktop{0, 0, 1280, 800};
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  struct Case {
    int left, top, width, height;
  } cases[] = {{big, big, big, big},  {small, small, small, small},   {0, 0, 0, 0},
               {-2000, 50, 300, 200}, {100, 100, 16777215, 16777215}, {big - 10, 10, 300, 200}};
  for (const Case& c : cases) {
    const TZRKDockRect sane = SaneFloatingBounds(c.left, c.top, c.width, c.height, desktop);
    EXPECT_GE(sane.Width, kMinFloatingWidth);
    EXPECT_LE(sane.Width, desktop.Width);
    EXPECT_GE(sane.Height, kMinFloatingHeight);
    EXPECT_LE(sane.Height, desktop.Height);
    const TZRKDockRect placed = MoveIntoWorkArea(sane, desktop);
    EXPECT_GE(placed.Right(), 8) << c.left;
    EXPECT_LE(placed.Left, desktop.Width - 8) << c.left;
    EXPECT_GE(placed.Top, -8) << c.top;
    EXPECT_LE(placed.Top, desktop.Height - 8) << c.top;
  }
  // What fits is left as it is.
  EXPECT_EQ(SaneFloatingBounds(-2000, 50, 300, 200, desktop), (TZRKDockRect{-2000, 50, 300, 200}));
}
