// What the main window does with each kind of message: the Processes panel,
// the trees, method entries and local values, watches, counters and the
// control commands.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTreeWidget>

#include "console/ConsoleActions.h"
#include "console/CountersGraph.h"
#include "console/core/LogTreeItem.h"
#include "console/tests/MainWindowFixture.h"
#include "controls/PropertyInspector.h"
#include "views/LogApplicationTrigger.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerList.h"

using namespace console_test;

namespace {

QString Cell(QAbstractItemModel* model, int row, int column) {
  return model->index(row, column).data().toString();
}

// Each case opens its own window, so the counter starts empty. Each step offers a flow message
// "x=value" whose subtype picks add or subtract. Totals must then hold the running total after
// every step, one entry per step, including steps whose value does not parse. In the wrap case,
// 2147483647 + 1 gives -2147483648, and subtracting 1 from that gives 2147483647 again.
TEST_F(MainWindowTest, CountersKeepRunningTotals) {
  struct Step {
    bool Inc;
    const char16_t* Value;
    // The running total expected once this step has been applied.
    int32_t Total;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
  };
  const Case cases[] = {
      {"three up, one down", {{true, u"3", 3}, {true, u"3", 6}, {true, u"3", 9}, {false, u"1", 8}}},
      {"not a number keeps the total", {{true, u"5", 5}, {true, u"abc", 5}, {false, u" 1", 5}}},
      {"signs", {{true, u"-4", -4}, {false, u"-6", 2}, {true, u"+1", 3}}},
      {"wraps as 32 bits",
       {{true, u"2147483647", 2147483647},
        {true, u"1", -2147483647 - 1},
        {false, u"1", 2147483647}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Close at the end of the loop destroys this window and writes its settings before the next
    // Open replaces the data module the window was built on.
    Open();
    std::vector<int32_t> expected;
    for (const Step& step : c.Steps) {
      Flow(std::u16string(u"x=") + step.Value, step.Inc ? SubtypeCounterInc : SubtypeCounterDec);
      expected.push_back(step.Total);
    }
    const TZRKCounterList::Counter* x = Window->Counters().Find(u"x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Totals, expected);
    // Four messages for the same name still give one entry in the counters box.
    ASSERT_EQ(Window->CountersBox()->count(), 1);  // listed once
    EXPECT_EQ(Window->CountersBox()->itemText(0), "x");
    // Counter messages are shown in no tree.
    EXPECT_EQ(Dump(), "");
    Close();
  }
}

// A second CreateCounter for the same name adds no entry to the box. Activating entry 0 as a user
// would draws y's totals, 2 and 2+5=7. With Animate checked, each new total of the chosen counter
// is appended (7-1=6), while a total of any other counter leaves the graph alone.
TEST_F(MainWindowTest, CounterGraphShowsTheChosenCounterAndAnimates) {
  Open();
  Flow(u"CreateCounter=y");
  Flow(u"CreateCounter=y");
  EXPECT_EQ(Window->CountersBox()->count(), 1);
  Flow(u"y=2", SubtypeCounterInc);
  Flow(u"y=5", SubtypeCounterInc);
  Window->CountersBox()->setCurrentIndex(0);
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to stand for
  // the user's choice.
  emit Window->CountersBox()->activated(0);
  EXPECT_EQ(Window->CountersGraph()->Points(), (std::vector<int32_t>{2, 7}));
  Window->AnimateBox()->setChecked(true);
  Flow(u"y=1", SubtypeCounterDec);
  Flow(u"other=1", SubtypeCounterInc);  // another counter: not drawn
  EXPECT_EQ(Window->CountersGraph()->Points(), (std::vector<int32_t>{2, 7, 6}));
  Window->ClearView();
  EXPECT_EQ(Window->CountersBox()->count(), 0);
  EXPECT_EQ(Window->CountersGraph()->PointCount(), 0);
}

// Watch rows are keyed by the text before '=' and stay in the order names first appeared. A later
// value overwrites that row's value cell, while the history keeps every watch message received.
TEST_F(MainWindowTest, WatchesKeepOneRowPerNameAndTheWholeHistory) {
  Open();
  Watch(u"speed=1");
  Watch(u"depth=10");
  Watch(u"speed=2");
  QAbstractItemModel* rows = Window->WatchesModel();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(Cell(rows, 0, 0), "speed");
  EXPECT_EQ(Cell(rows, 0, 1), "2");
  EXPECT_EQ(Cell(rows, 1, 0), "depth");
  EXPECT_EQ(Window->Watches().History().size(), 3u);

  Control(u"Command=ClearWatch");
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_EQ(Window->Watches().History().size(), 3u);  // the history stays
  Watch(u"speed=3");
  EXPECT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(Cell(rows, 0, 1), "3");
}

// The ClearLog control command empties the trees, the Processes panel and the message details.
// Watches and counters survive it, and the stored list keeps all four messages, the command itself
// included.
TEST_F(MainWindowTest, ClearLogEmptiesTreesAndProcessesButKeepsWatchesAndCounters) {
  Open();
  Data(u"a");
  Watch(u"speed=1");
  Flow(u"c=4", SubtypeCounterInc);
  // Flush first, so the tree's first line exists in the core and can be selected; selecting it
  // fills the details panel.
  RootFrame()->Flush();
  RootFrame()->SelectItem(RootFrame()->Core().First());
  ASSERT_NE(Window->DetailsMessage(), nullptr);

  Control(u"Command=ClearLog");
  EXPECT_EQ(Dump(), "");
  EXPECT_EQ(Window->ProcessesTree()->topLevelItemCount(), 0);
  EXPECT_EQ(Window->DetailsMessage(), nullptr);
  EXPECT_TRUE(Window->Details()->Content().empty());
  EXPECT_EQ(Window->WatchesModel()->rowCount(), 1);
  EXPECT_EQ(Window->Counters().Find(u"c")->Totals.size(), 1u);
  EXPECT_EQ(Window->Log().MessageList().size(), 4u);  // everything stays stored

  // The same title on a data message is an ordinary message. Its thread,
  // heard from before the clear, gets its rows again.
  Data(u"Command=ClearLog");
  EXPECT_EQ(Dump(), "Command=ClearLog");
  ASSERT_EQ(Window->ProcessesTree()->topLevelItemCount(), 1);
  EXPECT_EQ(Window->ProcessesTree()->topLevelItem(0)->childCount(), 1);
  // Only the exact command counts.
  Control(u"Command=clearlog");
  Control(u"-");
  EXPECT_EQ(Dump(), "Command=ClearLog");
}

// Processes are top-level rows in the order first seen, with the pid as 0x plus eight hex digits.
// Threads are child rows keyed by (pid, tid), so tid 0x500 under pid 0x777 is a row of its own.
TEST_F(MainWindowTest, ProcessesListEachProcessWithItsThreads) {
  Open();
  // The main thread's id equals the process id: it still gets its own row.
  Offer(mtDataMessage, SubtypeString, u"a", 0x500, 0x500, u"server");
  Offer(mtDataMessage, SubtypeString, u"b", 0x500, 0x501, u"renamed");
  Offer(mtDataMessage, SubtypeString, u"c", 0x500, 0x500, u"server");
  Offer(mtDataMessage, SubtypeString, u"d", 0x777, 0x500, u"client");
  QTreeWidget* tree = Window->ProcessesTree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* server = tree->topLevelItem(0);
  EXPECT_EQ(server->text(0), "server");  // keeps its first application name
  EXPECT_EQ(server->text(1), "0x00000500");
  ASSERT_EQ(server->childCount(), 2);
  EXPECT_EQ(server->child(0)->text(0), "Thread Id");
  EXPECT_EQ(server->child(0)->text(1), "0x00000500");
  EXPECT_EQ(server->child(1)->text(1), "0x00000501");
  QTreeWidgetItem* client = tree->topLevelItem(1);
  EXPECT_EQ(client->text(1), "0x00000777");
  ASSERT_EQ(client->childCount(), 1);  // thread 0x500 of another process
  EXPECT_EQ(client->child(0)->text(1), "0x00000500");

  // More threads taking turns than the window remembers at once: one row each.
  for (int round = 0; round < 3; ++round)
    for (uint32_t t = 0; t < 6; ++t) Offer(mtDataMessage, SubtypeString, u"w", 0x900, 0x900 + t);
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 6);
}

// The root view's filter accepts only the title "never", so the message gets no tree line. It is
// still stored in the log and still listed under its process.
TEST_F(MainWindowTest, MessagesNoViewAcceptsAreStillStoredAndListed) {
  Open();
  RootFrame()->View()->FilterController().Add(u"Title", cmpEqual, std::u16string_view(u"never"));
  RootFrame()->View()->FilterController().Add(jmtAND);
  Offer(mtDataMessage, SubtypeString, u"hidden", 0x42, 0x43);
  EXPECT_EQ(Dump(), "");
  EXPECT_EQ(Window->Log().MessageList().size(), 1u);
  EXPECT_EQ(Window->ProcessesTree()->topLevelItemCount(), 1);
}

// Entry 0 is the global context. Each EnterMethod opens an entry, and string, number and binary
// data messages become values of the innermost open one. A comment is shown in the tree but is no
// value. In Dump, ">Name(...)" nests a method's lines, and "<Name" is the leave line at the
// enter's level.
TEST_F(MainWindowTest, ValuesGoToTheInnermostOpenMethod) {
  Open();
  Data(u"before=1");  // global context
  Flow(u"EnterMethod=Load");
  Data(u"path=/tmp/x");           // value of Load
  Data(u"note", SubtypeComment);  // not a value subtype
  Flow(u"EnterMethod=Parse");
  Data(u"count=3", SubtypeNumber);  // value of Parse
  Flow(u"LeaveMethod=Parse");
  Data(u"size=9", SubtypeNumber);  // Load again
  Flow(u"LeaveMethod=Load");
  Data(u"after=2");  // global context
  EXPECT_EQ(Dump(),
            "before=1, >Load(path=/tmp/x, note, >Parse(count=3), <Parse, size=9), <Load, after=2");

  const TZRKMethodEntryList& entries = Window->MethodEntries();
  ASSERT_EQ(entries.Count(), 3u);
  auto titles = [](const TZRKLogMethodEntry* entry) {
    std::vector<std::u16string> out;
    for (const TZRKLogMessage* m : entry->Variables()) out.push_back(m->Title());
    return out;
  };
  EXPECT_EQ(titles(entries.At(0)), (std::vector<std::u16string>{u"before=1", u"after=2"}));
  EXPECT_EQ(titles(entries.At(1)), (std::vector<std::u16string>{u"path=/tmp/x", u"size=9"}));
  EXPECT_EQ(titles(entries.At(2)), (std::vector<std::u16string>{u"count=3"}));
  QComboBox* box = Window->CallStackBox();
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), "Method: Global context");
  EXPECT_EQ(box->itemText(1), "Method: Load");
  EXPECT_EQ(box->itemText(2), "Method: Parse");

  // The list shows the chosen entry; a binary value shows its value alone.
  Data(u"blob=raw bytes", SubtypeBinary);
  box->setCurrentIndex(0);
  // Choosing an index in the box does not refresh the local list by itself; FillCallStack rebuilds
  // it from the chosen entry.
  Window->FillCallStack();
  QAbstractItemModel* local = Window->LocalWatchesModel();
  ASSERT_EQ(local->rowCount(), 3);
  EXPECT_EQ(Cell(local, 0, 0), "before");
  EXPECT_EQ(Cell(local, 0, 1), "1");
  EXPECT_EQ(Cell(local, 2, 0), "raw bytes");
  EXPECT_EQ(Cell(local, 2, 1), "");

  // A click in the tree chooses the method of the clicked line.
  const TZRKLogTreeCore& core = RootFrame()->Core();
  // Root child 1 is ">Load", because child 0 is "before=1". Its child 2 is ">Parse", after
  // "path=/tmp/x" and "note", and that line's child 0 is "count=3".
  TZRKLogTreeItem* count = core.Child(core.Child(core.Child(core.Root(), 1), 2), 0);
  ASSERT_EQ(count->Message().Title(), u"count=3");
  emit RootFrame()->Clicked(count);
  EXPECT_EQ(box->currentIndex(), 2);
  ASSERT_EQ(local->rowCount(), 1);
  EXPECT_EQ(Cell(local, 0, 0), "count");
}

// While the window is destroyed its side lists are hidden, and a list may
// lay out its rows then: by that time the watches and local values are
// gone, so each list must already hold no rows (it used to ask for a watch
// that no longer existed and the program ended).
TEST_F(MainWindowTest, SideListsHoldNoRowsWhileTheWindowIsDestroyed) {
  Open();
  // Showing the window lets its views receive Hide events while it is being destroyed.
  Window->show();
  Watch(u"speed=1");
  Watch(u"depth=2");
  Data(u"before=1");
  Window->CallStackBox()->setCurrentIndex(0);
  Window->FillCallStack();
  QAbstractItemModel* watches = Window->WatchesModel();
  QAbstractItemModel* local = Window->LocalWatchesModel();
  ASSERT_EQ(watches->rowCount(), 2);
  ASSERT_GE(local->rowCount(), 1);

  // Reads every row of both lists when a list is hidden, as a layout would.
  struct Reader : QObject {
    QAbstractItemModel* Models[2];
    std::vector<std::string> Seen;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::Hide) return false;
      for (QAbstractItemModel* model : Models) {
        try {
          for (int row = 0; row < model->rowCount(); ++row)
            Seen.push_back(model->index(row, 0).data().toString().toStdString());
        } catch (const std::exception& e) {
          Seen.push_back(std::string("error: ") + e.what());
        }
      }
      return false;
    }
  } reader;
  reader.Models[0] = watches;
  reader.Models[1] = local;
  // Only views backed by one of the two side models get the filter.
  for (QAbstractItemView* view : Window->findChildren<QAbstractItemView*>())
    if (view->model() == watches || view->model() == local) view->installEventFilter(&reader);
  Close();
  // The streamed message is evaluated only when the expectation fails, so front() is called only
  // when Seen holds something.
  EXPECT_TRUE(reader.Seen.empty()) << reader.Seen.front();
}

