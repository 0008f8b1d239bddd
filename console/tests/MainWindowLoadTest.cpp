// Reading a log file into the window: the views fill as if the messages had
// just arrived; while it reads, nothing may free or replace messages; Cancel
// keeps what was read.
#include <algorithm>
#include <functional>

#include <QComboBox>
#include <QProgressDialog>
#include <QTimer>

#include "console/LogTreeModel.h"
#include "console/tests/MainWindowFixture.h"
#include "controls/RecentFiles.h"
#include "views/LogColoredMarker.h"
#include "views/LogView.h"
#include "views/MTree.h"

using namespace console_test;

namespace {

// Writes a log file of `count` messages, message i made by make(i).
std::string WriteLog(const std::filesystem::path& path, int count,
                     const std::function<std::unique_ptr<TZRKLogMessage>(int)>& make) {
  TZRKLogCollector collector;
  collector.SetLogged(true);
  for (int i = 0; i < count; ++i) {
    auto m = make(i);
    collector.ProcessMessage(m);
  }
  collector.SaveToFile(path.string());
  return path.string();
}

// Data messages "m=i" of one thread, every tenth a watch.
std::string WriteLog(const std::filesystem::path& path, int count) {
  return WriteLog(path, count, [](int i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(i % 10 == 0 ? mtWatchMessage : mtDataMessage);
    m->MessageSubType().SetAsGUID(SubtypeString);
    m->SetTitle(u"m=" + ostro::Utf8ToUtf16(std::to_string(i)));
    m->SetProcessId(7);
    m->SetThreadId(8);
    return m;
  });
}

TEST_F(MainWindowTest, ALogFileFillsTheViewsAsIfItHadJustArrived) {
  const std::string file = WriteLog(Temp.Path() / "small.lgl", 30);
  Open();
  Data(u"before the file");
  ASSERT_TRUE(Window->OpenLogFile(QString::fromStdString(file)));
  EXPECT_EQ(Window->Log().MessageList().size(), 30u);
  const std::string tree = Dump();
  EXPECT_EQ(tree.find("before the file"), std::string::npos);  // the old log went
  EXPECT_EQ(tree.substr(0, 13), "m=1, m=2, m=3");
  EXPECT_EQ(Window->Watches().Count(), 1u);
  EXPECT_EQ(Window->RecentFiles().Files().size(), 1);
  EXPECT_EQ(Window->FileName(), ostro::Utf8ToUtf16(file));
  EXPECT_TRUE(Errors().isEmpty());

  // A file that cannot be read leaves an empty log and no file name that
  // "Save" could write the empty log to.
  EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString((Temp.Path() / "missing.lgl").string())));
  EXPECT_EQ(Errors().size(), 1);
  EXPECT_TRUE(Window->FileName().empty());
  EXPECT_TRUE(Window->Log().MessageList().empty());
}

// A damaged file: the user is asked whether to keep the messages before the
// damage. Kept, they are a modified log without a file name; refused, the
// log stays empty and the damage is reported.
TEST_F(MainWindowTest, ADamagedFileAsksWhetherToKeepWhatPrecedesTheDamage) {
  const std::string sound = WriteLog(Temp.Path() / "sound.lgl", 400);
  std::string bytes = ReadFile(sound);
  const std::string cut = (Temp.Path() / "cut.lgl").string();
  WriteFile(cut, bytes.substr(0, bytes.size() * 2 / 3));

  struct Case {
    bool keep;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.keep ? "kept" : "refused");
    QString asked;
    Close();
    Open([&](TZRKMainLogConsole::Settings& settings) {
      settings.KeepRecovered = [&](const QString& question) {
        asked = question;
        return c.keep;
      };
    });
    Data(u"before the file");

    EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString(cut)));
    EXPECT_TRUE(asked.contains(QStringLiteral("damaged"))) << asked.toStdString();
    EXPECT_TRUE(Window->FileName().empty());
    EXPECT_TRUE(Window->RecentFiles().Files().isEmpty());
    const size_t count = Window->Log().MessageList().size();
    if (c.keep) {
      EXPECT_GT(count, 0u);
      EXPECT_LT(count, 400u);
      EXPECT_TRUE(asked.contains(QString::number(count))) << asked.toStdString();
      EXPECT_TRUE(Window->Log().Modified());
      EXPECT_EQ(RootFrame()->Core().ItemCount() + Window->Watches().History().size(), count);
      EXPECT_TRUE(Errors().isEmpty());
    } else {
      EXPECT_EQ(count, 0u);
      EXPECT_EQ(RootFrame()->Core().ItemCount(), 0u);
      ASSERT_EQ(Errors().size(), 1);
      EXPECT_TRUE(Errors()[0].contains(QStringLiteral("damaged")));
    }
    EXPECT_FALSE(Window->IsLoading());
    EXPECT_EQ(Window->Actions()["actClearView"]->isEnabled(), c.keep);
  }
}

