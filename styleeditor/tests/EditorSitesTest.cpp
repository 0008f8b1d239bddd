// The editor's two dock sites start in their design arrangement: the left
// column 315 pixels wide, the designer above the larger preview, the
// debug log hidden, and the preview's eight panels with two auto-hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"

std::unique_ptr<QWidget> MakeEditorWindow();

namespace {

TEST(EditorSites, StartInTheirDesignArrangement) {
  std::unique_ptr<QWidget> w = MakeEditorWindow();
  w->resize(1200, 800);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QApplication::processEvents();
  auto panel = [&](const char* name) { return w->findChild<TZRKDockPanel*>(name); };
  TZRKDockPanel* designer = panel("dpDesigner");
  TZRKDockPanel* preview = panel("dpPreview");
  ASSERT_TRUE(designer && preview && panel("dpLog"));
  EXPECT_FALSE(panel("dpLog")->isVisible());
  auto* site = w->findChild<TZRKDockSite*>("Site");
  ASSERT_TRUE(site);
  for (const char* name : {"dpStructure", "dpProperties", "dpDetails"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(panel(name));
    EXPECT_TRUE(panel(name)->isVisible());
    // 315 pixels for the column, whatever the window's width: the document
    // area takes what is left.
    EXPECT_NEAR(panel(name)->width(), 315, 8);
    EXPECT_LT(panel(name)->mapTo(w.get(), QPoint(panel(name)->width(), 0)).x(),
              designer->mapTo(w.get(), QPoint(0, 0)).x());
  }
  EXPECT_LT(designer->mapTo(w.get(), QPoint(0, designer->height())).y(),
            preview->mapTo(w.get(), QPoint(0, 0)).y() + 1);
  EXPECT_GT(preview->height(), designer->height());

  auto* ps = w->findChild<TZRKDockSite*>("PreviewSite");
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->Panels().size(), 8u);
  for (int i = 1; i <= 8; ++i) {
    const QString name = QString("dpPreview%1").arg(i);
    SCOPED_TRACE(name.toStdString());
    TZRKDockPanel* p = w->findChild<TZRKDockPanel*>(name);
    ASSERT_TRUE(p);
    EXPECT_EQ(ps->IsAutoHidden(p), i >= 7);
    EXPECT_EQ(p->Tag(), 1);
  }
}

}  // namespace
