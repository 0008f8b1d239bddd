// Sizes that stay: hiding a panel for a while (closing it, pinning its group,
// floating it) gives every part of the site its pixels back, and no zone is
// laid out smaller than its caption and content.
#include <QLabel>

#include "docksite/tests/DockFixture.h"

class Sizes : public DockTest {
 protected:
  // HORZ[ VERT[A, B, TABS[C, E]], VERT[Doc (the space zone), D] ]
  void SetUp() override {
    DockTest::SetUp();
    Doc = AddPanel("Doc");
    Doc->SetKind(TZRKPanelKind::pkDocument);
    A = AddPanel("A");
    B = AddPanel("B");
    C = AddPanel("C");
    D = AddPanel("D");
    E = AddPanel("E");
    Show();
    Site->DockPanel(Doc, nullptr, TZRKDockAlign::daClient);
    Site->SetSpaceZone(Site->ZoneOf(Doc));
    Site->DockPanel(A, nullptr, TZRKDockAlign::daLeft);
    Site->DockPanel(B, Site->ZoneOf(A), TZRKDockAlign::daBottom);
    Site->DockPanel(C, Site->ZoneOf(B), TZRKDockAlign::daBottom);
    Site->DockPanel(E, Site->ZoneOf(C), TZRKDockAlign::daClient);
    Site->DockPanel(D, Site->ZoneOf(Doc), TZRKDockAlign::daBottom);
    Site->ActivatePanel(C);
    ExpectSane();
  }

  std::vector<QRect> Rects() {
    std::vector<QRect> out;
    for (TZRKDockPanel* p : {Doc, A, B, C, D, E})
      out.push_back(p->isVisible() ? p->geometry() : QRect());
    return out;
  }

  TZRKDockPanel *Doc, *A, *B, *C, *D, *E;
};

TEST_F(Sizes, HidingAPanelForAWhileGivesEveryPartItsPixelsBack) {
  const std::vector<QRect> before = Rects();
  const std::string saved = Save();
  struct Op {
    const char* name;
    std::function<void(TZRKDockPanel*)> hide, show;
  };
  const Op ops[] = {
      {"close", [](TZRKDockPanel* p) { p->ClosePanel(); },
       [](TZRKDockPanel* p) { p->ShowPanel(); }},
      {"pin", [this](TZRKDockPanel* p) { Site->SetAutoHide(p, true); },
       [this](TZRKDockPanel* p) { Site->SetAutoHide(p, false); }},
      {"float",
       [this](TZRKDockPanel* p) {
         Site->FloatPanel(p);
         ASSERT_TRUE(p->Site() && p->Site()->IsFloating());
       },
       [](TZRKDockPanel* p) { p->Site()->DockBack(p); }},
  };
  for (const Op& op : ops)
    for (TZRKDockPanel* p : {A, B, C, D, E}) {
      for (int cycle = 0; cycle < 4; ++cycle) {
        op.hide(p);
        QApplication::processEvents();
        ExpectSane();
        op.show(p);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ExpectSane();
        Site->ActivatePanel(C);
        const std::string what = std::string(op.name) + " " + p->objectName().toStdString() +
                                 " cycle " + std::to_string(cycle);
        ASSERT_EQ(Rects(), before) << what;
      }
      // The document reads the same too, the floating size included.
      EXPECT_EQ(Save(), saved) << op.name << " " << p->objectName().toStdString();
    }
}

TEST_F(Sizes, AFloatedPanelFloatsAgainWhereAndAsLargeAsItWas) {
  Site->FloatPanel(B, QRect(300, 200, 260, 180));
  TZRKFloatingForm* form = B->Site()->FloatingForm();
  form->setGeometry(QRect(320, 210, 300, 220));  // the user moves and resizes it
  QApplication::processEvents();
  const QRect placed = form->geometry();
  B->Site()->DockBack(B);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(B->Site(), Site);
  Site->FloatPanel(B);
  ASSERT_TRUE(B->Site()->IsFloating());
  EXPECT_EQ(B->Site()->FloatingForm()->geometry(), placed);
}

TEST_F(Sizes, ZonesNeverGetSmallerThanTheirCaptionAndContent) {
  auto* tall = new QLabel("a label that wants room");
  tall->setMinimumSize(120, 90);
  A->SetControl(tall);
  Site->Relayout();
  const int caption = Site->Metrics().CaptionHeight;
  // The splitter under A stops where A's content would be cut.
  const QRect a = Site->ZoneRect(Site->ZoneOf(A));
  const QPoint grip(a.center().x(), a.bottom() + 1 + Site->Metrics().SplitterWidth / 2);
  DragInSite(grip, grip - QPoint(0, 400));
  ExpectSane();
  EXPECT_EQ(Site->ZoneRect(Site->ZoneOf(A)).height(), caption + 90 + 1);
  EXPECT_GE(A->height(), 90);
  // The window cannot be made smaller than what its zones need.
  const QSize least = Site->minimumSizeHint();
  EXPECT_GE(least.height(), caption + 90 + 1);
  Form->resize(100, 60);
  QApplication::processEvents();
  EXPECT_GE(Site->height(), least.height());
  EXPECT_GE(Site->width(), least.width());
  for (TZRKDockPanel* p : {Doc, A, B, C, D}) {
    const QRect z = Site->ZoneRect(Site->ZoneOf(p)->Parent()->Kind() == TZRKZoneKind::zkTabs
                                       ? Site->ZoneOf(p)->Parent()
                                       : Site->ZoneOf(p));
    EXPECT_GE(z.height(), caption) << p->objectName().toStdString();
    EXPECT_GE(z.width(), 2 * Site->Metrics().ButtonSize) << p->objectName().toStdString();
  }
  ExpectSane();
}