// With nothing selected, the separator command adds no line. Once "a" is selected, the separator
// "~" goes right after it, ahead of the later "b".
TEST_F(MainWindowTest, SeparatorGoesAfterTheSelectedMessageInEveryTreeShowingIt) {
  Open();
  // No selection: nothing visible happens.
  Data(u"a");
  Control(u"Command=~~@~~");
  EXPECT_EQ(Dump(), "a");
  Data(u"b");
  RootFrame()->Flush();
  RootFrame()->SelectItem(RootFrame()->Core().First());
  Control(u"Command=~~@~~");
  EXPECT_EQ(Dump(), "a, ~, b");
}

// The rule names its page from the template "App %application%". It does nothing until the
// auto-views action is checked. After that, each new application name makes one page, a repeated
// name reuses its page, and the root page still receives every message.
TEST_F(MainWindowTest, AutoViewRulesRunBeforeTheTrees) {
  Open();
  auto rule = std::make_unique<TZRKLogApplicationTrigger>();
  rule->SetTemplate(u"App %application%");
  Window->AutoViews().Add(std::move(rule));
  Data(u"before the switch");
  EXPECT_EQ(Window->Pages()->count(), 1);

  Window->Actions()["actToggleAutoViews"]->setChecked(true);
  Offer(mtDataMessage, SubtypeString, u"first of alpha", 1, 1, u"alpha");
  Offer(mtDataMessage, SubtypeString, u"second of alpha", 1, 1, u"alpha");
  Offer(mtDataMessage, SubtypeString, u"first of beta", 2, 2, u"beta");
  ASSERT_EQ(Window->Pages()->count(), 3);
  EXPECT_EQ(Window->Pages()->tabText(1), "App alpha");
  EXPECT_EQ(Window->Pages()->tabText(2), "App beta");
  // The new page received the message that made it.
  EXPECT_EQ(Dump(1), "first of alpha, second of alpha");
  EXPECT_EQ(Dump(2), "first of beta");
  EXPECT_EQ(Dump(0), "before the switch, first of alpha, second of alpha, first of beta");

  // Closing a view made by a rule lets the rule make it again.
  Window->CloseView(Window->LogTrees().Get(1)->View());
  EXPECT_EQ(Window->Pages()->count(), 2);
  Offer(mtDataMessage, SubtypeString, u"alpha again", 1, 1, u"alpha");
  ASSERT_EQ(Window->Pages()->count(), 3);
  EXPECT_EQ(Dump(2), "alpha again");
}

