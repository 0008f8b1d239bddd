// The commands of the console's main window: log files (open, save, save
// as, recent files, export), navigation (first/previous/next/last by subtype
// or text, find and find again, begin and end of a method, the method
// browser, Goto Time), bookmarks, the edits of the log (comments,
// separators, background colours, titles, deleting), the reports, and the
// views and categories commands. It fills the window's menus, toolbar and
// pop-up menus with the actions of the window's action list.
//
// Everything acts on the active page's tree. Long work (saving, exporting,
// finding in a large tree) shows a progress window with Cancel and never
// keeps the user interface from answering; saving and exporting run on a
// worker thread while the intake of new packets waits, so the stored log
// does not change under them.
//
// Questions, text prompts and file dialogs go through Prompts, which tests
// replace; the program uses the standard dialogs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "console/commands/TextFind.h"
#include "console/core/LogTreeItemRef.h"
#include "foundation/Guid.h"

class QAction;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;
class QLineEdit;
class TLogTree;
class TZRKLogMessage;
class TZRKLogTreeItem;
class TZRKMainLogConsole;
class TZRKLogView;
class TZRKLogBaseTrigger;
class TZRKMTreeItem;
class TZRKExportSettings;
struct TZRKProgressWorker;

class TZRKConsoleCommands : public QObject {
  Q_OBJECT

