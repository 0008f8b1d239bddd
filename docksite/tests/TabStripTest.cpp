// Tab strips of a narrow site with many tabs: overflow, the list of every tab,
// the selected tab always in view, reordering by dragging, close boxes.
#include <QMenu>
#include <QTimer>

#include "docksite/tests/DockFixture.h"

// The form is 520 wide, with eight tool tabs and eight document tabs; the first test asserts that
// both strips overflow at this width.
class TabStrip : public DockTest {
 protected:
  // A group of eight tool panels on the left, eight documents on the right.
  void SetUp() override {
    DockTest::SetUp();
    // The width is set before Show and before docking, so the strips are laid out narrow from the
    // first layout.
    Form->resize(520, 400);
    const char* tools[] = {"Browser",  "Callers",  "Counters",  "Details",
                           "Explorer", "Messages", "Processes", "Watches"};
    for (const char* name : tools) Tools.push_back(AddPanel(name));
    for (int i = 1; i <= 8; ++i) {
      TZRKDockPanel* d = AddPanel(("Document " + std::to_string(i)).c_str());
      d->SetKind(TZRKPanelKind::pkDocument);
      Docs.push_back(d);
    }
    Show();
    Site->DockPanel(Docs[0], nullptr, TZRKDockAlign::daClient);
    // Docking onto Docs[0]'s zone with daClient makes a tab group, and that group is Docs[0]'s
    // parent zone, which then becomes the space zone.
    for (size_t i = 1; i < Docs.size(); ++i)
      Site->DockPanel(Docs[i], Site->ZoneOf(Docs[0]), TZRKDockAlign::daClient);
    Site->SetSpaceZone(Site->ZoneOf(Docs[0])->Parent());
    Site->DockPanel(Tools[0], nullptr, TZRKDockAlign::daLeft);
    // The tools are grouped in the same way, with their group docked at the left of the site.
    for (size_t i = 1; i < Tools.size(); ++i)
      Site->DockPanel(Tools[i], Site->ZoneOf(Tools[0]), TZRKDockAlign::daClient);
    ExpectSane();
  }

  // Every shown tab of the panel's strip lies whole inside the strip and left
  // of its buttons, and the selected one is among them.
  void ExpectStripSound(TZRKDockPanel* member, const std::string& what) {
    // The strip belongs to the tab-group zone, which is the parent of the member's own zone.
    TZRKDockZone* group = Site->ZoneOf(member)->Parent();
    const QRect menu = Site->TabStripButtonRect(member, TZRKTabBtnKind::tbMenu);
    TZRKDockPanel* selected = group->ActiveChild() ? group->ActiveChild()->Panel() : nullptr;
    int shown = 0;
    for (int i = 0; i < group->ChildCount(); ++i) {
      TZRKDockPanel* p = group->Child(i)->Panel();
      const QRect tab = Site->TabRect(p);
      // Tabs with an empty rect are not shown and are skipped.
      if (tab.isEmpty()) continue;
      ++shown;
      EXPECT_TRUE(Site->ZoneRect(group).contains(tab))
          << what << " " << p->objectName().toStdString();
      if (menu.isValid()) {
        // Room is kept for two buttons of the menu button's width before it. For example, with the
        // menu at left 400 and width 16, a tab's right edge must be below 369.
        EXPECT_LT(tab.right(), menu.left() - (menu.isValid() ? 2 * menu.width() : 0) + 1)
            << what << " " << p->objectName().toStdString();
      }
    }
    // At least one tab stays shown, even at width 200.
    EXPECT_GE(shown, 1) << what;
    if (selected) {
      EXPECT_FALSE(Site->TabRect(selected).isEmpty()) << what;
    }
  }

  // Runs fn on the next pop-up menu shown, then closes it.
  static void OnMenu(std::function<void(QMenu*)> fn) {
    // The zero-delay timer fires on the next run of an event loop, such as the one that runs while
    // the menu is open. If no popup is active by then, fn is never called and nothing is closed.
    QTimer::singleShot(0, [fn] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu) {
        fn(menu);
        menu->close();
      }
    });
  }

  std::vector<TZRKDockPanel*> Tools, Docs;
};

TEST_F(TabStrip, ANarrowSiteShowsWholeTabsAndAlwaysTheSelectedOne) {
  // Activating each tab in turn must bring it into view in the overflowing strip.
  for (TZRKDockPanel* p : Tools) {
    Site->ActivatePanel(p);
    ExpectStripSound(p, "tool " + p->objectName().toStdString());
  }
  for (TZRKDockPanel* p : Docs) {
    Site->ActivatePanel(p);
    ExpectStripSound(p, "document " + p->objectName().toStdString());
  }
  // Both strips overflow: their buttons are there.
  for (TZRKDockPanel* p : {Tools[0], Docs[0]})
    for (TZRKTabBtnKind kind :
         {TZRKTabBtnKind::tbLeft, TZRKTabBtnKind::tbRight, TZRKTabBtnKind::tbMenu})
      EXPECT_TRUE(Site->TabStripButtonRect(p, kind).isValid()) << p->objectName().toStdString();
  // Narrower still, and wide again.
  for (int width : {300, 200, 2400}) {
    // Widths 300 and 200 squeeze the strips further, and 2400 gives room for every tab.
    Form->resize(width, 400);
    QApplication::processEvents();
    ExpectStripSound(Tools[3], "width " + std::to_string(width));
    ExpectStripSound(Docs[5], "width " + std::to_string(width));
  }
  // Wide enough for every tab: no scroll buttons, but documents keep their list.
  EXPECT_FALSE(Site->TabStripButtonRect(Docs[0], TZRKTabBtnKind::tbLeft).isValid());
  // The document strip keeps its list button even when nothing overflows.
  EXPECT_TRUE(Site->TabStripButtonRect(Docs[0], TZRKTabBtnKind::tbMenu).isValid());
  ExpectSane();
}