TEST_F(MainWindowTest, WhileAFileLoadsNothingFreesMessagesAndCancelKeepsWhatWasRead) {
  const std::string file = WriteLog(Temp.Path() / "big.lgl", 20000);
  Open();
  // A persistent view: opening a file keeps its page (temporary ones go).
  auto view = std::make_unique<TZRKLogView>(u"kept");
  view->SetPersistView(true);
  TZRKLogView* kept = view.get();
  Window->ViewsTree().Add(nullptr, std::move(view));
  Window->CreateLogTreePage(kept);

  bool checked = false;
  size_t readWhenCancelled = 0;
  // Runs inside the load whenever its event loop turns; acts once some
  // messages are shown.
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, Window.get(), [&] {
    if (checked || !Window->Log().IsLoading() || Window->Log().MessageList().empty()) return;
    checked = true;
    EXPECT_TRUE(Window->IsLoading());
    EXPECT_FALSE(Window->Actions()["actClearView"]->isEnabled());
    const size_t read = Window->Log().MessageList().size();
    Window->ClearView();
    Window->CloseView(kept);
    EXPECT_EQ(Window->Log().MessageList().size(), read);
    EXPECT_EQ(Window->LogTrees().Count(), 2);
    EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString(file)));
    auto* progress = Window->findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    progress->cancel();  // what the user's Cancel does
    readWhenCancelled = Window->Log().MessageList().size();
  });
  tick.start();
  Window->OpenLogFile(QString::fromStdString(file));
  tick.stop();
  ASSERT_TRUE(checked);
  EXPECT_FALSE(Window->IsLoading());
  EXPECT_GT(readWhenCancelled, 0u);
  EXPECT_LT(Window->Log().MessageList().size(), 20000u);
  EXPECT_LE(Window->Log().MessageList().size(), readWhenCancelled + 1);
  // What was read is shown, and the commands are back.
  EXPECT_EQ(RootFrame()->Core().ItemCount() + Window->Watches().History().size(),
            Window->Log().MessageList().size());
  EXPECT_TRUE(Window->Actions()["actClearView"]->isEnabled());
  Window->ClearView();
  EXPECT_TRUE(Window->Log().MessageList().empty());
}

