// The window's commands as a user drives them: log files with the question
// about unsaved changes, find and navigation, bookmarks, edits of the log,
// deleting, export, and the command table itself.
#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

#include "console/ConsoleCommands.h"
#include "console/core/LogTreeItem.h"
#include "console/tests/MainWindowFixture.h"
#include "export/ExportSettings.h"

using namespace console_test;

namespace {

// The fixture adds helpers that answer the commands' questions without modal dialogs, select and
// read lines in the root page, and write a log file other than the one on screen.
class CommandsTest : public MainWindowTest {
 protected:
  TZRKConsoleCommands& Commands() { return Window->Commands(); }
  // Answers the next questions and file dialogs as given; counts questions.
  void Answer(TZRKConsoleCommands::TZRKAnswer answer, QString saveAs = {}) {
    // Every question gets the same answer, and each title is recorded so a test can count the
    // questions and check which came first.
    Commands().Ask().Question = [this, answer](const QString& title, const QString&) {
      Questions << title;
      return answer;
    };
    // The file-name prompt always returns saveAs; an empty string stands for a Save As that was
    // cancelled.
    Commands().Ask().LogFileName = [saveAs](bool) { return saveAs; };
  }
  // Selects the line of message in the root page.
  void SelectMessage(const TZRKLogMessage* message) {
    RootFrame()->Flush();
    TZRKLogTreeItem* line = RootFrame()->FindItemByData(message);
    // An ASSERT in this void helper returns only from the helper, so a missing line fails here and
    // the calling test goes on with the old selection.
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(RootFrame()->SelectItem(line));
  }
  const TZRKLogMessage* Selected() {
    TZRKLogTreeItem* line = RootFrame()->SelectedItem();
    // Null when nothing is selected, so comparing with an expected message fails instead of
    // dereferencing nothing.
    return line ? line->MessagePtr() : nullptr;
  }
  // Writes count data messages, titled file=0, file=1 and so on, into a file in the temporary
  // directory and returns its path.
  std::string Saved(const char* name, int count) {
    const std::string path = (Temp.Path() / name).string();
    TZRKLogCollector collector;
    collector.SetLogged(true);
    for (int i = 0; i < count; ++i) {
      auto m = std::make_unique<TZRKLogMessage>();
      m->SetMessageType(mtDataMessage);
      m->MessageSubType().SetAsGUID(SubtypeString);
      m->SetTitle(u"file=" + ostro::Utf8ToUtf16(std::to_string(i)));
      collector.ProcessMessage(m);
    }
    collector.SaveToFile(path);
    return path;
  }
  QStringList Questions;
};

}  // namespace

TEST_F(CommandsTest, EveryCommandHasItsCaptionShortcutAndAHandlerUnlessItHasNone) {
  Open();
  struct Row {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
  };
  const Row rows[] = {
      {"actOpen", "&Open...", "Ctrl+O"},
      {"actSave", "&Save", "Ctrl+S"},
      {"actSaveAs", "Save &As...", ""},
      {"actExport", "Export", "Ctrl+E"},
      {"actEditTitle", "Edit title...", "Ctrl+Return"},
      {"actFind", "Find", "Ctrl+F"},
      {"actFindNext", "Find next", "F3"},
      {"actFindPrevious", "Find previous", "Shift+F3"},
      {"actGotoToBeginOfMethod", "Goto to begin of method", "Ctrl+Alt+Up"},
      {"actGotoToEndOfMethod", "Goto to end of method", "Ctrl+Alt+Down"},
      {"actToggleBookmark7", "Bookmark 7", ""},
      {"actGotoBookmark0", "Bookmark 0", ""},
      {"actDuration", "Duration of Methods", ""},
      {"actWatchGraphic", "Watch Graphic", ""},
      {"actGotoTime", "Goto Time...", ""},
      {"actGotoMethod", "Method browser...", ""},
  };
  // Each row checks the action's caption and its shortcut; an empty shortcut string gives an empty
  // key sequence, so those actions must have none.
  for (const Row& row : rows) {
    QAction* action = Window->Actions()[row.Name];
    EXPECT_EQ(action->text(), QString::fromUtf8(row.Caption)) << row.Name;
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut))) << row.Name;
  }
  // Commands without a handler stay visible and disabled, whatever happens.
  Data(u"x=1");
  Commands().UpdateStates();
  for (const char* name :
       {"actMerge", "actForwardLog", "actSendViaEmail", "actPrint", "actContent"})
    EXPECT_FALSE(Window->Actions()[name]->isEnabled()) << name;
  // Save needs a file name; export and the method browser a log.
  EXPECT_FALSE(Window->Actions()["actSave"]->isEnabled());
  EXPECT_TRUE(Window->Actions()["actExport"]->isEnabled());
}

