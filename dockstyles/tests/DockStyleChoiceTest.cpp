// Choosing the docking style by name: the names offered, applying one to the
// painter the managers share, the dark palette that comes and goes with
// "VS2012Dark", and the View-menu list that follows the choice.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QWidget>
#include <memory>

#include "docksite/DockManager.h"
#include "dockstyles/DockStyleChoice.h"
#include "dockstyles/StyleDockPainter.h"
#include "dockstyles/core/DockStyle.h"
#include "dockstyles/tests/QtApp.h"

using namespace ostro::dockstyles;

namespace {

// Returns the texts of the checked actions, so a test can require exactly one check.
QStringList Checked(QMenu& menu) {
  QStringList names;
  for (QAction* a : menu.actions())
    if (a->isChecked()) names << a->text();
  return names;
}

class DockStyleChoice : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  // Every test needs a QApplication. TearDown applies an empty name, which selects the default
  // style and puts back any palette a test changed, so tests do not see each other's choice.
  void TearDown() override { ApplyDockStyle(QString()); }
};

}  // namespace

TEST_F(DockStyleChoice, OffersTheSixBuiltInStylesInTheirOrder) {
  const QStringList names = DockStyleNames();
  // There are at least six names, since more styles may be registered; the first six keep
  // registration order.
  ASSERT_GE(names.size(), 6);
  EXPECT_EQ(names.mid(0, 6),
            QStringList({"VS2005", "VS2010", "VS2012", "VS2012Dark", "VS2012Blue", "VCLStyle"}));
  EXPECT_EQ(DefaultDockStyleName(), "VS2012");
}

TEST_F(DockStyleChoice, AppliesByNameAndFallsBackToTheDefault) {
  // Lookup ignores case and returns the stored spelling, and an empty or unknown name falls back
  // to VS2012; every case leaves a valid style on the shared painter.
  const struct {
    const char* Asked;
    const char* Got;
  } cases[] = {
      {"VS2005", "VS2005"}, {"vs2012blue", "VS2012Blue"}, {"VCLStyle", "VCLStyle"},
      {"", "VS2012"},       {"NoSuchStyle", "VS2012"},    {"VS2010", "VS2010"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyDockStyle(c.Asked), c.Got) << c.Asked;
    EXPECT_EQ(CurrentDockStyleName(), c.Got) << c.Asked;
    ASSERT_NE(ApplicationDockPainter().Style(), nullptr);
    EXPECT_TRUE(ApplicationDockPainter().Style()->IsValid()) << c.Asked;
  }
}

TEST_F(DockStyleChoice, DarkStyleDarkensTheApplicationAndOthersPutThePaletteBack) {
  const QPalette before = QApplication::palette();
  // The dark style is detected by window lightness below 80 and text lightness above 200.
  EXPECT_EQ(ApplyDockStyle("VS2012Dark"), "VS2012Dark");
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
  EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 200);
  // Applying it again keeps the palette to go back to.
  ApplyDockStyle("VS2012Dark");
  // Leaving the dark style for any other restores the palette saved before the first dark
  // application, so the second dark application must not replace it with the dark one.
  ApplyDockStyle("VS2012Blue");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
  EXPECT_EQ(QApplication::palette().color(QPalette::WindowText),
            before.color(QPalette::WindowText));
}

TEST_F(DockStyleChoice, MenuChecksTheCurrentStyleAndReportsTheChoice) {
  ApplyDockStyle("VS2010");
  QWidget parent;
  QString stored;
  int calls = 0;
  // The menu starts with only the current style checked, and the callback gets the chosen name
  // once per trigger.
  QMenu* menu = CreateDockStyleMenu("Docking Style", &parent, [&](const QString& name) {
    stored = name;
    ++calls;
  });
  EXPECT_EQ(menu->title(), "Docking Style");
  EXPECT_EQ(Checked(*menu), QStringList{"VS2010"});
  QAction* blue = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "VS2012Blue") blue = a;
  ASSERT_NE(blue, nullptr);
  // Triggering an action applies the style as well as reporting it.
  blue->trigger();
  EXPECT_EQ(stored, "VS2012Blue");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CurrentDockStyleName(), "VS2012Blue");
  EXPECT_EQ(Checked(*menu), QStringList{"VS2012Blue"});
  // A choice made elsewhere moves the check too.
  ApplyDockStyle("VS2005");
  EXPECT_EQ(Checked(*menu), QStringList{"VS2005"});
}

TEST_F(DockStyleChoice, ManagersPaintWithTheSharedPainterUntilTheyAreGone) {
  auto owner = std::make_unique<QWidget>();
  auto* manager = new TZRKDockManager(owner.get());
  // UseDockStyles is called twice on purpose: a repeated call is accepted, and the manager then
  // paints with the shared painter.
  UseDockStyles(manager);
  UseDockStyles(manager);
  EXPECT_EQ(&manager->Painter(), &ApplicationDockPainter());
  // Deleting the owner also deletes the manager, which is its child.
  owner.reset();
  // Applying a style after the manager is gone touches nothing freed.
  EXPECT_EQ(ApplyDockStyle("VS2012Dark"), "VS2012Dark");
}