// The file is read on worker threads and its messages are shown as they
// come: the event loop keeps turning (here a timer ticks) with every command
// that frees or replaces messages disabled; a live message meanwhile takes
// its place among the file's; Cancel stops the reader, and what was shown
// before it stays, in order.
TEST_F(MainWindowTest, TheEventLoopTurnsWhileTheFileIsReadAndCancelStopsTheReader) {
  constexpr int kCount = 150000;
  const std::string file = WriteLog(Temp.Path() / "large.lgl", kCount);
  Open();
  int loadingTicks = 0;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, Window.get(), [&] {
    if (!Window->IsLoading()) return;
    ++loadingTicks;
    if (loadingTicks == 1) Data(u"arrived while loading");
    EXPECT_FALSE(Window->Actions()["actClearView"]->isEnabled());
    const size_t shown = Window->Log().MessageList().size();
    EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString(file)));
    EXPECT_EQ(Window->Log().MessageList().size(), shown);
    if (loadingTicks == 3) {
      auto* progress = Window->findChild<QProgressDialog*>();
      ASSERT_NE(progress, nullptr);
      progress->cancel();
    }
  });
  tick.start();
  EXPECT_TRUE(Window->OpenLogFile(QString::fromStdString(file)));
  tick.stop();
  EXPECT_GE(loadingTicks, 3);
  EXPECT_FALSE(Window->IsLoading());
  const auto& messages = Window->Log().MessageList();
  EXPECT_LT(messages.size(), static_cast<size_t>(kCount));
  int live = 0;
  size_t next = 0;
  for (const auto& m : messages) {
    if (m->Title() == u"arrived while loading") {
      ++live;
      continue;
    }
    ASSERT_EQ(m->Title(), u"m=" + ostro::Utf8ToUtf16(std::to_string(next++)));
  }
  EXPECT_EQ(live, 1);
  EXPECT_EQ(RootFrame()->Core().ItemCount() + Window->Watches().History().size(), messages.size());
  EXPECT_NE(Dump().find("arrived while loading"), std::string::npos);
  // A partial log has no file name that "Save" could overwrite.
  EXPECT_TRUE(Window->FileName().empty());
  EXPECT_TRUE(Errors().isEmpty());

  // A file that is not a log: the reader's error is reported, nothing else.
  const std::string foreign = (Temp.Path() / "foreign.lgl").string();
  WriteFile(foreign, "not a log at all, just text");
  EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString(foreign)));
  ASSERT_EQ(Errors().size(), 1);
  EXPECT_TRUE(Errors()[0].contains(QStringLiteral("Corrupted log stream")))
      << Errors()[0].toStdString();
  EXPECT_TRUE(Window->Log().MessageList().empty());
  EXPECT_FALSE(Window->IsLoading());
}

// Closing the window while a file is read stops the reader and waits for it;
// the window then closes.
TEST_F(MainWindowTest, ClosingTheWindowWhileAFileIsReadStopsTheReader) {
  const std::string file = WriteLog(Temp.Path() / "large.lgl", 150000);
  Open();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  bool closeAsked = false;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, Window.get(), [&] {
    if (closeAsked || !Window->IsLoading()) return;
    closeAsked = true;
    // Refused for now: the window closes once the reader has stopped.
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
  });
  tick.start();
  EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString(file)));
  tick.stop();
  ASSERT_TRUE(closeAsked);
  EXPECT_FALSE(Window->IsLoading());
  EXPECT_LT(Window->Log().MessageList().size(), 150000u);
  EXPECT_TRUE(Window->FileName().empty());
  EXPECT_TRUE(Errors().isEmpty());
  for (int i = 0; i < 500 && Window->isVisible(); ++i) QTest::qWait(10);
  EXPECT_FALSE(Window->isVisible());
}

}  // namespace

namespace {

// One message of a producer session: methods (every other one at a high log
// level), values inside them, watches, and a closing leave.
std::unique_ptr<TZRKLogMessage> SessionMessage(int i) {
  auto m = std::make_unique<TZRKLogMessage>();
  m->SetProcessId(7);
  m->SetThreadId(8 + i % 2);
  m->SetAppName(u"session");
  const int phase = i % 12;
  m->SetLogLevel(phase == 0 && (i / 12) % 2 == 0 ? 1000 : 100);
  if (phase == 0 || phase == 11) {
    m->SetMessageType(mtFlowMessage);
    m->MessageSubType().SetAsGUID(SubtypeFlow);
    m->SetTitle(phase == 0 ? u"EnterMethod=Step" : u"LeaveMethod=Step");
  } else if (phase == 9) {
    m->SetMessageType(mtWatchMessage);
    m->MessageSubType().SetAsGUID(SubtypeNumber);
    m->SetTitle(u"w" + ostro::Utf8ToUtf16(std::to_string(i % 36)) + u"=" +
                ostro::Utf8ToUtf16(std::to_string(i)));
  } else {
    m->SetMessageType(mtDataMessage);
    m->MessageSubType().SetAsGUID(phase == 5 ? SubtypeNumber : SubtypeString);
    m->SetTitle(u"v=" + ostro::Utf8ToUtf16(std::to_string(i)));
  }
  return m;
}

// The rows a model gives, below parent, must be the tree's shown lines.
void ExpectRowsAreTheShownLines(const TZRKLogTreeModel& model, const QModelIndex& parent,
                                const TZRKLogTreeItem& line, int& rows) {
  const TZRKLogTreeCore& tree = model.Core();
  ASSERT_EQ(model.rowCount(parent), tree.ShownChildCount(&line));
  for (int row = 0; row < tree.ShownChildCount(&line); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    ASSERT_EQ(model.ItemFromIndex(index), tree.ShownChild(&line, row));
    ++rows;
    ExpectRowsAreTheShownLines(model, index, *tree.ShownChild(&line, row), rows);
  }
}

}  // namespace

