// Layer list positions, the selection after a delete, item texts, clipboard
// documents and the margins view's choice of side.
#include <gtest/gtest.h>

#include "dockstyles/core/DockStyles.h"
#include "dockstyles/core/SiteBackElem.h"
#include "styleeditor/core/ClipboardShare.h"
#include "styleeditor/core/EditorParams.h"
#include "styleeditor/core/LayerClipboard.h"
#include "styleeditor/core/LayerListOps.h"

using namespace ostro::styleeditor;

namespace {

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    style = DockStyles().Add(u"LayerOpsTest");
    state = style->GetElem<TZRKSiteBackElem>()->Normal();
  }
  void TearDown() override { DockStyles().Delete(style); }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < state->LayerCount(); ++i) ids.push_back(state->Layers(i)->Id());
    return ids;
  }
  TZRKDockStyle* style = nullptr;
  TZRKElemState* state = nullptr;
};

}  // namespace

TEST(LayerList, DropPositionsFollowTheItemHalves) {
  struct Case {
    int drag, target;
    bool upper;
    int count, want;
  } cases[] = {
      {2, 0, true, 3, 0},    // bottom item onto the upper half of the top one
      {2, 0, false, 3, 1},   // lower half: below it
      {0, 2, false, 3, 2},   // top item below the last one
      {0, 2, true, 3, 1},
      {1, 1, true, 3, -1},   // onto itself: nothing
      {1, 2, true, 3, -1},   // just above the next one is where it is
      {0, 9, false, 3, 2},   // clamped
  };
  for (const Case& c : cases)
    EXPECT_EQ(DropListIndex(c.drag, c.target, c.upper, c.count), c.want)
        << c.drag << "->" << c.target << (c.upper ? " upper" : " lower");
  EXPECT_EQ(ListToDrawing(0, 3), 2);
}

TEST_F(StateTest, DeleteSelectsTheLayerDrawnAfterTheTopmostSelected) {
  for (int i = 0; i < 3; ++i) state->Add<TZRKColorLayer>();
  const std::vector<int> ids = Ids();  // drawing order: a, b, c (c on top)
  // The middle one: the one drawn after it.
  EXPECT_EQ(LayerAfterDelete(*state, std::vector<int>{ids[1]}), ids[2]);
  // The topmost: the new topmost.
  EXPECT_EQ(LayerAfterDelete(*state, std::vector<int>{ids[2]}), ids[1]);
  // Bottom and top: the middle one stays and is the last remaining.
  EXPECT_EQ(LayerAfterDelete(*state, std::vector<int>{ids[0], ids[2]}), ids[1]);
  EXPECT_EQ(LayerAfterDelete(*state, ids), 0);
}

TEST_F(StateTest, ItemAndRowTexts) {
  EXPECT_EQ(StateValueText(*state), u"(Empty)");
  auto* c = state->Add<TZRKColorLayer>();
  state->Add<TZRKStretchLayer>();
  EXPECT_EQ(StateValueText(*state), u"(Color,Stretch)");
  EXPECT_EQ(LayerItemText(*c, u""), u"Color");
  c->SetDpi(0b00011);
  c->Margins().Set({1, 2, 3, 4});
  EXPECT_EQ(LayerItemText(*c, u"$00000000, A = 255"),
            u"Color\n$00000000, A = 255, Dpi = [100, 125], Margins = 1,2,3,4");
  c->SetDpi(0);
  EXPECT_EQ(LayerItemText(*c, u""), u"Color\nDpi = [], Margins = 1,2,3,4");
}

