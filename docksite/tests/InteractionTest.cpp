// What the user does with the mouse, and what the layout says afterwards.
#include "docksite/internal/DockDrag.h"
#include "docksite/tests/DockFixture.h"

// Each test starts from A in the client area and a tab group of B and C on the right, checked with
// ExpectSane.
class Interaction : public DockTest {
 protected:
  void SetUp() override {
    DockTest::SetUp();
    A = AddPanel("A");
    B = AddPanel("B");
    C = AddPanel("C");
    Show();
    Site->DockPanel(A, nullptr, TZRKDockAlign::daClient);
    Site->DockPanel(B, nullptr, TZRKDockAlign::daRight);
    // Docking C into B's zone with daClient makes the two panels pages of one TABS group. The
    // tests reach that group as ZoneOf(B)->Parent().
    Site->DockPanel(C, Site->ZoneOf(B), TZRKDockAlign::daClient);
    ExpectSane();
  }

  // Returns a caption button's centre in site coordinates. A missing button only fails the
  // expectation, with the panel's name, and the test carries on with the invalid rect's centre.
  QPoint ButtonOf(TZRKDockPanel* p, TZRKPanelBtnKind kind) {
    const QRect r = Site->CaptionButtonRect(p, kind);
    EXPECT_TRUE(r.isValid()) << p->objectName().toStdString();
    return r.center();
  }

  TZRKDockPanel *A, *B, *C;
};

TEST_F(Interaction, CloseButtonHidesThePanelAndTheLayoutSaysSo) {
  // Close hides A but keeps its zone, so the layout still lists it, with visible="0".
  Click(ButtonOf(A, TZRKPanelBtnKind::pbClose));
  ExpectSane();
  EXPECT_FALSE(A->PanelVisible());
  EXPECT_FALSE(A->isVisible());
  EXPECT_EQ(A->Site(), Site);  // it keeps its place
  EXPECT_TRUE(Contains(Save(), "id=\"Form.A\" visible=\"0\""));
  // The rest fills the site.
  EXPECT_EQ(Site->ZoneRect(Site->ZoneOf(B)->Parent()).width(), Site->width());
  // ShowPanel brings A back into the same zone, and the saved document says visible="1" again.
  A->ShowPanel();
  ExpectSane();
  EXPECT_TRUE(Contains(Save(), "id=\"Form.A\" visible=\"1\""));
}

TEST_F(Interaction, PinAutoHidesTheGroupAndItSlidesOutAndBack) {
  const QRect before = Site->ZoneRect(Site->ZoneOf(B)->Parent());
  Site->ActivatePanel(B);
  // The pin button acts on the whole group: B and C are both auto-hidden, and the pin side follows
  // the group's place on the right.
  Click(ButtonOf(B, TZRKPanelBtnKind::pbPin));
  ExpectSane();
  EXPECT_TRUE(Site->IsAutoHidden(B));
  EXPECT_TRUE(Site->IsAutoHidden(C));
  EXPECT_EQ(Site->PinSide(Site->ZoneOf(B)->Parent()), TZRKSide::sdRight);
  EXPECT_FALSE(B->isVisible());
  const std::string saved = Save();
  EXPECT_TRUE(Contains(saved, "<zone kind=\"TABS\" autohide=\"1\"")) << saved;
  // The hidden sizes are those of the group's rect taken before pinning, so the group can come
  // back at the size it had.
  EXPECT_TRUE(
      Contains(saved, QString("id=\"Form.B\" visible=\"1\" hiddenwidth=\"%1\" hiddenheight=\"%2\"")
                          .arg(before.width())
                          .arg(before.height())
                          .toStdString()))
      << saved;
  // A takes the whole client area, the pin area takes the right edge.
  EXPECT_LT(Site->ZoneRect(Site->ZoneOf(A)).width(), Site->width());
  EXPECT_TRUE(Site->ClientArea().right() < Site->rect().right());

  const QRect tab = Site->PinTabRect(C);
  ASSERT_TRUE(tab.isValid());
  // Clicking a pin tab slides out only that panel. C becomes SlidPanel while B stays hidden.
  Click(tab.center());
  EXPECT_EQ(Site->SlidPanel(), C);
  EXPECT_TRUE(C->isVisible());
  ExpectSane();
  const QRect full = Site->ClientArea();
  // Wait for the slide to end: the frame then reaches well into the site.
  WaitUntil([&] { return Site->childAt(full.right() - 100, full.top() + 2) != nullptr; });
  // The slid-out frame's pin button docks the group again.
  Click(Site->CaptionButtonRect(C, TZRKPanelBtnKind::pbPin).center());
  // Pinning from the slid frame docks the group again, and the saved document loses every autohide
  // attribute.
  EXPECT_EQ(Site->SlidPanel(), nullptr);
  EXPECT_FALSE(Site->IsAutoHidden(C));
  ExpectSane();
  EXPECT_FALSE(Contains(Save(), "autohide"));
}