// Loading holds the pages' rows and the panels back and hands them over in
// batches; at the end the window shows exactly what the same messages shown
// live give: the same lines in every view (one view nests methods hundreds
// deep: it takes the enters it accepts but no leaves), the same rows, watches
// and call stack entries.
TEST_F(MainWindowTest, ALoadedFileEndsLikeTheSameMessagesShownLive) {
  constexpr int kCount = 6000;
  const std::string file = WriteLog(Temp.Path() / "session.lgl", kCount, SessionMessage);
  struct Outcome {
    std::vector<std::string> dumps;
    int watchRows = 0;
    QStringList callStack;
    size_t watches = 0;
  };
  auto addDeepView = [&] {
    auto view = std::make_unique<TZRKLogView>(u"deep");
    view->FilterController().SetAsString(
        u"SELECT FROM TZRKLogMessage WHERE LogLevel GREATER \"500\" ");
    TZRKLogView* raw = view.get();
    Window->ViewsTree().Add(nullptr, std::move(view));
    Window->CreateLogTreePage(raw);
  };
  auto outcome = [&] {
    Outcome o;
    for (int i = 0; i < Window->LogTrees().Count(); ++i) {
      TLogTree* frame = Window->LogTrees().Get(i);
      frame->Flush();
      o.dumps.push_back(Dump(i));
      int rows = 0;
      ExpectRowsAreTheShownLines(*frame->Model(), {}, *frame->Core().Root(), rows);
    }
    o.watchRows = Window->WatchesModel()->rowCount();
    for (int i = 0; i < Window->CallStackBox()->count(); ++i)
      o.callStack.append(Window->CallStackBox()->itemText(i));
    o.watches = Window->Watches().Count();
    return o;
  };

  Open();
  addDeepView();
  for (int i = 0; i < kCount; ++i) {
    auto m = SessionMessage(i);
    Window->Log().ProcessMessage(m);
  }
  QCoreApplication::processEvents();
  const Outcome live = outcome();
  ASSERT_EQ(live.dumps.size(), 2u);
  EXPECT_EQ(Window->LogTrees().Get(1)->Core().ItemCount(), size_t{kCount / 24});

  Close();
  Open();  // the deep view is kept in the views file
  ASSERT_EQ(Window->LogTrees().Count(), 2);
  bool held = false;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, Window.get(), [&] {
    TLogTree* root = RootFrame();
    if (held || !Window->Log().IsLoading() || root->Core().ItemCount() == 0) return;
    held = true;
    // Lines are in the tree, but no view has been told of them yet.
    EXPECT_EQ(root->Model()->rowCount(), 0);
    EXPECT_TRUE(root->PublicationHeld());
  });
  tick.start();
  ASSERT_TRUE(Window->OpenLogFile(QString::fromStdString(file)));
  tick.stop();
  EXPECT_TRUE(held);
  EXPECT_FALSE(RootFrame()->PublicationHeld());
  const Outcome loaded = outcome();
  ASSERT_EQ(loaded.dumps.size(), live.dumps.size());
  for (size_t i = 0; i < live.dumps.size(); ++i) {
    // The first difference, not two trees of thousands of lines.
    const auto [a, b] = std::mismatch(loaded.dumps[i].begin(), loaded.dumps[i].end(),
                                      live.dumps[i].begin(), live.dumps[i].end());
    EXPECT_TRUE(a == loaded.dumps[i].end() && b == live.dumps[i].end())
        << "view " << i << " at " << (a - loaded.dumps[i].begin()) << ": loaded \""
        << std::string(a, a + std::min<ptrdiff_t>(60, loaded.dumps[i].end() - a)) << "\" live \""
        << std::string(b, b + std::min<ptrdiff_t>(60, live.dumps[i].end() - b)) << "\"";
  }
  EXPECT_EQ(loaded.watchRows, live.watchRows);
  EXPECT_EQ(loaded.watches, 3u);
  EXPECT_EQ(loaded.watchRows, 3);
  EXPECT_EQ(loaded.callStack, live.callStack);
  EXPECT_EQ(loaded.callStack.size(), kCount / 12 + 1);
}