TEST_F(StateTest, ClipboardDocumentsRoundTripAndHostileOnesAreRefused) {
  auto* c = state->Add<TZRKColorLayer>();
  c->Color().SetAs(0x00123456);
  auto* s = state->Add<TZRKStretchLayer>();
  s->Region().SetRect({1, 2, 3, 4});
  const std::vector<uint8_t> doc = LayersDocument(*state, std::vector<int>{s->Id()});
  EXPECT_EQ(PasteLayers(*state, doc), 1);
  ASSERT_EQ(state->LayerCount(), 3);
  auto* copy = dynamic_cast<TZRKStretchLayer*>(state->Layers(2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Region().Rect(), s->Region().Rect());
  EXPECT_NE(copy->Id(), s->Id());

  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::string many = "<Layers>";
  for (int i = 0; i <= kMaxPastedLayers; ++i) many += "<Layer LayerType=\"Empty\"/>";
  many += "</Layers>";
  const std::string bad[] = {
      "not xml at all",
      "<Style/>",
      many,
      std::string(kMaxClipboardBytes + 1, ' '),
  };
  for (const std::string& b : bad) {
    EXPECT_THROW(PasteLayers(*state, bytes(b)), EClipboardData) << b.substr(0, 20);
    EXPECT_EQ(state->LayerCount(), 3);
  }
  // A layer the model cannot read takes back the whole paste.
  EXPECT_ANY_THROW(PasteLayers(
      *state, bytes("<Layers><Layer LayerType=\"Color\"/><Layer LayerType=\"Bogus\"/></Layers>")));
  EXPECT_EQ(state->LayerCount(), 3);
}

TEST(MarginsView, NearestSideAndWhetherThePointIsInside) {
  struct Case {
    int x, y;
    TSide side;
    bool inside;
  } cases[] = {
      {11, 50, TSide::sLeft, true},     // just inside the left edge
      {9, 50, TSide::sLeft, false},     // just outside
      {50, 21, TSide::sTop, true},
      {50, 99, TSide::sBottom, true},
      {95, 80, TSide::sRight, true},
      {10, 50, TSide::sLeft, true},     // on the edge counts as inside
      {5, 5, TSide::sNone, false},      // beyond a corner
      {20, 30, TSide::sLeft, true},     // a tie with the top: left first
  };
  for (const Case& c : cases) {
    const TNearestSide n = NearestSide(10, 20, 100, 100, c.x, c.y);
    EXPECT_EQ(n.Side, c.side) << c.x << "," << c.y;
    if (c.side != TSide::sNone) EXPECT_EQ(n.Inside, c.inside) << c.x << "," << c.y;
  }
}

TEST(EditorParams, MacroInAnyCaseAndArgumentsNeverGoThroughAShell) {
  EXPECT_EQ(FormatEditorParams("$(FILE) --x $(file)", "/a b.bmp"), "/a b.bmp --x /a b.bmp");
  EXPECT_EQ(FormatEditorParams("$(FIL", "p"), "$(FIL");
  using V = std::vector<std::string>;
  EXPECT_EQ(EditorArguments("$(FILE)", "/tmp/a b;rm -rf ~.bmp"), (V{"/tmp/a b;rm -rf ~.bmp"}));
  EXPECT_EQ(EditorArguments("-n \"--open=$(File)\"  x", "/p q.bmp"), (V{"-n", "--open=/p q.bmp", "x"}));
  EXPECT_EQ(EditorArguments("\"\" a\\\"b", "f"), (V{"", "a\"b"}));
  EXPECT_EQ(EditorArguments("   ", "f"), V{});
}

TEST(ClipboardRouter, OnlyTheActiveHandlerAnswersAndALateDeactivateIsIgnored) {
  TClipboardShare share;
  EXPECT_FALSE(share.CanCopy());  // none active
  std::vector<int> calls;
  const int a = share.Activate([&](TClipboardOp op) {
    calls.push_back(10 + op);
    return op == coCanCopy;
  });
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(share.CanCopy());
  EXPECT_FALSE(share.CanPaste());
  const int b = share.Activate([&](TClipboardOp op) {
    calls.push_back(20 + op);
    return true;
  });
  share.Deactivate(a);  // the first view lost the focus after the second gained it
  EXPECT_EQ(share.ActiveId(), b);
  share.Paste();
  EXPECT_EQ(calls.back(), 20 + coPaste);
  share.Deactivate(b);
  EXPECT_FALSE(share.CanCut());
}
