// A shown log tree frame with a root view, its messages, and a model tester
// that checks every change the model reports against what it answers.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>

#include "console/LogTree.h"
#include "console/core/tests/LogTreeTestSupport.h"
#include "foundation/Utf.h"
#include "views/LogView.h"

class LogTreeFrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char arg0[] = "console_tests";
    static char* argv[] = {arg0, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }

  void SetUp() override {
    Frame = std::make_unique<TLogTree>();
    Frame->resize(900, 400);
    Frame->SetView(&View);
    Frame->FillHeaderPopupMenu();
    Tester = new QAbstractItemModelTester(
        Frame->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal, Frame.get());
    Frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
  }

  void TearDown() override {
    Frame->Flush();
    Frame->Core().CheckSanity();
    Frame->SetView(nullptr);
    Frame.reset();
  }

  TZRKLogTreeItem* Data(std::u16string title, int image = 3) {
    return Frame->AddMessage(Store.Data(std::move(title)), image);
  }
  TZRKLogTreeItem* Enter(std::u16string name) {
    return Frame->AddFlowMessage(Store.Flow(u"EnterMethod=" + name));
  }
  TZRKLogTreeItem* Leave(std::u16string name) {
    return Frame->AddFlowMessage(Store.Flow(u"LeaveMethod=" + name));
  }

  QTreeView* Tree() const { return Frame->Tree(); }
  TZRKLogTreeModel* Model() const { return Frame->Model(); }

  // The text of a cell of the row shown for item.
  std::string Text(TZRKLogTreeItem* item, int column = 0) {
    return Model()->IndexOf(item, column).data().toString().toStdString();
  }

  // The shown rows as "title(child, child), title", read through the model.
  std::string Rows(const QModelIndex& parent = {}) {
    std::string out;
    for (int row = 0; row < Model()->rowCount(parent); ++row) {
      const QModelIndex index = Model()->index(row, 0, parent);
      if (row) out += ", ";
      out += index.data().toString().toStdString();
      if (Model()->rowCount(index)) out += "(" + Rows(index) + ")";
    }
    return out;
  }

  logtree_test::MessageStore Store;
  TZRKLogView View{u"All entries", true};
  std::unique_ptr<TLogTree> Frame;
  QAbstractItemModelTester* Tester = nullptr;
};