TEST_F(Interaction, FloatByDoubleClickAndDockBackByDragging) {
  // The double-click floats A. processEvents lets the floating form appear before its site is
  // checked.
  Click(Site->CaptionRect(A).center(), /*twice=*/true);
  QApplication::processEvents();
  ASSERT_TRUE(A->Site());
  ASSERT_TRUE(A->Site()->IsFloating());
  TZRKDockSite* floating = A->Site();
  ExpectSane();
  EXPECT_EQ(floating->CheckSanity(), "");
  std::string saved = Save();
  EXPECT_TRUE(Contains(saved, "<site floating=\"1\"")) << saved;
  // Only the text from Form.Site on is searched, because A is written earlier, under the floating
  // site, which comes first.
  EXPECT_FALSE(Contains(saved.substr(saved.find("Form.Site")), "Form.A")) << saved;

  // Drag A's floating caption onto the centre hot spot over B's group.
  TZRKDockZone* group = Site->ZoneOf(B)->Parent();
  const QPoint over = Site->mapToGlobal(Site->ZoneRect(group).center());
  TZRKDropSpot centre;
  for (const TZRKDropSpot& s : TZRKDockDrag::Spots(Site, A, over))
    if (s.Zone == group && s.Align == TZRKDockAlign::daClient) centre = s;
  ASSERT_TRUE(centre.Rect.isValid());
  int started = 0, ended = 0;
  A->OnStartDrag = [&](TZRKDockPanel*) { ++started; };
  // A docked end adds 1 and a floating end adds 100, so ended == 1 proves one end that docked.
  A->OnEndDrag = [&](TZRKDockPanel*, bool docked) { ended += docked ? 1 : 100; };
  // The drag starts on A's floating caption in global coordinates. It moves over the group and
  // then onto the spot before the release, as a real drag would.
  Manager->BeginDrag(A, floating->mapToGlobal(floating->CaptionRect(A).center()));
  Manager->DragMove(over);
  Manager->DragMove(centre.Rect.center());
  Manager->EndDrag(centre.Rect.center());
  // The emptied floating site goes away through a deferred delete; flushing it keeps it out of the
  // next Save.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(A->Site(), Site);
  EXPECT_EQ(Site->ZoneOf(A)->Parent(), group);
  EXPECT_EQ(group->ActiveChild()->Panel(), A);
  ExpectSane();
  saved = Save();
  EXPECT_FALSE(Contains(saved, "floating")) << saved;
  // activetab="2": A joined as the third page, after B and C, and is the active one.
  EXPECT_TRUE(Contains(saved, "<zone kind=\"TABS\" activetab=\"2\"")) << saved;
}