// Two views are added, giving three pages. Moving tab 2 to the front means a frame has to be found
// by its page widget, since the index no longer matches.
TEST_F(MainWindowTest, PagesFindTheirFramesByWidgetAfterTabsMove) {
  Open();
  for (const char16_t* name : {u"one", u"two"}) {
    auto view = std::make_unique<TZRKLogView>(name);
    TZRKLogView* raw = view.get();
    Window->ViewsTree().Add(nullptr, std::move(view));
    Window->CreateLogTreePage(raw);
  }
  Window->Pages()->tabBar()->moveTab(2, 0);  // "two" first
  Window->Pages()->setCurrentIndex(0);
  ASSERT_NE(Window->CurrentFrame(), nullptr);
  EXPECT_EQ(Window->CurrentView()->Name(), u"two");
  EXPECT_EQ(Window->CurrentFrame()->View()->Name(), u"two");
  Window->Pages()->setCurrentIndex(1);
  EXPECT_EQ(Window->CurrentView()->Name(), u"All entries");
  // The switches follow the page's view.
  Window->CurrentView()->SetAutoScroll(false);
  Window->Pages()->setCurrentIndex(0);
  EXPECT_TRUE(Window->Actions()["actAutoScroll"]->isChecked());
  Window->Pages()->setCurrentIndex(1);
  EXPECT_FALSE(Window->Actions()["actAutoScroll"]->isChecked());
}

