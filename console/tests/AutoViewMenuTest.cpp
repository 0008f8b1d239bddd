// The toolbar's "Auto view" menu: a built-in rule run by hand over the log
// that is already stored makes one view per key, each holding the messages
// of its key, and running it again makes nothing new.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "console/ConsoleCommands.h"
#include "console/tests/MainWindowFixture.h"
#include "views/LogBaseTrigger.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"

using namespace console_test;

namespace {

class AutoViewMenuTest : public MainWindowTest {
 protected:
  QAction* Entry(const QString& caption) const {
    for (QAction* action : Window->Commands().AutoViewMenu()->actions())
      if (action->text() == caption) return action;
    ADD_FAILURE() << "no entry " << caption.toStdString();
    return nullptr;
  }
  // Page captions after the root page, with each page's lines.
  std::vector<std::string> Pages() const {
    std::vector<std::string> out;
    for (int i = 1; i < Window->LogTrees().Count(); ++i) {
      TLogTree* frame = Window->LogTrees().Get(i);
      frame->Flush();
      out.push_back(ostro::U8(frame->View()->Name()) + ": " + Dump(i));
    }
    return out;
  }
  // Messages of two processes and three threads, with a flow pair, a
  // control and a watch message in between.
  void FillLog() {
    Offer(mtDataMessage, SubtypeString, u"a=1", 0x100, 1, u"alpha");
    Offer(mtDataMessage, SubtypeString, u"b=1", 0x100, 2, u"alpha");
    Offer(mtWatchMessage, SubtypeString, u"w=1", 0x300, 9, u"gamma");
    Offer(mtControlMessage, SubtypeControl, u"Command=Nothing", 0x400, 9, u"delta");
    Offer(mtFlowMessage, SubtypeFlow, u"EnterMethod=f", 0x200, 3, u"beta");
    Offer(mtDataMessage, SubtypeString, u"c=1", 0x200, 3, u"beta");
    Offer(mtFlowMessage, SubtypeFlow, u"LeaveMethod=f", 0x200, 3, u"beta");
    Offer(mtDataMessage, SubtypeString, u"d=1", 0x100, 1, u"alpha");
  }
};

}  // namespace

TEST_F(AutoViewMenuTest, ListsTheSixBuiltInRulesEnabledAndWithoutCheckMarks) {
  Open();
  QStringList captions;
  for (QAction* action : Window->Commands().AutoViewMenu()->actions()) {
    captions << action->text();
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
  }
  EXPECT_EQ(captions, (QStringList{"Application name", "Computer name", "User name", "Session name",
                                   "Process ID", "Thread ID"}));
  // Each entry runs the rule of its kind.
  for (const char16_t* kind : {u"Application name", u"Computer name", u"User name", u"Session name",
                               u"ProcessId", u"ThreadId"}) {
    TZRKLogBaseTrigger* rule = Window->Commands().BuiltInRule(kind);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetDescription(), kind);
  }
}