TEST_F(Interaction, DraggingToASideHotSpotSplitsTheTarget) {
  const QPoint over = Site->mapToGlobal(Site->ZoneRect(Site->ZoneOf(A)).center());
  TZRKDockSite* site = nullptr;
  TZRKDockZone* zone = nullptr;
  TZRKDockAlign align{};
  // Drag C (a page of B's group) to the bottom of A.
  TZRKDropSpot bottom;
  for (const TZRKDropSpot& s : TZRKDockDrag::Spots(Site, C, over))
    if (s.Zone == Site->ZoneOf(A) && s.Align == TZRKDockAlign::daBottom) bottom = s;
  ASSERT_TRUE(bottom.Rect.isValid());
  // DropTarget only reports the target. The move itself happens in BeginDrag and EndDrag.
  ASSERT_TRUE(Manager->DropTarget(C, bottom.Rect.center(), site, zone, align));
  EXPECT_EQ(site, Site);
  Manager->BeginDrag(C, over);
  Manager->EndDrag(bottom.Rect.center());
  ExpectSane();
  TZRKDockZone* column = Site->ZoneOf(A)->Parent();
  // Docking C at A's bottom wraps A and C in a new VERT zone, with C second.
  ASSERT_EQ(column->Kind(), TZRKZoneKind::zkVert);
  EXPECT_EQ(column->Child(1)->Panel(), C);
  // B's group had two pages: with one left it is the panel alone.
  EXPECT_EQ(Site->ZoneOf(B)->Parent()->Kind(), TZRKZoneKind::zkHorz);
  // Away from every hot spot the panel floats.
  const QPoint outside = Site->mapToGlobal(QPoint(Site->width() + 300, 10));
  EXPECT_FALSE(Manager->DropTarget(C, outside, site, zone, align));
  Manager->BeginDrag(C, over);
  Manager->EndDrag(outside);
  ASSERT_TRUE(C->Site());
  EXPECT_TRUE(C->Site()->IsFloating());
  ExpectSane();
}

// The grip is the middle of the splitter just right of A's zone. Dragging it 40 pixels left
// shrinks A by exactly 40.
TEST_F(Interaction, SplitterDragMovesTheBoundaryAndKeepsSharesWhole) {
  const QRect left = Site->ZoneRect(Site->ZoneOf(A));
  const QPoint grip(left.right() + 1 + Site->Metrics().SplitterWidth / 2, left.center().y());
  DragInSite(grip, grip + QPoint(-40, 0));
  ExpectSane();
  EXPECT_EQ(Site->ZoneRect(Site->ZoneOf(A)).width(), left.width() - 40);
  // Resizing the window keeps the shares.
  const double share = Site->ZoneOf(A)->Share();
  Form->resize(1000, 500);
  QApplication::processEvents();
  ExpectSane();
  EXPECT_DOUBLE_EQ(Site->ZoneOf(A)->Share(), share);
}

TEST_F(Interaction, TabsSelectAndMaximiseRestores) {
  TZRKDockZone* group = Site->ZoneOf(B)->Parent();
  EXPECT_EQ(group->ActiveChild()->Panel(), C);
  // Tool tabs lie at the bottom of the group.
  const QRect g = Site->ZoneRect(group);
  // A point 12 pixels in from the left and 4 above the group's bottom lands on the first tool tab,
  // B's.
  Click(QPoint(g.left() + 12, g.bottom() - 4));
  EXPECT_EQ(group->ActiveChild()->Panel(), B);
  EXPECT_TRUE(B->isVisible());
  EXPECT_FALSE(C->isVisible());
  EXPECT_TRUE(Contains(Save(), "<zone kind=\"TABS\" activetab=\"0\""));

  // Maximize toggles. The first click fills the client area with the group and hides A; the second
  // click restores the layout.
  Click(ButtonOf(B, TZRKPanelBtnKind::pbMaximize));
  EXPECT_EQ(Site->MaximizedZone(), group);
  EXPECT_FALSE(A->isVisible());
  EXPECT_EQ(Site->ZoneRect(group), Site->ClientArea());
  Click(ButtonOf(B, TZRKPanelBtnKind::pbMaximize));
  EXPECT_EQ(Site->MaximizedZone(), nullptr);
  EXPECT_TRUE(A->isVisible());
  ExpectSane();
}

TEST_F(Interaction, FreeingAPanelTakesItOutOfTheTree) {
  // Deleting a panel takes its zone out of the tree, so the site lists two panels.
  delete C;
  ExpectSane();
  EXPECT_EQ(Site->Panels().size(), 2u);
  Site->FloatPanel(B, QRect(50, 50, 200, 200));
  TZRKFloatingForm* form = B->Site()->FloatingForm();
  QPointer<TZRKFloatingForm> guard(form);
  // When its last panel is deleted, the floating form deletes itself through a deferred delete.
  // The QPointer turns null once that has run.
  delete B;  // the floating form empties and goes away
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  ExpectSane();
}