// Bookmark 3 points at a line of the temporary frame, so closing that view clears it. The current
// node belongs to the root frame and survives until ClearLog empties that tree.
TEST_F(MainWindowTest, StateReferringToLinesIsForgottenWhenTheyGo) {
  Open();
  auto view = std::make_unique<TZRKLogView>(u"temporary");
  view->SetPersistView(false);
  TZRKLogView* raw = view.get();
  Window->ViewsTree().Add(nullptr, std::move(view));
  Window->CreateLogTreePage(raw);
  Data(u"a");
  Data(u"b");
  TLogTree* temporary = Window->LogTrees().Get(1);
  temporary->Flush();
  Window->Bookmark(3) = temporary->Core().First();
  Window->CurrentNode() = RootFrame()->Core().First();
  ASSERT_TRUE(Window->Bookmark(3));

  Window->CloseView(raw);  // the frame goes with its page
  EXPECT_FALSE(Window->Bookmark(3));
  EXPECT_TRUE(Window->CurrentNode());
  Control(u"Command=ClearLog");
  EXPECT_FALSE(Window->CurrentNode());
}

// ClearView drops every stored message, watch, counter and process row. It also closes the
// non-persistent view's page and removes the view from the views tree, leaving the root page and
// "kept". The method entries go back to the global context alone.
TEST_F(MainWindowTest, ClearViewEmptiesEverythingAndClosesTemporaryViews) {
  Open();
  auto view = std::make_unique<TZRKLogView>(u"temporary");
  view->SetPersistView(false);
  TZRKLogView* temporary = view.get();
  Window->ViewsTree().Add(nullptr, std::move(view));
  Window->CreateLogTreePage(temporary);
  auto kept = std::make_unique<TZRKLogView>(u"kept");
  TZRKLogView* persistent = kept.get();
  Window->ViewsTree().Add(nullptr, std::move(kept));
  Window->CreateLogTreePage(persistent);

  Flow(u"EnterMethod=Run");
  Data(u"value=1");
  Watch(u"w=1");
  Flow(u"n=1", SubtypeCounterInc);
  EXPECT_TRUE(Window->Actions()["actClearView"]->isEnabled());
  Window->ClearView();
  EXPECT_TRUE(Window->Log().MessageList().empty());
  EXPECT_EQ(Window->Pages()->count(), 2);
  EXPECT_EQ(Window->LogTrees().Get(1)->View(), persistent);
  EXPECT_EQ(Dump(0), "");
  EXPECT_EQ(Dump(1), "");
  EXPECT_EQ(Window->WatchesModel()->rowCount(), 0);
  EXPECT_TRUE(Window->Watches().History().empty());
  EXPECT_EQ(Window->Counters().Count(), 0u);
  EXPECT_EQ(Window->MethodEntries().Count(), 1u);
  EXPECT_EQ(Window->CallStackBox()->count(), 1);
  EXPECT_EQ(Window->ProcessesTree()->topLevelItemCount(), 0);
  EXPECT_EQ(Window->ViewsTree().Find(temporary), nullptr);
  // New messages go on as after a start.
  Data(u"fresh");
  EXPECT_EQ(Dump(0), "fresh");
  // "fresh" is a string-subtype data message, so it becomes the global context's only value even
  // without '='.
  EXPECT_EQ(Window->MethodEntries().At(0)->Variables().size(), 1u);
}