namespace {

// Every line of a log tree, shown or hidden, in order, with what markers did
// to it: "title#color" for a line with a colour of its own, "title!" for a
// hidden one.
void MarkedLines(const TZRKLogTreeCore& tree, const TZRKLogTreeItem& parent,
                 std::vector<std::string>& out) {
  for (int i = 0; i < tree.ChildCount(&parent); ++i) {
    const TZRKLogTreeItem& line = *tree.Child(&parent, i);
    std::string text = line.MessagePtr() ? ostro::U8(line.MessagePtr()->Title()) : "";
    if (line.HasOwnBackground()) text += "#" + std::to_string(tree.OwnBackground(&line));
    if (line.Hidden()) text += "!";
    out.push_back(text);
    MarkedLines(tree, line, out);
  }
}

std::unique_ptr<TZRKLogColoredMarker> ColorMarker(const char16_t* where, uint32_t color) {
  auto marker = std::make_unique<TZRKLogColoredMarker>();
  marker->SetColor(color);
  marker->FilterController().SetAsString(std::u16string(u"SELECT FROM TZRKLogMessage WHERE ") +
                                         where + u" ");
  return marker;
}

}  // namespace

// The views' chains and markers are worked out while the file is read; the
// lines must end as the same messages shown live make them: the same lines
// in every view, with the same colours and the same hidden lines, whatever
// kind of condition decides (texts, regular expressions, numbers, the
// subtype, the receipt time, which only the live chain knows).
TEST_F(MainWindowTest, MarkersAndFilteredViewsTreatALoadedFileAsTheyTreatLiveMessages) {
  constexpr int kCount = 5000;
  const std::string file = WriteLog(Temp.Path() / "marked.lgl", kCount, [](int i) {
    auto m = SessionMessage(i);
    if (i % 7 == 3) m->SetTitle(u"Fatal v=" + ostro::Utf8ToUtf16(std::to_string(i)));
    return m;
  });
  auto setUpViews = [&](bool addView) {
    TZRKLogView* root = Window->ViewsTree().RootView();
    root->Markers().Clear();
    root->Markers().Add(ColorMarker(u"Title REGEXP \"^Fatal v=[0-9]*5$\"", 0x0000FF));
    root->Markers().Add(ColorMarker(u"Title CONTAINS \"99\"", clNone));
    root->Markers().Add(
        ColorMarker(u"MessageSubType EQUAL \"{38BFADBE-25FD-4C31-A66A-781B178D6B31}\" OR ThreadId "
                    u"EQUAL \"9\" AND Title REGEXP \"[13]$\"",
                    0xFF0000));
    root->Markers().Add(ColorMarker(u"DateTimeReceived GREATER \"1\"", 0x00FF00));
    if (!addView) return;
    auto view = std::make_unique<TZRKLogView>(u"fatal");
    view->FilterController().SetAsString(
        u"SELECT FROM TZRKLogMessage WHERE Title REGEXP \"^Fatal\" OR LogLevel GREATER \"500\" ");
    view->Markers().Add(ColorMarker(u"Title CONTAINS \"1\"", 0x123456));
    TZRKLogView* raw = view.get();
    Window->ViewsTree().Add(nullptr, std::move(view));
    Window->CreateLogTreePage(raw);
  };
  auto linesOfEveryView = [&] {
    std::vector<std::vector<std::string>> all;
    for (int i = 0; i < Window->LogTrees().Count(); ++i) {
      Window->LogTrees().Get(i)->Flush();
      all.emplace_back();
      MarkedLines(Window->LogTrees().Get(i)->Core(), *Window->LogTrees().Get(i)->Core().Root(),
                  all.back());
    }
    return all;
  };

  Open();
  setUpViews(true);
  for (int i = 0; i < kCount; ++i) {
    auto m = SessionMessage(i);
    if (i % 7 == 3) m->SetTitle(u"Fatal v=" + ostro::Utf8ToUtf16(std::to_string(i)));
    Window->Log().ProcessMessage(m);
  }
  QCoreApplication::processEvents();
  const auto live = linesOfEveryView();
  ASSERT_EQ(live.size(), 2u);
  auto count = [&](const std::vector<std::string>& lines, const char* mark) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& s) { return s.find(mark) != std::string::npos; });
  };
  // Every marker acts on some lines.
  EXPECT_GT(count(live[0], "#255"), 0);
  EXPECT_GT(count(live[0], "!"), 0);
  EXPECT_GT(count(live[0], "#16711680"), 0);
  EXPECT_GT(count(live[0], "#65280"), 0);
  EXPECT_GT(count(live[1], "#1193046"), 0);

  Close();
  Open();  // the view is kept in the views file
  setUpViews(false);
  // While the messages are accepted the chains take the answers worked out
  // beside the reading (a load that evaluated everything live would end the
  // same).
  bool answered = false;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, Window.get(), [&] {
    if (!Window->Log().IsLoading() || Window->Log().MessageList().empty()) return;
    TZRKLogView* root = Window->ViewsTree().RootView();
    answered = answered || root->Markers().GetMarker(0)->FilterController().Verdicts() != nullptr;
  });
  tick.start();
  ASSERT_TRUE(Window->OpenLogFile(QString::fromStdString(file)));
  tick.stop();
  EXPECT_TRUE(answered);
  const auto loaded = linesOfEveryView();
  ASSERT_EQ(loaded.size(), live.size());
  for (size_t v = 0; v < live.size(); ++v) {
    ASSERT_EQ(loaded[v].size(), live[v].size()) << "view " << v;
    for (size_t i = 0; i < live[v].size(); ++i)
      ASSERT_EQ(loaded[v][i], live[v][i]) << "view " << v << " line " << i;
  }
  EXPECT_TRUE(Errors().isEmpty());
}