TEST_F(CommandsTest, OpeningAFileOverUnsavedChangesCanBeCancelledAtEveryStep) {
  Open();
  const std::string file = Saved("other.lgl", 3);
  Data(u"mine=1");
  ASSERT_TRUE(Commands().Modified());

  struct Step {
    TZRKConsoleCommands::TZRKAnswer Answer;
    QString SaveAs;
    bool Opened;
  };
  // None of the three steps opens the file: Cancel stops at the question, an empty name stops at
  // Save As, and a path under a directory that does not exist makes the save fail.
  const Step steps[] = {
      {TZRKConsoleCommands::ansCancel, {}, false},  // Cancel on the question
      {TZRKConsoleCommands::ansYes, {}, false},     // Yes, then Save As cancelled
      {TZRKConsoleCommands::ansYes,
       QString::fromStdString((Temp.Path() / "no/such/dir/x.lgl").string()),
       false},  // Yes, then a save that fails
  };
  for (const Step& step : steps) {
    Answer(step.Answer, step.SaveAs);
    EXPECT_EQ(Commands().OpenFile(QString::fromStdString(file)), step.Opened);
    // After every refused step the on-screen log still holds only mine=1.
    ASSERT_EQ(Window->Log().MessageList().size(), 1u);  // the log on screen stays
    EXPECT_EQ(Window->Log().MessageList()[0]->Title(), u"mine=1");
  }
  // Each step asks the save question once, so three titles are recorded.
  EXPECT_EQ(Questions.size(), 3);
  EXPECT_EQ(Questions.front(), QStringLiteral("Save confirmation"));

  // Yes with a good name saves first, then opens.
  const QString mine = QString::fromStdString((Temp.Path() / "mine.lgl").string());
  // Yes with a writable name saves the current log, then opens the other file; both the saved file
  // and the new file name are checked.
  Answer(TZRKConsoleCommands::ansYes, mine);
  ASSERT_TRUE(Commands().OpenFile(QString::fromStdString(file)));
  EXPECT_EQ(Window->Log().MessageList().size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(mine.toStdString()));
  EXPECT_EQ(Window->FileName(), ostro::Utf8ToUtf16(file));
}

TEST_F(CommandsTest, AFileThatIsNoLogLeavesTheLogOnScreenAlone) {
  Open();
  Data(u"mine=1");
  // No skips saving mine=1, so the open goes on to read each file.
  Answer(TZRKConsoleCommands::ansNo);
  const auto junk = Temp.Path() / "junk.lgl";
  WriteFile(junk, "not a log at all");
  EXPECT_FALSE(Commands().OpenFile(QString::fromStdString(junk.string())));
  EXPECT_FALSE(Commands().OpenFile(QString::fromStdString((Temp.Path() / "missing.lgl").string())));
  ASSERT_EQ(Window->Log().MessageList().size(), 1u);
  // Each failed open reports one error, and the junk file's error names the corrupted stream; the
  // file name stays empty because nothing was opened.
  EXPECT_EQ(Errors().size(), 2);
  EXPECT_TRUE(Errors().front().contains(QStringLiteral("Corrupted log stream")));
  EXPECT_TRUE(Window->FileName().empty());
}

