// Reading a log file into the window: the views fill as if the messages had
// just arrived; while it reads, nothing may free or replace messages; Cancel
// keeps what was read.
#include <QTimer>

#include "console/tests/MainWindowFixture.h"
#include "controls/RecentFiles.h"
#include "views/LogView.h"
#include "views/MTree.h"

using namespace console_test;

namespace {

std::string WriteLog(const std::filesystem::path& path, int count) {
  TZRKLogCollector collector;
  collector.SetLogged(true);
  for (int i = 0; i < count; ++i) {
    auto m = std::make_unique<TZRKLogMessage>();
    m->SetMessageType(i % 10 == 0 ? mtWatchMessage : mtDataMessage);
    m->MessageSubType().SetAsGUID(SubtypeString);
    m->SetTitle(u"m=" + ostro::Utf8ToUtf16(std::to_string(i)));
    m->SetProcessId(7);
    m->SetThreadId(8);
    collector.ProcessMessage(m);
  }
  collector.SaveToFile(path.string());
  return path.string();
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
  EXPECT_TRUE(Errors().isEmpty());

  EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString((Temp.Path() / "missing.lgl").string())));
  EXPECT_EQ(Errors().size(), 1);
}

TEST_F(MainWindowTest, WhileAFileLoadsNothingFreesMessagesAndCancelKeepsWhatWasRead) {
  const std::string file = WriteLog(Temp.Path() / "big.lgl", 20000);
  Open();
  auto view = std::make_unique<TZRKLogView>(u"temporary");
  view->SetPersistView(false);
  TZRKLogView* temporary = view.get();
  Window->ViewsTree().Add(nullptr, std::move(view));
  Window->CreateLogTreePage(temporary);

  bool checked = false;
  size_t readWhenCancelled = 0;
  // Runs inside the load, when the progress lets the event loop turn.
  QTimer::singleShot(0, Window.get(), [&] {
    checked = true;
    EXPECT_TRUE(Window->IsLoading());
    EXPECT_FALSE(Window->Actions()["actClearView"]->isEnabled());
    const size_t read = Window->Log().MessageList().size();
    Window->ClearView();
    Window->CloseView(temporary);
    EXPECT_EQ(Window->Log().MessageList().size(), read);
    EXPECT_EQ(Window->LogTrees().Count(), 2);
    EXPECT_FALSE(Window->OpenLogFile(QString::fromStdString(file)));
    Window->Log().CancelLoading();  // what the progress's Cancel does
    readWhenCancelled = Window->Log().MessageList().size();
  });
  Window->OpenLogFile(QString::fromStdString(file));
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

}  // namespace