 public:
  enum TZRKAnswer { ansYes, ansNo, ansCancel };
  // How the commands ask the user. An empty optional is Cancel.
  struct Prompts {
    std::function<TZRKAnswer(const QString& title, const QString& text)> Question;
    std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                         const QString& value)>
        Text;
    // A file name for opening (save false) or saving; empty for Cancel.
    std::function<QString(bool save)> LogFileName;
    std::function<std::optional<TZRKSeacrhFormResult>(const TZRKSeacrhFormResult& last)> Find;
    std::function<std::optional<uint32_t>(uint32_t current)> Color;
    std::function<std::optional<TZRKExportSettings>()> Export;
    std::function<std::optional<double>(double current)> Time;
    // Edits a view as the view dialog does (set by tests; empty: the dialog).
    std::function<bool(TZRKLogView& view)> View;
  };

  explicit TZRKConsoleCommands(TZRKMainLogConsole& window);
  ~TZRKConsoleCommands() override;

  Prompts& Ask() { return FPrompts; }
  QToolBar* ToolBar() const { return FToolBar; }

  // --- Hooks the window calls ------------------------------------------------
  void FrameCreated(TLogTree* frame);
  void UpdateStates();
  // "Clear view" is about to free every stored message.
  void LogCleared();

  // --- Log files -------------------------------------------------------------
  // Whether the log has changes that no save holds: set by every message
  // taken in (live or read from a file) and every edit, cleared by a
  // successful save.
  bool Modified() const { return FModified; }
  // Opens a log file after the question about unsaved changes (Cancel, or a
  // save that is cancelled or fails, cancels the open) and after checking
  // that the file is a log file at all (otherwise the log stays as it is).
  bool OpenFile(const QString& name);
  bool OpenWithDialog();
  bool Save();
  bool SaveAs();
  // Writes the whole stored log to name (temporary file, then rename);
  // false when cancelled or failed (the error was reported).
  bool SaveTo(const QString& name);
  // Exports every stored message; false when cancelled or failed.
  bool ExportTo(const TZRKExportSettings& settings);
  void Export();

  // --- Navigation --------------------------------------------------------------
  enum TZRKStep { stFirst, stPrevious, stNext, stLast };
  void Navigate(TZRKStep step);
  // The navigator target: SubtypeNone for every message, SubtypeTextNavigation
  // for the text of the navigation box, or a subtype.
  void SelectSubTypeEntry(const ostro::Guid& subtype, const QString& caption, const QIcon& icon);
  void SelectTextNavigation();
  const ostro::Guid& NavigatorTarget() const;
  QLineEdit* NavigationBox() const { return FNavigationText; }
  // Finds with options in the active tree and selects the first match;
  // false when nothing matches or the search was cancelled.
  bool Find(const TZRKSeacrhFormResult& options);
  void FindWithDialog();
  // F3 / Shift+F3: the last find again, forward or backward, starting after
  // (before) the selected item.
  bool FindAgain(bool backward);
  void GotoBeginOfMethod();
  void GotoEndOfMethod();
  // Selects the first message of the active tree sent at or after dayCount;
  // false when there is none.
  bool GotoTime(double dayCount);
  void ShowMethodBrowser();

  // --- Bookmarks ---------------------------------------------------------------
  void ToggleBookmark(int n);
  void GotoBookmark(int n);
  void ClearBookmarks();

  // --- Edits -----------------------------------------------------------------------
  // Adds a comment (text as typed) after the active tree's selected message.
  bool AddComment(const QString& text);
  bool AddSeparator();
  void SetBackgroundColor(uint32_t color);
  bool EditTitle(const QString& title);
  // Deletes the selected messages of the active tree from every tree and
  // from the stored log; they stay alive until the log is cleared.
  void DeleteSelection();

  // --- Reports ------------------------------------------------------------------------
  void ShowDurationReport();
  void ShowWatchGraph();

  // --- Views --------------------------------------------------------------------------
  void CloseOtherViews();
  void CloseAllViews();
  // A view named "New View" in the selected category (or the selected view's,
  // or the root category), through the view dialog; it is shown as a page on
  // OK and taken out of the views tree again otherwise.
  void NewView();
  // A copy of the active page's view, in the same category, as for NewView.
  void CloneView();
  void EditView();
  void AddCategory(const QString& caption);
  void RenameCategory(const QString& caption);
  // Closes every view below the selected category, then removes it with its
  // subtree; rules of that category fall back to the root category.
  void RemoveCategory();

  // --- Auto view ------------------------------------------------------------------------
  // Runs a built-in rule over the stored log: every data and flow message, in
  // order, asks the rule for a view; each new view is added under the rule's
  // category and shown as a page, and gets that message and every later one
  // it accepts. Keys the rule already knows make no view, so running it
  // again adds nothing. Returns the number of views made. A run that takes
  // longer than the progress delay shows its progress with Cancel; a
  // cancelled run closes the views it made, leaving the window as it was.
  int ApplyTriggerToLog(TZRKLogBaseTrigger& rule);
  // How long a run over the log goes before it shows its progress.
  void SetProgressDelay(int milliseconds) { FProgressDelayMs = milliseconds; }
  // The built-in rule of a kind ("Application name", "ProcessId", ...).
  TZRKLogBaseTrigger* BuiltInRule(std::u16string_view kind) const;
  QMenu* AutoViewMenu() const { return FAutoViewMenu; }

 private:
  void FillAutoViewMenu(QMenu* menu);
  void CreateActions();
  void BuildMenus();
  void BuildToolBar();
  void FillBackgroundColors(QMenu* menu);
  void FillNavigator(QMenu* menu);
  void FillBookmarkMenus();
  void ConnectFrame(TLogTree* frame);
  TLogTree* Frame() const;
  void Guard(const std::function<void()>& body);
  void SetModified() { FModified = true; }
  // Runs work on a worker thread while a progress window with Cancel shows
  // (after a moment); the intake waits meanwhile. Rethrows the work's error.
  bool RunWithProgress(const QString& title, const std::function<void(TZRKProgressWorker&)>& work);
  // Walks the active tree from start (included) forward or backward, testing
  // each line with test, with progress and Cancel in a large tree.
  TZRKLogTreeItem* Walk(TZRKLogTreeItem* start, bool backward,
                        const std::function<bool(const TZRKLogMessage&)>& test,
                        const QString& what);
  void Select(TLogTree* frame, TZRKLogTreeItem* item, bool toTop);
  void RefreshEverywhere(const TZRKLogMessage* message);
  TZRKMTreeItem* SelectedViewsItem() const;
  TZRKMTreeItem* SelectedCategoryItem() const;
  bool RunViewDialog(TZRKLogView& view);
  void AddViewAndShow(std::unique_ptr<TZRKLogView> view, TZRKMTreeItem* category);

  TZRKMainLogConsole& FWindow;
  Prompts FPrompts;
  bool FModified = false;
  std::optional<TZRKSeacrhFormResult> FLastFind;
  ostro::Guid FNavigator{};
  // Messages taken out of the stored log by Delete; freed with the log.
  std::vector<std::unique_ptr<TZRKLogMessage>> FDeleted;
  QToolBar* FToolBar = nullptr;
  QToolButton* FNavigatorButton = nullptr;
  QLineEdit* FNavigationText = nullptr;
  QAction* FNavigationTextAction = nullptr;
  QMenu* FNavigatorMenu = nullptr;
  QMenu* FColorMenu = nullptr;
  int FProgressDelayMs = 200;
  QMenu* FAutoViewMenu = nullptr;
  QMenu* FToggleBookmarkMenu = nullptr;
  QMenu* FGotoBookmarkMenu = nullptr;
};
