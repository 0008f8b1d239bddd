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
    DataModule = std::make_unique<TMiscDataModule>(Folder.string());
    TZRKMainLogConsole::Settings settings;
    settings.DataFolder = Folder.string();
    settings.Receive = false;
    settings.ErrorBoxes = false;
    settings.KeepRecovered = [&](const QString& question) {
      asked = question;
      return c.keep;
    };
    Window = std::make_unique<TZRKMainLogConsole>(*DataModule, settings);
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
  // Runs inside the load, when the progress lets the event loop turn.
  QTimer::singleShot(0, Window.get(), [&] {
    checked = true;
    EXPECT_TRUE(Window->IsLoading());
    EXPECT_FALSE(Window->Actions()["actClearView"]->isEnabled());
    const size_t read = Window->Log().MessageList().size();
    Window->ClearView();
    Window->CloseView(kept);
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