// The details panel splits the title at '=' into a name and a value. The pid and tid are shown as
// eight uppercase hex digits with no 0x, unlike the Processes panel. "Path time" only has to be
// present, not non-empty.
TEST_F(MainWindowTest, MessageDetailsShowTheFocusedMessage) {
  Open();
  Offer(mtDataMessage, SubtypeString, u"speed=42", 0xabc, 0x1f);
  RootFrame()->Flush();
  RootFrame()->SelectItem(RootFrame()->Core().First());
  TKwPropertyInspector* details = Window->Details();
  EXPECT_EQ(details->Value("Title", "speed"), "42");
  EXPECT_EQ(details->Value("Information", "Computer"), "host");
  EXPECT_EQ(details->Value("Information", "User"), "alice");
  EXPECT_EQ(details->Value("Information", "Application"), "demo");
  EXPECT_EQ(details->Value("Information", "ProcessId"), "00000ABC");
  EXPECT_EQ(details->Value("Information", "ThreadId"), "0000001F");
  EXPECT_FALSE(details->Value("Time", "Received").isEmpty());
  EXPECT_FALSE(details->Value("Time", "Path time").isNull());
}

TEST_F(MainWindowTest, IgnoreMessagesDropsEverythingOffered) {
  Open();
  // The action toggles, so the first trigger drops offered messages (ProcessMessage returns false
  // and nothing is stored) and the second trigger accepts them again.
  Window->Actions()["actIgnoreMessages"]->trigger();
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetMessageType(mtDataMessage);
  m->SetTitle(u"dropped");
  EXPECT_FALSE(Window->Log().ProcessMessage(m));
  EXPECT_TRUE(Window->Log().MessageList().empty());
  Window->Actions()["actIgnoreMessages"]->trigger();
  Data(u"kept");
  EXPECT_EQ(Dump(), "kept");
}

// The regular expression "(" does not compile, so the root view's filter fails on "one" and the
// failure goes to the error history. The message is still stored, and once the filter is cleared,
// "two" reaches the root tree as usual.
TEST_F(MainWindowTest, AFailingHandlerIsReportedAndTheNextMessageStillArrives) {
  Open();
  // A view whose pattern does not compile fails in its filter.
  RootFrame()->View()->FilterController().Add(u"Title", cmpRegExp, std::u16string_view(u"("));
  RootFrame()->View()->FilterController().Add(jmtAND);
  auto view = std::make_unique<TZRKLogView>(u"plain");
  TZRKLogView* plain = view.get();
  Window->ViewsTree().Add(nullptr, std::move(view));
  Window->CreateLogTreePage(plain);
  Data(u"one");
  ASSERT_FALSE(Errors().isEmpty());
  RootFrame()->View()->FilterController().Clear();
  Data(u"two");
  EXPECT_EQ(Dump(0), "two");
  EXPECT_EQ(Window->Log().MessageList().size(), 2u);
  EXPECT_EQ(Window->ProcessesTree()->topLevelItemCount(), 1);
}

}  // namespace