TEST_F(TabStrip, TheListShowsEveryTabAndTheButtonsStepThroughThem) {
  Site->ActivatePanel(Docs[0]);
  QStringList listed;
  QString checked;
  // The handler records every entry and which one is checked, then triggers the last entry; the
  // checks below expect that entry to select Docs[7].
  OnMenu([&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      listed << a->text();
      if (a->isChecked()) checked = a->text();
    }
    menu->actions().last()->trigger();
  });
  // PressPart takes an index into Parts(). The lambda finds the All Tabs part of Docs[0]'s strip,
  // or gives -1 if there is none.
  Site->PressPart([&] {
    const auto parts = Site->Parts();
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].Name == "All Tabs" && parts[i].Panel == Docs[0]) return static_cast<int>(i);
    return -1;
  }());
  EXPECT_EQ(listed.size(), 8);
  EXPECT_EQ(listed.first(), "Document 1");
  EXPECT_EQ(checked, "Document 1");
  EXPECT_EQ(Site->ZoneOf(Docs[7])->Parent()->ActiveChild()->Panel(), Docs[7]);
  EXPECT_FALSE(Site->TabRect(Docs[7]).isEmpty());
  // The scroll buttons select the tab before and after.
  Click(Site->TabStripButtonRect(Docs[7], TZRKTabBtnKind::tbLeft).center());
  EXPECT_EQ(Site->ActivePanel(), Docs[6]);
  Click(Site->TabStripButtonRect(Docs[7], TZRKTabBtnKind::tbRight).center());
  EXPECT_EQ(Site->ActivePanel(), Docs[7]);
  ExpectSane();
}

TEST_F(TabStrip, DraggingATabAlongItsStripReordersTheGroup) {
  // Five tools are closed, leaving three, so that the widened strip can show all of their tabs.
  for (size_t i = 3; i < Tools.size(); ++i) Tools[i]->ClosePanel();
  Site->ActivatePanel(Tools[0]);
  TZRKDockZone* group = Site->ZoneOf(Tools[0])->Parent();
  const QRect g = Site->ZoneRect(group);
  // The grip sits on the splitter to the right of the group; dragging it 200 pixels to the right
  // widens the group so that the first and third tabs get valid rects.
  const QPoint grip(g.right() + 1 + Site->Metrics().SplitterWidth / 2, g.center().y());
  DragInSite(grip, grip + QPoint(200, 0));
  const QRect first = Site->TabRect(Tools[0]);
  const QRect third = Site->TabRect(Tools[2]);
  ASSERT_TRUE(first.isValid() && third.isValid());
  // These are synthetic mouse events sent straight to Site; the button is always the left one, and
  // only the held-buttons state varies.
  auto send = [&](QEvent::Type type, const QPoint& p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, p, Site->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(Site, &e);
  };
  send(QEvent::MouseButtonPress, first.center(), Qt::LeftButton);
  // The mouse moves in 4-pixel steps along the tab row to just inside the third tab's right edge,
  // staying on the strip.
  for (int x = first.center().x(); x <= third.right() - 2; x += 4)
    send(QEvent::MouseMove, QPoint(x, first.center().y()), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(third.right() - 2, first.center().y()), Qt::NoButton);
  EXPECT_FALSE(Manager->IsDragging());
  // Browser has moved behind Callers and Counters and stays selected, and the saved document lists
  // them in the new order.
  EXPECT_EQ(group->Child(0)->Panel(), Tools[1]);
  EXPECT_EQ(group->Child(1)->Panel(), Tools[2]);
  EXPECT_EQ(group->Child(2)->Panel(), Tools[0]);
  EXPECT_EQ(group->ActiveChild()->Panel(), Tools[0]);
  const std::string saved = Save();
  EXPECT_LT(saved.find("Form.Callers"), saved.find("Form.Browser")) << saved;
  ExpectSane();
  // Away from the strip the same drag docks the panel elsewhere.
  const QRect tab = Site->TabRect(Tools[0]);
  send(QEvent::MouseButtonPress, tab.center(), Qt::LeftButton);
  // Moving three tab heights above the strip starts a manager drag instead. CancelDrag runs before
  // the release, so nothing is docked.
  send(QEvent::MouseMove, tab.center() - QPoint(0, 3 * tab.height()), Qt::LeftButton);
  EXPECT_TRUE(Manager->IsDragging());
  Manager->CancelDrag();
  send(QEvent::MouseButtonRelease, tab.center(), Qt::NoButton);
}

TEST_F(TabStrip, DocumentTabsHaveCloseBoxes) {
  // The form is widened before the close-box rects are read.
  Form->resize(1400, 400);
  QApplication::processEvents();
  EXPECT_TRUE(Site->TabCloseRect(Tools[1]).isEmpty());  // tool tabs have none
  const QRect close = Site->TabCloseRect(Docs[2]);
  ASSERT_TRUE(close.isValid());
  EXPECT_TRUE(Site->TabRect(Docs[2]).contains(close));
  Click(close.center());
  EXPECT_FALSE(Docs[2]->PanelVisible());
  // Closing hides the panel but keeps it in Site.
  EXPECT_EQ(Docs[2]->Site(), Site);  // it keeps its place
  // A middle click closes too.
  const QRect tab = Site->TabRect(Docs[4]);
  // A middle-button press on its own closes the tab; no release is sent.
  QMouseEvent press(QEvent::MouseButtonPress, tab.center(), Site->mapToGlobal(tab.center()),
                    Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(Site, &press);
  EXPECT_FALSE(Docs[4]->PanelVisible());
  ExpectSane();
}
