// Designer arithmetic and the region tool's hit test and drags.
#include <gtest/gtest.h>

#include "styleeditor/core/DesignerGeometry.h"
#include "styleeditor/core/RegionGeometry.h"

using namespace ostro::styleeditor;

TEST(DesignerZoom, ShowRegionChoosesPowersOfTwoThatFitTheInset) {
  struct Case {
    int w, h, cw, ch, current, want;
  } cases[] = {
      {293, 162, 1000, 700, 1, 2},  // 4 does not fit into 960 x 660
      {10, 10, 1000, 700, 1, 16},   // 64 would fit, but not above max(current, 16)
      {10, 10, 1000, 700, 64, 64},  // already at 64: stays
      {2000, 10, 1000, 700, 8, 1},  // nothing fits: 1
      {48, 48, 100, 100, 1, 2},     // a client of 100 is not inset
      {1, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoomToShow(c.w, c.h, c.cw, c.ch, c.current), c.want)
        << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
}

TEST(DesignerZoom, StepsClampAndStopAtTheEnds) {
  EXPECT_EQ(SteppedZoom(64, ZoomStep::In), 64);
  EXPECT_EQ(SteppedZoom(1, ZoomStep::Out), 1);
  EXPECT_EQ(SteppedZoom(8, ZoomStep::In), 16);
  EXPECT_EQ(SteppedZoom(8, ZoomStep::Out), 4);
  EXPECT_EQ(SteppedZoom(32, ZoomStep::Reset), 1);
}

TEST(DesignerScroll, OriginIsCentredOrKeptInsideTheContent) {
  // content 1000 in a client of 1200: centred
  EXPECT_EQ(FixOrigin(-50, 1000, 1200), 100);
  // larger content: never above 0, never leaving room at the far edge
  EXPECT_EQ(FixOrigin(30, 1000, 600), 0);
  EXPECT_EQ(FixOrigin(-900, 1000, 600), -400);
  EXPECT_EQ(FixOrigin(-100, 1000, 600), -100);
  EXPECT_EQ(ContentExtent(293, 2), 293 * 2 + 400);
  EXPECT_EQ(LineStep(1), 8);
  EXPECT_EQ(LineStep(64), 64);
  EXPECT_EQ(LineStep(2), 8);  // Round(1.414) = 1
  EXPECT_EQ(PageStep(500, 1), 492);
}

TEST(DesignerScroll, RegionIsBroughtIntoTheInsetSpan) {
  EXPECT_EQ(ScrollToShow(100, 200, 20, 980), 0);          // inside
  EXPECT_EQ(ScrollToShow(900, 1000, 20, 980), -40);       // sticks out 20, plus 20
  EXPECT_EQ(ScrollToShow(10, 100, 20, 980), 30);          // sticks out 10 at the start
  EXPECT_EQ(ScrollToShow(2000, 2100, 20, 980), 450 - 2000);  // outside: centred
}

TEST(DesignerCoordinates, ClientAndBitmapPointsConvertBothWays) {
  const IPoint o{210, 230};
  EXPECT_EQ(ClientToBmpI({210 + 17, 230 + 9}, o, 4), (IPoint{4, 2}));
  const DPoint d = ClientToBmp({212, 230}, o, 4);
  EXPECT_DOUBLE_EQ(d.X, 0.5);
  EXPECT_EQ(PixelToClient({3, 1}, o, 8), (IRect{234, 238, 242, 246}));
  EXPECT_EQ(BmpRectToClient({1, 1, 3, 2}, o, 2), (IRect{212, 232, 216, 234}));
  EXPECT_EQ(BmpToClient(DPoint{2.5, 1}, o, 2), (IPoint{215, 232}));
}

namespace {

// A region 10..30 x 10..20 at zoom 4, origin 0: client 40..120 x 40..80.
TRegionState Sample() {
  return {{10, 10, 30, 20}, 2, 1, 3, 2};
}

}  // namespace

TEST(RegionHitTest, EdgesCornersMarginLinesAndHandlesInOrder) {
  using enum THitTest;
  const TRegionLayout l = LayoutRegion(Sample(), {0, 0}, 4);
  ASSERT_EQ(l.Region, (IRect{40, 40, 120, 80}));
  ASSERT_EQ(l.LeftLine, 48);
  ASSERT_EQ(l.RightLine, 108);
  struct Case {
    IPoint p;
    THitTest want;
  } cases[] = {
      {{40, 40}, htTopLeft},      {{45, 40}, htTopLeft},  // column "left + 3"
      {{80, 40}, htTop},          {{120, 40}, htTopRight}, {{116, 41}, htTopRight},
      {{40, 60}, htLeft},         {{121, 60}, htRight},    {{40, 80}, htBottomLeft},
      {{80, 82}, htBottom},       {{118, 79}, htBottomRight},
      {{48, 60}, htLeftMargin},   {{108, 60}, htRightMargin},
      {{80, 44}, htTopMargin},    {{80, 72}, htBottomMargin},
      {{80, 60}, htRegion},       {{300, 300}, htNowhere},
      {{44, 30}, htLeftMarginH},  {{110, 30}, htRightMarginH},
      {{30, 40}, htTopMarginH},   {{30, 75}, htBottomMarginH},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTest(l, true, c.p), c.want) << c.p.X << "," << c.p.Y;
  // Without margins the lines are the region and the handles nothing.
  EXPECT_EQ(HitTest(l, false, {48, 60}), htRegion);
  EXPECT_EQ(HitTest(l, false, {44, 30}), htNowhere);
}

TEST(RegionHitTest, AZeroMarginHasItsHandleAndGrabbingItSetsTheMargin) {
  TRegionState s = Sample();
  s.LeftMargin = 0;
  const TRegionLayout l = LayoutRegion(s, {0, 0}, 4);
  EXPECT_EQ(HitTest(l, true, {36, 30}), THitTest::htLeftMarginH);
  const TRegionState r = Resized(s, THitTest::htLeftMarginH, {14, 0}, 64, 64);
  EXPECT_EQ(r.LeftMargin, 4);
}

TEST(RegionDrag, DrawingMovingAndResizingStayInsideTheBitmap) {
  // Drawn backwards, rounded and normalised.
  EXPECT_EQ(DrawnRegion({12.6, 9.4}, {3.2, 2.4}, 64, 64), (IRect{3, 2, 13, 9}));
  // Moved (not shrunk) into the bitmap.
  EXPECT_EQ(DrawnRegion({60, 60}, {70, 70}, 64, 64), (IRect{54, 54, 64, 64}));
  EXPECT_TRUE(DrawnRegion({5.2, 5}, {4.9, 9}, 64, 64).IsEmpty());
  // Dragged past the right edge: keeps its size, flush with the edge.
  EXPECT_EQ(MovedRegion({10, 10, 30, 20}, 100, 0, 64, 64), (IRect{44, 10, 64, 20}));
  EXPECT_EQ(MovedRegion({10, 10, 30, 20}, -100, -100, 64, 64), (IRect{0, 0, 20, 10}));
  // The left edge dragged past the right one stops one pixel before it.
  const TRegionState a = Resized(Sample(), THitTest::htLeft, {50, 15}, 64, 64);
  EXPECT_EQ(a.Region, (IRect{29, 10, 30, 20}));
  EXPECT_EQ(a.LeftMargin, 1);  // margins kept inside the region
  EXPECT_EQ(a.RightMargin, 1);
  // Corners move two edges; the bitmap bounds hold.
  const TRegionState b = Resized(Sample(), THitTest::htBottomRight, {80, 70}, 64, 64);
  EXPECT_EQ(b.Region, (IRect{10, 10, 64, 64}));
  // Margin lines set their margin from their own edge, clamped to the size.
  EXPECT_EQ(Resized(Sample(), THitTest::htRightMargin, {25, 0}, 64, 64).RightMargin, 5);
  EXPECT_EQ(Resized(Sample(), THitTest::htTopMargin, {0, 99}, 64, 64).TopMargin, 10);
  EXPECT_EQ(Resized(Sample(), THitTest::htBottomMargin, {0, -5}, 64, 64).BottomMargin, 10);
  EXPECT_EQ(Resized(Sample(), THitTest::htLeftMargin, {0, 0}, 64, 64).LeftMargin, 0);
}