TEST_F(CommandsTest, SavingClearsTheModifiedStateAndEditsSetIt) {
  Open();
  TZRKLogMessage* a = Data(u"a=1");
  Data(u"b=2");
  const QString path = QString::fromStdString((Temp.Path() / "saved.lgl").string());
  // Save As takes its name from the answered file prompt, which sets the window's file name and
  // enables plain Save.
  Answer(TZRKConsoleCommands::ansNo, path);
  ASSERT_TRUE(Commands().SaveAs());
  EXPECT_FALSE(Commands().Modified());
  EXPECT_EQ(Window->FileName(), path.toStdU16String());
  EXPECT_TRUE(Window->Actions()["actSave"]->isEnabled());
  // No temporary file is left beside the log.
  int files = 0;
  // Exactly one regular file in the directory means the save wrote only saved.lgl.
  for (auto& entry : std::filesystem::directory_iterator(Temp.Path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  SelectMessage(a);
  // An edited title marks the log modified, Save with the known file name clears it, and a
  // background colour change marks it again.
  Commands().EditTitle(QStringLiteral("a=changed"));
  EXPECT_TRUE(Commands().Modified());
  ASSERT_TRUE(Commands().Save());
  EXPECT_FALSE(Commands().Modified());
  Commands().SetBackgroundColor(0x00FF00);
  EXPECT_TRUE(Commands().Modified());

  // What was saved comes back.
  Answer(TZRKConsoleCommands::ansNo);
  ASSERT_TRUE(Commands().OpenFile(path));
  ASSERT_EQ(Window->Log().MessageList().size(), 2u);
  // The reloaded file holds the edited title, so Save wrote the edit.
  EXPECT_EQ(Window->Log().MessageList()[0]->Title(), u"a=changed");
}

TEST_F(CommandsTest, FindJudgesEveryOccurrenceAndFindAgainMovesOn) {
  Open();
  Data(u"Foobar baz");
  TZRKLogMessage* second = Data(u"Foobar Foo");
  TZRKLogMessage* third = Data(u"x Foo=3");
  RootFrame()->Flush();
  TZRKSeacrhFormResult options;
  options.TextToFind = u"Foo";
  options.WholeWordOnly = true;
  // Whole word only: in the first title Foo appears only inside Foobar, so the first match is the
  // second message, where Foo stands alone.
  ASSERT_TRUE(Commands().Find(options));
  EXPECT_EQ(Selected(), second);
  // From a selected item that matches, the same item again.
  ASSERT_TRUE(Commands().Find(options));
  EXPECT_EQ(Selected(), second);
  // F3 starts after the selection, Shift+F3 before it.
  ASSERT_TRUE(Commands().FindAgain(false));
  EXPECT_EQ(Selected(), third);
  // There is no match after the third message, so FindAgain returns false and the selection stays.
  EXPECT_FALSE(Commands().FindAgain(false));
  EXPECT_EQ(Selected(), third);
  ASSERT_TRUE(Commands().FindAgain(true));
  EXPECT_EQ(Selected(), second);
  // An invalid pattern fails with the engine's error.
  options.RegularExpression = true;
  options.TextToFind = u"(";
  // An unbalanced group is an invalid pattern, and Find throws instead of returning false.
  EXPECT_ANY_THROW(Commands().Find(options));
}

TEST_F(CommandsTest, NavigatorOnASubtypeThatOccursOnceFindsItOnceAndGotoTimeFindsTheFirstLater) {
  Open();
  Data(u"a=1");
  TZRKLogMessage* number = Data(u"n=5", SubtypeNumber);
  Data(u"c=1");
  RootFrame()->Flush();
  Commands().SelectSubTypeEntry(SubtypeNumber, QStringLiteral("Number"), QIcon());
  // Only one line has the Number subtype, so the second stNext stays on it.
  Commands().Navigate(TZRKConsoleCommands::stNext);
  EXPECT_EQ(Selected(), number);
  Commands().Navigate(TZRKConsoleCommands::stNext);
  EXPECT_EQ(Selected(), number);

  // The empty filter lets navigation stop on every line, so stLast and stFirst reach the log's
  // ends.
  Commands().SelectSubTypeEntry(SubtypeNone, QStringLiteral("Empty filter"), QIcon());
  Commands().Navigate(TZRKConsoleCommands::stLast);
  EXPECT_EQ(Selected()->Title(), u"c=1");
  Commands().Navigate(TZRKConsoleCommands::stFirst);
  EXPECT_EQ(Selected()->Title(), u"a=1");

  Commands().SelectTextNavigation();
  Commands().NavigationBox()->setText(QStringLiteral("C="));
  // The upper-case C= finds c=1, so text navigation here does not depend on case.
  Commands().Navigate(TZRKConsoleCommands::stNext);
  EXPECT_EQ(Selected()->Title(), u"c=1");

  const auto& list = Window->Log().MessageList();
  list[0]->SetDateTimeSent(100.5);
  list[1]->SetDateTimeSent(100.6);
  list[2]->SetDateTimeSent(100.7);
  // 100.55 falls between the first two times, so the line sent at 100.6 is selected; 101 is after
  // every message and fails.
  EXPECT_TRUE(Commands().GotoTime(100.55));
  EXPECT_EQ(Selected(), number);
  EXPECT_FALSE(Commands().GotoTime(101));
}

TEST_F(CommandsTest, ABookmarkMovesWhenToggledElsewhereAndGoesWhenToggledOnItsLine) {
  Open();
  TZRKLogMessage* a = Data(u"a=1");
  TZRKLogMessage* b = Data(u"b=1");
  SelectMessage(a);
  // Toggling bookmark 3 on b while it is on a moves it: a loses the bookmark image, which goes
  // back to -1, and b shows image 3.
  Commands().ToggleBookmark(3);
  SelectMessage(b);
  Commands().ToggleBookmark(3);
  EXPECT_EQ(RootFrame()->FindItemByData(a)->SecondImage(), -1);
  EXPECT_EQ(RootFrame()->FindItemByData(b)->SecondImage(), 3);
  EXPECT_TRUE(Window->Actions()["actToggleBookmark3"]->isChecked());
  SelectMessage(a);
  Commands().GotoBookmark(3);
  EXPECT_EQ(Selected(), b);
  // Toggling on the bookmark's own line removes it, and with no bookmark left, Clear bookmarks is
  // disabled.
  Commands().ToggleBookmark(3);
  EXPECT_EQ(RootFrame()->FindItemByData(b)->SecondImage(), -1);
  EXPECT_FALSE(Window->Bookmark(3));
  EXPECT_FALSE(Window->Actions()["actClearBookmarks"]->isEnabled());
}

TEST_F(CommandsTest, DeletingAParentWithItsChildKeepsEveryMessageAliveAndSubItemsInTheLog) {
  Open();
  TZRKLogMessage* enter = Flow(u"EnterMethod=f");
  TZRKLogMessage* inner = Data(u"inner=1");
  Flow(u"LeaveMethod=f");
  Data(u"after=1");
  RootFrame()->Flush();
  Window->Commands().FrameCreated(RootFrame());
  // Select the enter line and its child together.
  TLogTree* frame = RootFrame();
  auto* view = frame->Tree();
  view->expandAll();
  frame->SelectItem(frame->FindItemByData(enter));
  // The first child of the current enter line is the inner message's line, added to the selection
  // as a whole row.
  const QModelIndex child = frame->Model()->index(0, 0, view->currentIndex());
  view->selectionModel()->select(child, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(frame->SelectedItems().size(), 2u);
  Commands().DeleteSelection();
  EXPECT_EQ(Dump(), "<f, after=1");  // the leave line is the enter's sibling
  // Both selected messages left the log (the child's was selected too) and
  // are still readable for whatever may show them.
  const auto& list = Window->Log().MessageList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Title(), u"LeaveMethod=f");
  // The removed enter and inner messages can still be read through the pointers the test kept.
  EXPECT_EQ(enter->Title(), u"EnterMethod=f");
  EXPECT_EQ(inner->Title(), u"inner=1");
  EXPECT_TRUE(Commands().Modified());
}

TEST_F(CommandsTest, CommentsAndSeparatorsGoRightAfterTheSelection) {
  Open();
  TZRKLogMessage* a = Data(u"a=1");
  Data(u"b=1");
  SelectMessage(a);
  ASSERT_TRUE(Commands().AddComment(QStringLiteral("look here")));
  const auto& list = Window->Log().MessageList();
  ASSERT_EQ(list.size(), 3u);
  // The comment is inserted right after a, before b, and takes a's application name.
  EXPECT_EQ(list[1]->Title(), u"Comment=look here");
  EXPECT_EQ(list[1]->AppName(), a->AppName());
  SelectMessage(a);
  ASSERT_TRUE(Commands().AddSeparator());
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2]->Title(), u"~~@~~");  // after the comments that follow a
}