// A marker changed while the file's messages are accepted acts on the lines
// accepted after the change, whatever was worked out while the file was read.
TEST_F(MainWindowTest, AMarkerChangedWhileAFileIsAcceptedActsOnTheLinesAfterTheChange) {
  constexpr int kCount = 4000;
  const std::string file = WriteLog(Temp.Path() / "even.lgl", kCount, [](int i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(mtDataMessage);
    m->MessageSubType().SetAsGUID(SubtypeString);
    m->SetTitle((i % 2 ? u"odd " : u"even ") + ostro::Utf8ToUtf16(std::to_string(i)));
    return m;
  });
  Open();
  TZRKLogView* root = Window->ViewsTree().RootView();
  root->Markers().Clear();
  root->Markers().Add(ColorMarker(u"Title CONTAINS \"even\"", 0x0000FF));
  auto* condition =
      static_cast<TZRKStringFilter*>(root->Markers().GetMarker(0)->FilterController().GetItem(0));
  size_t changedAt = 0;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, Window.get(), [&] {
    if (changedAt || !Window->Log().IsLoading() || RootFrame()->Core().ItemCount() == 0) return;
    changedAt = RootFrame()->Core().ItemCount();
    condition->SetValue(u"odd");
  });
  tick.start();
  ASSERT_TRUE(Window->OpenLogFile(QString::fromStdString(file)));
  tick.stop();
  ASSERT_GT(changedAt, 0u);
  ASSERT_LT(changedAt, size_t{kCount});
  std::vector<std::string> lines;
  MarkedLines(RootFrame()->Core(), *RootFrame()->Core().Root(), lines);
  ASSERT_EQ(lines.size(), size_t{kCount});
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool even = i % 2 == 0;
    const bool marked = i < changedAt ? even : !even;
    ASSERT_EQ(lines[i].find('#') != std::string::npos, marked) << "line " << i << ": " << lines[i];
  }
}
