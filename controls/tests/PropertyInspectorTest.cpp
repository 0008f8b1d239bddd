// The property inspector: categories over their rows, collapsed categories
// stay collapsed when the content is replaced, and Ctrl+C copies rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>

#include "controls/PropertyInspector.h"

namespace {

void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "controls_tests";
  static char* argv[] = {arg0, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

TEST(PropertyInspector, ShowsCategoriesKeepsTheirStateAndCopiesRows) {
  EnsureApplication();
  TKwPropertyInspector inspector;
  inspector.resize(300, 300);
  inspector.SetContent(
      {{"Title", {{"speed", "42"}}}, {"Information", {{"Computer", "host"}, {"User", "alice"}}}});
  QAbstractItemModel* model = inspector.model();
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->index(1, 0).data().toString(), "Information");
  ASSERT_EQ(model->rowCount(model->index(1, 0)), 2);
  EXPECT_EQ(model->index(1, 1, model->index(1, 0)).data().toString(), "alice");
  EXPECT_EQ(inspector.Value("Information", "Computer"), "host");
  EXPECT_TRUE(inspector.Value("Information", "Nothing").isNull());
  EXPECT_TRUE(inspector.isExpanded(model->index(0, 0)));
  EXPECT_FALSE(model->flags(model->index(0, 1, model->index(0, 0))) & Qt::ItemIsEditable);

  inspector.collapse(model->index(0, 0));
  inspector.SetContent({{"Title", {{"speed", "43"}}}, {"Time", {{"Sent", "now"}}}});
  EXPECT_FALSE(inspector.isExpanded(model->index(0, 0)));  // "Title" stays collapsed
  EXPECT_TRUE(inspector.isExpanded(model->index(1, 0)));   // a new one opens

  inspector.setCurrentIndex(model->index(0, 0, model->index(1, 0)));
  inspector.selectionModel()->select(
      model->index(0, 0, model->index(1, 0)),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QTest::keyClick(&inspector, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Sent\tnow");

  inspector.Clear();
  EXPECT_EQ(model->rowCount(), 0);
}

// The name column fits the longest name below its category (it was cut to
// "Applicat..." in the details panel), but never takes more than half.
TEST(PropertyInspector, TheNameColumnFitsTheNames) {
  EnsureApplication();
  TKwPropertyInspector inspector;
  inspector.resize(290, 300);
  inspector.show();
  inspector.SetContent({{"Information", {{"Application", "demo"}, {"ProcessId", "00000100"}}}});
  QAbstractItemModel* model = inspector.model();
  const QModelIndex name = model->index(0, 0, model->index(0, 0));
  const int text = inspector.fontMetrics().horizontalAdvance(QStringLiteral("Application"));
  EXPECT_GE(inspector.visualRect(name).width(), text + 6);

  inspector.SetContent({{"Title", {{QString(200, QChar('n')), "value"}}}});
  EXPECT_LE(inspector.header()->sectionSize(0), inspector.viewport()->width() / 2);
}

}  // namespace