TEST_F(AutoViewMenuTest, EachRuleMakesOneViewPerKeyHoldingTheMessagesOfThatKey) {
  struct Case {
    const char* Entry;
    std::vector<std::string> Pages;
  };
  const Case cases[] = {
      {"Process ID", {"Process 00000100: a=1, b=1, d=1", "Process 00000200: >f(c=1), <f"}},
      {"Thread ID",
       {"Thread 00000001: a=1, d=1", "Thread 00000002: b=1", "Thread 00000003: >f(c=1), <f"}},
      {"Application name", {"Application alpha: a=1, b=1, d=1", "Application beta: >f(c=1), <f"}},
      // One key for all: every data and flow message, none of the others.
      {"Computer name", {"Host host: a=1, b=1, >f(c=1), <f, d=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entry);
    Open();
    FillLog();
    const size_t viewsBefore = Window->ViewsTree().ItemCount();
    QAction* entry = Entry(QString::fromLatin1(c.Entry));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(Pages(), c.Pages);
    EXPECT_EQ(Window->ViewsTree().ItemCount(), viewsBefore + c.Pages.size());
    EXPECT_EQ(Window->Pages()->count(), static_cast<int>(c.Pages.size()) + 1);
    for (int i = 1; i < Window->LogTrees().Count(); ++i)
      EXPECT_FALSE(Window->LogTrees().Get(i)->View()->PersistView());
    // Running it again adds no view and no line.
    entry->trigger();
    EXPECT_EQ(Pages(), c.Pages);
    EXPECT_EQ(Window->ViewsTree().ItemCount(), viewsBefore + c.Pages.size());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
    Close();
  }
}

TEST_F(AutoViewMenuTest, ViewsMadeByHandGrowLiveAndComeBackAfterTheyWereClosed) {
  Open();
  FillLog();
  Entry(QStringLiteral("Process ID"))->trigger();
  ASSERT_EQ(Pages().size(), 2u);
  // New messages reach the made views like any other.
  Offer(mtDataMessage, SubtypeString, u"e=1", 0x200, 4, u"beta");
  EXPECT_EQ(Pages()[1], "Process 00000200: >f(c=1), <f, e=1");

  // A closed view is forgotten by its rule: the next run makes it again,
  // with the messages stored by then.
  Window->CloseView(Window->LogTrees().Get(2)->View());
  ASSERT_EQ(Pages().size(), 1u);
  Entry(QStringLiteral("Process ID"))->trigger();
  EXPECT_EQ(Pages(), (std::vector<std::string>{"Process 00000100: a=1, b=1, d=1",
                                               "Process 00000200: >f(c=1), <f, e=1"}));

  // A rule run by hand is not switched on: a new process makes no view.
  Offer(mtDataMessage, SubtypeString, u"f=1", 0x500, 5, u"epsilon");
  EXPECT_EQ(Pages().size(), 2u);
}

TEST_F(AutoViewMenuTest, AnEmptyLogMakesNothing) {
  Open();
  const int pages = Window->Pages()->count();
  for (QAction* action : Window->Commands().AutoViewMenu()->actions()) action->trigger();
  EXPECT_EQ(Window->Pages()->count(), pages);
  EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(AutoViewMenuTest, CancelClosesTheViewsOfTheRunAndTheNextRunMakesThemWhole) {
  Open();
  // Enough messages for the run to look at its progress a few times.
  for (int i = 0; i < 4096; ++i)
    Offer(mtDataMessage, SubtypeString, u"m=1", 0x100 + static_cast<uint32_t>(i % 4), 1, u"alpha");
  const size_t viewsBefore = Window->ViewsTree().ItemCount();
  const int pagesBefore = Window->Pages()->count();

  // The progress shows at once; its Cancel button is clicked as soon as it does.
  Window->Commands().SetProgressDelay(0);
  bool clicked = false;
  QTimer clicker;
  clicker.setInterval(0);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (!dialog || clicked) return;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Cancel")) {
        QTest::mouseClick(button, Qt::LeftButton);
        clicked = true;
      }
  });
  clicker.start();
  EXPECT_EQ(Window->Commands().ApplyTriggerToLog(*Window->Commands().BuiltInRule(u"ProcessId")), 0);
  clicker.stop();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Window->ViewsTree().ItemCount(), viewsBefore);
  EXPECT_EQ(Window->Pages()->count(), pagesBefore);

  // The rule forgot the views it had made: a whole run makes all four, each
  // with every message of its process.
  Window->Commands().SetProgressDelay(1000000);
  Entry(QStringLiteral("Process ID"))->trigger();
  ASSERT_EQ(Window->LogTrees().Count(), 5);
  for (int i = 1; i < 5; ++i) {
    Window->LogTrees().Get(i)->Flush();
    EXPECT_EQ(Window->LogTrees().Get(i)->Core().ItemCount(), 1024u);
  }
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
}
