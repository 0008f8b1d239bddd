// What the user sees and reaches without the mouse: colours from the palette,
// tooltips and accessible names of painted parts, Ctrl+Tab between panels.
#include <QAccessible>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>

#include "docksite/tests/DockFixture.h"

class Look : public DockTest {
 protected:
  void SetUp() override {
    DockTest::SetUp();
    A = AddPanel("A");
    B = AddPanel("B");
    C = AddPanel("C");
    D = AddPanel("D");
    for (TZRKDockPanel* p : {A, B, C, D}) {
      auto* edit = new QLineEdit;
      edit->setObjectName(p->objectName() + "Edit");
      p->SetControl(edit);
    }
    Show();
    Site->DockPanel(A, nullptr, TZRKDockAlign::daClient);
    Site->DockPanel(B, nullptr, TZRKDockAlign::daRight);
    Site->DockPanel(C, Site->ZoneOf(B), TZRKDockAlign::daClient);
    Site->DockPanel(D, nullptr, TZRKDockAlign::daBottom);
    Site->SetAutoHide(D, true);
    Site->ActivatePanel(A);
  }

  static double Lightness(QRgb c) { return QColor(c).lightnessF(); }

  TZRKDockPanel *A, *B, *C, *D;
};

TEST_F(Look, TheBuiltInLookTakesItsColoursFromThePalette) {
  const QPalette saved = QApplication::palette();
  struct Case {
    const char* name;
    QColor window, text, base, highlight;
  } cases[] = {
      {"light", QColor(0xEF, 0xEF, 0xEF), Qt::black, Qt::white, QColor(0x30, 0x8C, 0xC6)},
      {"dark", QColor(0x2B, 0x2B, 0x2E), QColor(0xE6, 0xE6, 0xE6), QColor(0x1E, 0x1E, 0x1E),
       QColor(0x3D, 0x7B, 0xD4)},
  };
  for (const Case& c : cases) {
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.text);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);
    QApplication::processEvents();
    QImage image(Site->size(), QImage::Format_ARGB32);
    Site->render(&image);
    // The splitter between A and B is the window colour; A's caption, which is
    // active, the highlight; the inactive caption of B's group the window colour.
    const QRect a = Site->ZoneRect(Site->ZoneOf(A));
    EXPECT_EQ(QColor(image.pixel(a.right() + 2, a.center().y())), c.window) << c.name;
    const QRect active = Site->CaptionRect(A);
    EXPECT_EQ(QColor(image.pixel(active.left() + 2, active.top() + 2)), c.highlight) << c.name;
    const QRect inactive = Site->CaptionRect(C);
    EXPECT_EQ(QColor(image.pixel(inactive.left() + 2, inactive.top() + 2)), c.window) << c.name;
    // Some of the inactive caption's text is drawn, in a colour near the text's.
    bool text = false;
    for (int x = inactive.left(); x < inactive.left() + 40 && !text; ++x)
      for (int y = inactive.top(); y <= inactive.bottom() && !text; ++y)
        text = std::abs(Lightness(image.pixel(x, y)) - c.text.lightnessF()) < 0.35;
    EXPECT_TRUE(text) << c.name;
  }
  QApplication::setPalette(saved);
}

TEST_F(Look, PaintedPartsHaveToolTipsAndAccessibleNames) {
  // The parts as tooltips and assistive tools see them.
  std::map<std::string, int> names;
  for (const TZRKDockSitePart& p : Site->Parts()) {
    ++names[p.Name.toStdString()];
    EXPECT_EQ(p.Name, p.ToolTip);
  }
  EXPECT_EQ(names["Close"], 2);  // A's caption and the group's
  EXPECT_EQ(names["Auto Hide"], 2);
  EXPECT_EQ(names["Maximize"], 2);
  EXPECT_EQ(names["Menu"], 2);
  EXPECT_EQ(names["B"], 1);  // B's tab; C's tab and caption
  EXPECT_EQ(names["C"], 2);
  EXPECT_EQ(names["D"], 1);  // D's pin tab

  // A tooltip over a caption button says what it does.
  const QPoint close = Site->CaptionButtonRect(A, TZRKPanelBtnKind::pbClose).center();
  QHelpEvent help(QEvent::ToolTip, close, Site->mapToGlobal(close));
  QApplication::sendEvent(Site, &help);
  EXPECT_EQ(QToolTip::text(), "Close");
  QToolTip::hideText();

  // The accessible children: the painted parts after the child widgets, with
  // roles, names and a press action that does what a click does.
  QAccessibleInterface* site = QAccessible::queryAccessibleInterface(Site);
  ASSERT_NE(site, nullptr);
  QAccessibleInterface* closeA = nullptr;
  QAccessibleInterface* tabB = nullptr;
  for (int i = 0; i < site->childCount(); ++i) {
    QAccessibleInterface* child = site->child(i);
    ASSERT_NE(child, nullptr);
    if (child->object()) continue;  // a widget
    EXPECT_FALSE(child->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(child->parent(), site);
    EXPECT_EQ(site->indexOfChild(child), i);
    if (child->role() == QAccessible::Button && child->text(QAccessible::Name) == "Close" &&
        child->rect().contains(Site->mapToGlobal(close)))
      closeA = child;
    if (child->role() == QAccessible::PageTab && child->text(QAccessible::Name) == "B")
      tabB = child;
  }
  ASSERT_NE(closeA, nullptr);
  ASSERT_NE(tabB, nullptr);
  EXPECT_FALSE(tabB->state().selected);
  tabB->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Site->ZoneOf(B)->Parent()->ActiveChild()->Panel(), B);
  closeA->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(A->PanelVisible());
  ExpectSane();
}

TEST_F(Look, CtrlTabCyclesThePanelsOfTheSite) {
  Form->activateWindow();
  A->Control()->setFocus();
  QApplication::processEvents();
  auto press = [](Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(focus, &e);
    QApplication::processEvents();
  };
  // Tree order: A, then B and C (pages of one group), then D (auto-hidden).
  std::vector<TZRKDockPanel*> seen;
  for (int i = 0; i < 4; ++i) {
    press(Qt::Key_Tab, Qt::ControlModifier);
    seen.push_back(Site->SlidPanel() ? Site->SlidPanel() : Site->ActivePanel());
  }
  EXPECT_EQ(seen, (std::vector<TZRKDockPanel*>{B, C, D, A}));
  EXPECT_EQ(Site->SlidPanel(), nullptr);  // D slid back in when A came
  press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Site->SlidPanel(), D);
  press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Site->ActivePanel(), C);
  EXPECT_EQ(Site->ZoneOf(C)->Parent()->ActiveChild()->Panel(), C);
  ExpectSane();
}
