// Where elements put things: strips, captions, buttons, splitters, hot spots.

#include <gtest/gtest.h>

#include "dockstyles/core/DockElems.h"
#include "dockstyles/core/DockStyles.h"

namespace {

class Geometry : public ::testing::Test {
 protected:
  // Each test gets a fresh, unloaded style named "G" in which every dock element is defined.
  void SetUp() override {
    FStyles.DefineElements(TZRKDockElems::Class);
    FStyle = FStyles.Add(u"G");
  }
  template <class E>
  E* Elem() {
    return FStyle->GetElem<E>();
  }
  TZRKDockStyles FStyles;
  TZRKDockStyle* FStyle;
};

TEST_F(Geometry, ToolStripsLieAtTheBottomAndDocumentStripsAtTheTop) {
  auto* tabs = Elem<TZRKTabZoneElem>();
  tabs->TabContent()->SetAsString(u"6,2,5,2");
  tabs->TabAreaContent()->SetAsString(u"0");
  tabs->Content()->SetAsString(u"1");
  TZRKStyleRect content, strip;
  tabs->GetAreas(dv100, {0, 0, 200, 100}, 13, content, strip);
  // For a text height of 13, the strip is 20 high (16 plus the top and bottom tab margins of 2)
  // and sits at the bottom. Content margins of 1 shrink what is left.
  EXPECT_EQ(strip, (TZRKStyleRect{0, 80, 200, 100}));  // 16 + 2 + 2
  EXPECT_EQ(content, (TZRKStyleRect{1, 1, 199, 79}));
  tabs->GetAreas(dv200, {0, 0, 200, 100}, 26, content, strip);
  // At dv200 the margins double to 4, while the text height of 26 is used as given.
  EXPECT_EQ(strip.Height(), 26 + 4 + 4);

  auto* docs = Elem<TZRKDocsZoneElem>();
  docs->TabContent()->SetAsString(u"8,3,6,3");
  docs->TabAreaContent()->SetAsString(u"0,0,0,noscale(2)");
  docs->GetAreas(dv200, {10, 10, 210, 110}, 20, content, strip);
  // 20 for the text, 3 + 3 scaled to 12, and an unscaled bottom of 2: 34 high, at the top.
  EXPECT_EQ(strip, (TZRKStyleRect{10, 10, 210, 10 + 20 + 12 + 2}));
  EXPECT_EQ(content.Top, strip.Bottom);
  // A zone lower than its strip is all strip.
  docs->GetAreas(dv100, {0, 0, 50, 10}, 20, content, strip);
  // A zone lower than its strip is all strip.
  EXPECT_EQ(strip, (TZRKStyleRect{0, 0, 50, 10}));
  EXPECT_TRUE(content.IsEmpty());
}

TEST_F(Geometry, CaptionButtons) {
  auto* btn = Elem<TZRKPanelButtonElem>();
  btn->Width()->SetAsString(u"15");
  btn->Height()->SetAsString(u"15");
  btn->Margins()->SetAsString(u"0");
  btn->SpacerWidth()->SetAsString(u"1");
  TZRKFrameBtnData data;
  const TZRKPanelBtnKinds three = KindBit(TZRKPanelBtnKind::pbPin) |
                                  KindBit(TZRKPanelBtnKind::pbMaximize) |
                                  KindBit(TZRKPanelBtnKind::pbClose);
  btn->GetAreas(dv100, {0, 0, 300, 21}, three, data);
  // Three 15-wide buttons plus two 1-wide spacers make 47, right-aligned: pin 253–268, spacer
  // 268–269, maximise 269–284, spacer 284–285, close 285–300.
  EXPECT_EQ(data.Group.Width(), 47);
  EXPECT_EQ(data.Group, (TZRKStyleRect{253, 0, 300, 15}));  // right, at the top
  EXPECT_EQ(data.Buttons[int(TZRKPanelBtnKind::pbPin)], (TZRKStyleRect{253, 0, 268, 15}));
  EXPECT_EQ(data.Buttons[int(TZRKPanelBtnKind::pbClose)], (TZRKStyleRect{285, 0, 300, 15}));
  EXPECT_EQ(data.SpacerCount, 2);
  EXPECT_EQ(data.Spacers[0], (TZRKStyleRect{268, 0, 269, 15}));
  EXPECT_TRUE(data.Buttons[int(TZRKPanelBtnKind::pbMenu)].IsEmpty());

  btn->GroupContent()->SetAsString(u"1,2,3,4");
  btn->Margins()->SetAsString(u"1");
  btn->SetGroupVertAlign(TZRKVertAlign::vaCenter);
  // 15 for the button, 1 + 1 for its margins, and 2 + 4 for the group's top and bottom gives 23.
  EXPECT_EQ(btn->GetAreaHeight(dv100), 15 + 2 + 2 + 4);
  btn->GetAreas(dv100, {0, 0, 300, 31}, KindBit(TZRKPanelBtnKind::pbClose), data);
  // The width is 15 + 2 + 1 + 3 = 21 at the right. Centring 23 in 31 puts the top at 4.
  EXPECT_EQ(data.Group, (TZRKStyleRect{300 - 21, 4, 300, 27}));
  // Box is the group minus its content margins 1,2,3,4, and the button is the box minus margins of
  // 1.
  EXPECT_EQ(data.Boxes[int(TZRKPanelBtnKind::pbClose)], (TZRKStyleRect{280, 6, 297, 23}));
  EXPECT_EQ(data.Buttons[int(TZRKPanelBtnKind::pbClose)], (TZRKStyleRect{281, 7, 296, 22}));
  btn->SetGroupVertAlign(TZRKVertAlign::vaBottom);
  btn->GetAreas(dv100, {0, 0, 300, 31}, KindBit(TZRKPanelBtnKind::pbClose), data);
  EXPECT_EQ(data.Group.Bottom, 31);
}

TEST_F(Geometry, ButtonStatesFollowPinAndMaximise) {
  auto* btn = Elem<TZRKPanelButtonElem>();
  using B = TZRKFrameBtnBase;
  TZRKFrameBtnData data;
  data.Hot = int(TZRKPanelBtnKind::pbPin);
  // When pinned, the pin button shows the unpin kind, and a hot pin is in its hot state.
  EXPECT_EQ(btn->GetStates(TZRKPanelBtnKind::pbPin, data, fbsPinned),
            btn->ButtonState(B::bkUnpin, B::bsHot));
  EXPECT_EQ(btn->GetStates(TZRKPanelBtnKind::pbPin, data, fbsActive),
            btn->ButtonState(B::bkPin, B::bsHot));
  data.HotDown = true;
  // A hot button pressed down takes the down state.
  EXPECT_EQ(btn->GetStates(TZRKPanelBtnKind::pbPin, data, 0),
            btn->ButtonState(B::bkPin, B::bsDown));
  // A maximised frame shows restore, and it is inactive without the active flag.
  EXPECT_EQ(btn->GetStates(TZRKPanelBtnKind::pbMaximize, data, fbsMaximized),
            btn->ButtonState(B::bkRestore, B::bsInactive));
  EXPECT_EQ(btn->GetStates(TZRKPanelBtnKind::pbClose, data, fbsActive | fbsMaximized),
            btn->ButtonState(B::bkClose, B::bsActive));
  // ButtonState(bkUnpin, bsHot) is tied to position 11 of States().
  EXPECT_EQ(btn->ButtonState(B::bkUnpin, B::bsHot), btn->States()[1 + 4 * 2 + 2]);
}

TEST_F(Geometry, TabButtons) {
  auto* tool = Elem<TZRKTabZoneButtonElem>();
  tool->Width()->SetAsString(u"12");
  tool->Height()->SetAsString(u"10");
  tool->CloseMargins()->SetAsString(u"2,1,3,1");
  TZRKStyleRect button;
  const TZRKStyleRect box = tool->GetCloseArea(dv100, {100, 0, 180, 21}, button);
  // The box is 12 + 2 + 3 = 17 wide at the right (163–180). It is 10 + 1 + 1 = 12 high, centred in
  // 21 with the top at 4. The button sits inside the margins.
  EXPECT_EQ(box, (TZRKStyleRect{163, 4, 180, 16}));
  EXPECT_EQ(button, (TZRKStyleRect{165, 5, 177, 15}));
  // At dv200, (10 + 1 + 1) × 2 = 24.
  EXPECT_EQ(tool->GetCloseAreaHeight(dv200), 24);
  EXPECT_FALSE(tool->ShowButtons());
  // Hot and down together give the down state; down alone falls back to normal.
  EXPECT_EQ(tool->GetStates(TZRKTabBtnKind::tbClose, tbsHot | tbsHotDown), tool->DownClose());
  EXPECT_EQ(tool->GetStates(TZRKTabBtnKind::tbClose, tbsHotDown), tool->NormalClose());
  EXPECT_EQ(tool->GetStates(TZRKTabBtnKind::tbClose, tbsTabHot | tbsTabSelected),
            tool->TabHotClose());
  EXPECT_EQ(tool->GetStates(TZRKTabBtnKind::tbClose, tbsTabSelected), tool->SelectedClose());
  // Tool tabs have no menu button state.
  EXPECT_EQ(tool->GetStates(TZRKTabBtnKind::tbMenu, 0), nullptr);

  auto* docs = Elem<TZRKDocsZoneButtonElem>();
  EXPECT_TRUE(docs->ShowButtons());
  EXPECT_EQ(docs->GetStates(TZRKTabBtnKind::tbClose, tbsAreaActive | tbsTabSelected),
            docs->ActiveSelectedClose());
  EXPECT_EQ(docs->GetStates(TZRKTabBtnKind::tbClose, tbsTabSelected),
            docs->InactiveSelectedClose());
  EXPECT_EQ(docs->GetStates(TZRKTabBtnKind::tbClose, 0), docs->InactiveClose());
  EXPECT_EQ(docs->GetStates(TZRKTabBtnKind::tbLeft, tbsAreaActive), docs->ActiveLeft());
  EXPECT_EQ(docs->GetStates(TZRKTabBtnKind::tbRight, tbsHot), docs->HotRight());
  EXPECT_EQ(docs->GetStates(TZRKTabBtnKind::tbMenu, tbsHot | tbsHotDown), docs->DownMenu());

  docs->Width()->SetAsString(u"14");
  docs->Height()->SetAsString(u"14");
  docs->GroupContent()->SetAsString(u"2,0,2,0");
  std::array<TZRKStyleRect, 4> buttons;
  TZRKStyleRect group;
  docs->GetGroupAreas(dv100, {0, 0, 400, 24},
                      KindBit(TZRKTabBtnKind::tbLeft) | KindBit(TZRKTabBtnKind::tbMenu), buttons,
                      group);
  // Two 14-wide buttons plus group margins of 2 and 2 make 32 at the right. A height of 14 centred
  // in 24 puts the top at 5. Left and menu follow each other with no gap.
  EXPECT_EQ(group, (TZRKStyleRect{400 - 32, 5, 400, 19}));
  EXPECT_EQ(buttons[int(TZRKTabBtnKind::tbLeft)], (TZRKStyleRect{370, 5, 384, 19}));
  EXPECT_EQ(buttons[int(TZRKTabBtnKind::tbMenu)], (TZRKStyleRect{384, 5, 398, 19}));
  EXPECT_TRUE(buttons[int(TZRKTabBtnKind::tbRight)].IsEmpty());
}

TEST_F(Geometry, PanelsPinAreasAndPinPanels) {
  auto* panel = Elem<TZRKPanelElem>();
  panel->CaptionContent()->SetAsString(u"6,3,4,3");
  TZRKStyleRect caption, content;
  panel->GetAreas(dv100, {0, 0, 100, 100}, true, 12, caption, content);
  // With a caption, it takes the top 22 pixels and the content takes the rest.
  EXPECT_EQ(caption, (TZRKStyleRect{0, 0, 100, 22}));
  EXPECT_EQ(content, (TZRKStyleRect{0, 22, 100, 100}));
  panel->GetAreas(dv100, {0, 0, 100, 100}, false, 12, caption, content);
  EXPECT_TRUE(caption.IsEmpty());
  // Without a caption, the caption is empty and the content starts at the top.
  EXPECT_EQ(content.Top, 0);

  auto* bottom = Elem<TZRKBottomPinAreaElem>();
  bottom->TabContent()->SetAsString(u"8,7,8,3");
  bottom->Content()->SetAsString(u"1,2,3,4");
  // 16 for the text, tab margins 7 and 3, and content margins 2 and 4.
  EXPECT_EQ(bottom->GetSize(dv100, 13), 16 + 7 + 3 + 2 + 4);
  auto* left = Elem<TZRKLeftPinAreaElem>();
  left->TabContent()->SetAsString(u"3,8,7,8");
  // At dv200 the side tab margins 3 and 7 double to 6 and 14, added to the text size 20.
  EXPECT_EQ(left->GetSize(dv200, 20), 20 + 6 + 14);
  left->SpacerHeight()->SetAsString(u"10");
  // A spacer of 10 at dv150 scales to 15.
  EXPECT_EQ(left->GetSpacerSize(dv150), 15);

  const struct {
    TZRKPinPanelBase* Elem;
    TZRKStyleRect Splitter, Content;
  } panels[] = {
      {Elem<TZRKLeftPinPanelElem>(), {95, 0, 100, 50}, {1, 1, 94, 49}},
      {Elem<TZRKRightPinPanelElem>(), {0, 0, 5, 50}, {6, 1, 99, 49}},
      {Elem<TZRKTopPinPanelElem>(), {0, 45, 100, 50}, {1, 1, 99, 44}},
      {Elem<TZRKBottomPinPanelElem>(), {0, 0, 100, 5}, {1, 6, 99, 49}},
  };
  for (const auto& p : panels) {
    // The last property of each pin panel is set to 5 through its text; the expected splitter then
    // lies 5 wide on the edge away from its site.
    p.Elem->ValueProp(*p.Elem->ClassInfo().Props().back())->ReadText(u"5");
    p.Elem->Content()->SetAsString(u"1");
    TZRKStyleRect splitter;
    p.Elem->GetAreas(dv100, {0, 0, 100, 50}, splitter, content);
    EXPECT_EQ(splitter, p.Splitter);
    EXPECT_EQ(content, p.Content);
  }
}

TEST_F(Geometry, HotSpotAreas) {
  auto* cross = Elem<TZRKBigCrossElem>();
  cross->Width()->SetAsString(u"184");
  cross->Height()->SetAsString(u"184");
  cross->PartMargins(TZRKCrossHotspotBase::cpLeft)->SetAsString(u"40,76,112,76");
  TZRKHotspotLayout layout;
  cross->GetAreas(dv100, layout);
  // Left part margins 40,76,112,76 in 184 × 184 give x 40 to 184 − 112 = 72 and y 76 to 108.
  EXPECT_EQ(layout[int(TZRKActiveArea::hsaZoneLeft)], (TZRKStyleRect{40, 76, 72, 108}));
  EXPECT_EQ(layout[int(TZRKActiveArea::hsaSiteLeft)], TZRKStyleRect{});
  EXPECT_EQ(layout[int(TZRKActiveArea::hsaTabs)], (TZRKStyleRect{0, 0, 184, 184}));
  cross->GetAreas(dv200, layout);
  // At dv200 every coordinate doubles.
  EXPECT_EQ(layout[int(TZRKActiveArea::hsaZoneLeft)], (TZRKStyleRect{80, 152, 144, 216}));
  EXPECT_EQ(cross->GetActiveArea(true, TZRKActiveArea::hsaTabs),
            cross->EnabledPart(TZRKCrossHotspotBase::cpTabs));
  EXPECT_EQ(cross->GetActiveArea(false, TZRKActiveArea::hsaDocsTop),
            cross->DisabledPart(TZRKCrossHotspotBase::cpTopDoc));
  // The big cross has no part for splitters.
  EXPECT_EQ(cross->GetActiveArea(true, TZRKActiveArea::hsaSplitters), nullptr);

  auto* side = Elem<TZRKTopHotspotElem>();
  side->Width()->SetAsString(u"40");
  side->Height()->SetAsString(u"30");
  side->Content()->SetAsString(u"4");
  side->GetAreas(dv100, layout);
  // A 40 × 30 side hot spot with margins of 4 gives 4,4 to 36,26. Other sites stay empty.
  EXPECT_EQ(layout[int(TZRKActiveArea::hsaSiteTop)], (TZRKStyleRect{4, 4, 36, 26}));
  EXPECT_TRUE(layout[int(TZRKActiveArea::hsaSiteLeft)].IsEmpty());
  EXPECT_EQ(side->GetActiveArea(false, TZRKActiveArea::hsaSiteTop), side->Disabled());
  EXPECT_EQ(side->GetActiveArea(false, TZRKActiveArea::hsaSiteLeft), nullptr);
}

TEST_F(Geometry, TheElementSetFindsTheRightElements) {
  TZRKDockElems elems(FStyle);
  // A fresh style is not loaded: the set has nothing yet.
  EXPECT_FALSE(elems.Ready());
  // The built-in VS2010 style from the shared registry is loaded, so its set is ready.
  TZRKDockStyle* loaded = &DockStyles().GetByName(u"VS2010");
  TZRKDockElems set(loaded);
  ASSERT_TRUE(set.Ready());
  EXPECT_EQ(set.GetPinArea(TZRKSiteSide::ssTop), set.TopPinArea());
  EXPECT_EQ(set.GetPinPanel(TZRKSiteSide::ssRight), set.RightPinPanel());
  EXPECT_EQ(set.GetSeqZone(true), set.VertZone());
  EXPECT_EQ(set.GetTabedArea(true), set.DocsZone());
  EXPECT_EQ(set.GetTabedAreaButton(false), set.TabZoneButton());
  EXPECT_EQ(set.GetHotSpot(TZRKHotSpotKind::hsCenter, true), set.BigCross());
  EXPECT_EQ(set.GetHotSpot(TZRKHotSpotKind::hsCenter, false), set.SmallCross());
  EXPECT_EQ(set.GetHotSpot(TZRKHotSpotKind::hsBottom, false), set.BottomHotspot());
  EXPECT_EQ(set.GetForm(TZRKFloatFormKind::ffDoc), set.DocForm());
  // Floating panel forms have no form button.
  EXPECT_EQ(set.GetFormButton(TZRKFloatFormKind::ffPanel), nullptr);
  EXPECT_EQ(set.GetFormButton(TZRKFloatFormKind::ffGroup), set.GroupFormButton());
  EXPECT_TRUE(set.GroupForm()->HasCaption());
  EXPECT_FALSE(set.PanelForm()->HasCaption());
  EXPECT_EQ(set.SiteBack()->GetBack(true, true), set.SiteBack()->Doc());
  EXPECT_EQ(set.SiteBack()->GetBack(true, false), set.SiteBack()->Floating());
}

}  // namespace