TEST_F(CommandsTest, ExportWritesEveryStoredMessageAndReportsAnUnwritablePath) {
  Open();
  Data(u"a=1");
  Data(u"b;c");
  TZRKExportSettings settings;
  settings.SetFormat(efmtCSV);
  settings.SetPath((Temp.Path() / "out.csv").string());
  ASSERT_TRUE(Commands().ExportTo(settings));
  const std::string csv = ReadFile(Temp.Path() / "out.csv");
  // The CSV starts with the first message's title followed by the comma separator, and the next
  // row begins after a CRLF; the semicolon in b;c is written as it is.
  EXPECT_EQ(csv.substr(0, 4), "a=1,");
  EXPECT_NE(csv.find("\r\nb;c,"), std::string::npos);
  settings.SetPath((Temp.Path() / "missing/out.csv").string());
  // A path under a directory that does not exist makes the export fail with one reported error.
  EXPECT_FALSE(Commands().ExportTo(settings));
  EXPECT_EQ(Errors().size(), 1);
}

TEST_F(CommandsTest, DeletingAnEnterLineTakesItsSubItemsOffTheTreeButKeepsTheirMessages) {
  Open();
  TZRKLogMessage* enter = Flow(u"EnterMethod=f");
  TZRKLogMessage* inner = Data(u"inner=1");
  SelectMessage(enter);
  // Removing the enter line also takes its child off the tree, so the page is empty, yet the inner
  // message stays as the log's only message.
  Commands().DeleteSelection();
  EXPECT_EQ(Dump(), "");
  const auto& list = Window->Log().MessageList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].get(), inner);
  // Clearing the log frees what Delete kept alive; nothing is left to show.
  Window->ClearView();
  // ClearView empties the message list and also resets the modified state.
  EXPECT_TRUE(Window->Log().MessageList().empty());
  EXPECT_FALSE(Commands().Modified());
}
