// The console's main window: a dock site holding the Views, Processes,
// Watches, Selected wathes, Local watches, Message details, Viewer and
// counters panels around the central "Log" panel, whose page control shows
// one log tree per open view. The window owns the collector (every stored
// message), the options, the auto-view rules and the method entries; the
// views tree owns the views; a log tree frame belongs to its dock panel.
//
// Messages reach the window through the collector's events (live packets
// driven by TZRKCollectorPump, or a log file being read) and are dispatched
// to the panels and to every frame whose view accepts them. Handlers never
// let an exception out: failures go to the error reporter, and what the
// dispatch did before the failing step stays done.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/core/CounterList.h"
#include "console/core/LogTreeItemRef.h"
#include "console/core/MethodEntries.h"
#include "console/core/WatchList.h"
#include "foundation/Guid.h"
#include "reception/LogCollector.h"

namespace ostro::platform {
class SingleInstance;
}
class TZRKChainVerdicts;
class TZRKVerdictWorker;
class QAbstractItemModel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressDialog;
class QPushButton;
class QStackedWidget;
class TKwTrayIcon;
class TKwRecentFiles;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TKwPropertyInspector;
class TKwTreeView;
class TZRKConsolePluginManager;
class TZRKViewerPanel;
struct TZRKAboutModule;
struct TZRKSkippedModule;
class TLogTree;
class TMiscDataModule;
class TZRKCollectorPump;
class TZRKConsoleActions;
class TZRKConsoleCommands;
class TZRKConsoleGlobalOptions;
class TZRKCountersGraph;
class TZRKDockManager;
class TZRKDockPanel;
class TZRKDockSite;
class TZRKErrorReporter;
class TZRKLogCollector;
class TZRKLogMessage;
class TZRKLogTreeItem;
class TZRKLogView;
class TZRKMTree;
class TZRKMTreeItem;
class TZRKTriggerList;
class TZRKWMCopyDataCollector;
class TZRKRowsModel;

// The log tree frames, one per open view. Not owning: a frame belongs to its
// dock panel. The root view's frame is first.
class TZRKLogTreeList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TLogTree* Get(int index) const { return FItems.at(index); }
  void Put(int index, TLogTree* frame) { FItems.at(index) = frame; }
  int Add(TLogTree* frame);
  void Insert(int index, TLogTree* frame);
  void Remove(TLogTree* frame);
  int IndexOf(const TLogTree* frame) const;
  // The first frame showing view, or null.
  TLogTree* FindByView(const TZRKLogView* view) const;
  const std::vector<TLogTree*>& Items() const { return FItems; }

 private:
  std::vector<TLogTree*> FItems;
};

class TZRKMainLogConsole : public QMainWindow {
  Q_OBJECT

 public:
  // What a test or a benchmark changes about the window; the program uses
  // the defaults.
  struct Settings {
    // Where settings.ini, layout.xml and zrkviews.xml live (empty: the
    // per-user folder, ~/.config/Ostrolog).
    std::string DataFolder;
    // Open the receiving window (false: messages are offered by hand).
    bool Receive = true;
    // Show errors in message boxes (false: they are only recorded).
    bool ErrorBoxes = true;
    // Answers whether to keep the messages read before the damage of a log
    // file (unset: the window asks the user).
    std::function<bool(const QString& question)> KeepRecovered;
    // The folders viewer modules are loaded from at first show (unset: the
    // console's own; empty: none).
    std::optional<std::vector<std::string>> ViewerModuleFolders;
  };

  TZRKMainLogConsole(TMiscDataModule& dataModule, Settings settings, QWidget* parent = nullptr);
  TZRKMainLogConsole(TMiscDataModule& dataModule, QWidget* parent = nullptr);
  ~TZRKMainLogConsole() override;

  // --- Operations other parts call ------------------------------------------
  void AppRestore();
  void AppMinimize();
  void UpdateViewer(TZRKLogMessage* message);
  void UpdateMessageDetails(const TZRKLogMessage* message);
  int GetIconForSubType(const ostro::Guid& subtype) const;
  TZRKLogTreeItem* AddFlowMessage(TZRKLogMessage* message, TLogTree* frame);

  // --- Views and pages --------------------------------------------------------
  int CreateLogTreePage(TZRKLogView* view);
  void RebuildViewsList();
  void CloseView(TZRKLogView* view);
  void CloseTemporaryViews();
  // "Clear view": an empty log, the user's persistent views kept.
  void ClearView();
  // Reads a log file into the console (progress with Cancel; what was read
  // stays). False when the file could not be read; the error was reported.
  bool OpenLogFile(const QString& fileName);
  // Ends the program with the normal closing steps, whatever the tray
  // options say (SIGTERM, SIGINT, the tray menu's "E&xit").
  void CloseForGood();
  // Answers the requests later starts pass through the single-instance
  // channel (--restore, --toggle-ignore).
  void ServeInstance(ostro::platform::SingleInstance& instance);

  // --- Message handlers (the collector's events) -----------------------------
  void NewMessageNotified(TZRKLogMessage& message);
  void ControlMessageReceived(TZRKLogMessage& message);
  void DataMessageReceived(TZRKLogMessage& message);
  void FlowMessageReceived(TZRKLogMessage& message);
  void WatchMessageReceived(TZRKLogMessage& message);
  void LoadingProgress(int count, int index);
  void ScrollTreesAfterLoad();
  bool UpdateProcesses(const TZRKLogMessage& message);
  void InsertSeparator(TZRKLogMessage& message);
  void ClearLogTrees();
  void ClearWatches();
  void ClearCallStack() {}
  void ResetMethodEntries();
  void FillCallStack();
  // While a file loads, the watches and the call stack's drop-down take what
  // the messages did in one go at the end instead of one change per message.
  void HoldPanels(bool held);

  // --- State, for the panels, the commands and the tests -----------------------
  TZRKWMCopyDataCollector* Collector() const { return FLogCollector.get(); }
  TZRKLogCollector& Log() const;
  TZRKMTree& ViewsTree() const { return *FViewsTree; }
  const TZRKLogTreeList& LogTrees() const { return FLogTreeList; }
  TLogTree* CurrentFrame() const;
  TZRKLogView* CurrentView() const { return FCurrentView; }
  TZRKConsoleGlobalOptions& Options() const { return *FGlobalOptions; }
  TZRKConsoleActions& Actions() const { return *FActions; }
  // The commands of the menus, toolbar and pop-up menus (files, navigation,
  // edits, reports, views).
  TZRKConsoleCommands& Commands() const { return *FCommands; }
  // The file the log was last opened from or saved to (empty: none).
  const std::u16string& FileName() const { return FFileName; }
  TZRKErrorReporter& Errors() const { return *FErrors; }
  TKwRecentFiles& RecentFiles() const { return *FRecentFiles; }
  TZRKDockSite* DockSite() const { return FSite; }
  TZRKDockManager* DockManager() const { return FDockManager; }
  TZRKDockPanel* Panel(const QString& name) const;
  QTabWidget* Pages() const { return pgViews; }
  QTreeWidget* ViewsPanelTree() const { return eltViews; }
  QTreeWidget* ProcessesTree() const { return eltProcesses; }
  QComboBox* CallStackBox() const { return cbelCallStack; }
  QComboBox* CountersBox() const { return elcbCounters; }
  QCheckBox* AnimateBox() const { return FAnimate; }
  TZRKCountersGraph* CountersGraph() const { return elCountersGraph; }
  TKwPropertyInspector* Details() const { return inspDetails; }
  // The subtype registry and the viewer forms; null until the first show.
  TZRKConsolePluginManager* PluginManager() const { return FPluginManager.get(); }
  TZRKViewerPanel* Viewers() const { return contViewers; }
  // The viewer form the Viewer panel shows, or null.
  QWidget* ShownViewer() const;
  // What the about box lists: every plug-in in the manager's order, and every
  // module file that was skipped with its reason.
  void AboutModules(std::vector<TZRKAboutModule>& modules,
                    std::vector<TZRKSkippedModule>& skipped) const;
  const TZRKWatchList& Watches() const { return FWatches; }
  const TZRKCounterList& Counters() const { return FCounters; }
  const TZRKMethodEntryList& MethodEntries() const { return FMethodEntries; }
  TZRKTriggerList& AutoViews() const { return *FAutoViews; }
  TZRKTriggerList& BuiltInRules() const { return *FBuiltInRules; }
  QAbstractItemModel* WatchesModel() const;
  QAbstractItemModel* LocalWatchesModel() const;
  const std::string& AppDataPath() const { return FAppDataPath; }
  bool IsLoading() const;
  // Where a tree's line is remembered for the commands of later issues.
  TZRKLogTreeItemRef& Bookmark(int index) { return FBookmarks.at(index); }
  TZRKLogTreeItemRef& CurrentNode() { return FCurrentNode; }
  // The message shown in Message details, or null.
  const TZRKLogMessage* DetailsMessage() const { return FDetailsMessage; }
  // Whether the window is hidden in the tray.
  bool InTray() const { return FInTray; }
  // Whether the tray can be used here (tests pretend it can).
  static void SetTrayAvailableForTests(int available);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class TZRKConsoleCommands;

  void FormCreate();
  void FormShow();
  void FormClose();
  void FormDestroy();
  void CreatePanels();
  void CreateMenus();
  void ApplyDefaultLayout();
  void InsertPage(TZRKDockPanel* panel);
  void LoadLayout();
  void SyncPanelToggles();
  bool LoadViews();
  void CreateDefaultViews();
  void SaveViews();
  void ViewLoaded(TZRKLogView* view);
  void ApplyHotKeys();
  void PageChanged();
  void SyncViewSwitches();
  void UpdateCallStack(TZRKLogTreeItem* item);
  void CounterChosen();
  void CallStackChosen();
  void ViewsItemChosen(QTreeWidgetItem* item);
  void UpdateStatus();
  void HideToTray();
  void ShowTrayIcon(bool show);
  void ApplySystemHotKeys();
  void ConnectHotKeys();
  void SaveWindowState();
  void RestoreWindowState();
  bool TrayAvailable() const;
  void UpdateCommandStates();
  void CopySelection();
  TLogTree* FrameOfPage(int page) const;
  int PageOfFrame(const TLogTree* frame) const;
  TZRKMTreeItem* ViewsItemOf(const void* data) const;
  template <class Body>
  void Guard(Body&& body) {
    try {
      body();
    } catch (...) {
      ReportCurrentError();
    }
  }
  void ReportCurrentError();
  // A file that could not be read is moved aside and its error shown once.
  bool AskKeepRecovered(const QString& text);
  // Reads a log file on a worker thread and accepts its messages as they
  // are read, while the event loop turns; throws what the reading threw.
  // False when the file is not the whole log now (cancelled, damaged,
  // the window closing); the user has been told what went wrong, except for
  // a damaged file: `damage` then says what is wrong and `damagedKept` how
  // many messages before the damage the log holds.
  bool StreamLogFile(const QString& fileName, QString& damage, int64_t& damagedKept);
  // The views of the log trees (the frames'), in order.
  std::vector<TZRKLogView*> FrameViews() const;
  // Stops a file being read or accepted (Cancel, closing the window).
  void CancelOpening();
  void SetAside(const std::string& path, const QString& what, const QString& error);

  TMiscDataModule& FDataModule;
  Settings FSettings;
  int FPanelIndex = 0;
  bool FPluginLoaded = false;
  bool FShownOnce = false;
  bool FClosing = false;
  bool FForceClose = false;
  bool FInTray = false;
  bool FClearViewEnabled = false;
  std::unique_ptr<TZRKErrorReporter> FErrorsOwner;
  TZRKErrorReporter* FErrors = nullptr;
  std::unique_ptr<TZRKWMCopyDataCollector> FLogCollector;
  std::unique_ptr<TZRKLogCollector> FLocalCollector;  // when not receiving
  TZRKCollectorPump* FPump = nullptr;
  TZRKWatchList FWatches;
  std::u16string FFileName;
  std::unique_ptr<TZRKMTree> FViewsTree;
  std::unique_ptr<TZRKTriggerList> FBuiltInRules;
  std::unique_ptr<TZRKTriggerList> FAutoViews;
  TZRKLogTreeList FLogTreeList;
  TZRKLogView* FCurrentView = nullptr;
  std::string FAppDataPath;
  TZRKLogTreeItemRef FCurrentNode;
  QPointer<TLogTree> FCurrentTree;
  std::array<TZRKLogTreeItemRef, 10> FBookmarks;
  TZRKMethodEntryList FMethodEntries;
  TZRKCounterList FCounters;
  std::u16string FCurrentCounter;
  ostro::Guid FCurrentMessageSubTypeNavigator{};
  std::unique_ptr<TZRKConsoleGlobalOptions> FGlobalOptions;
  const TZRKLogMessage* FDetailsMessage = nullptr;
  // Processes panel: process id -> item, and (process id, thread id) -> item.
  std::unordered_map<uint32_t, QTreeWidgetItem*> FProcessItems;
  std::unordered_map<uint64_t, QTreeWidgetItem*> FThreadItems;
  // The (process, thread) keys of the last few threads heard from, which
  // have their rows: a producer's threads take turns.
  std::array<uint64_t, 4> FRecentThreads{};
  size_t FRecentThreadCount = 0;
  size_t FRecentThreadNext = 0;
  QPointer<QProgressDialog> FProgress;
  // While a file is read on the worker thread (before its messages are
  // accepted): its cancel switch, and whether the window closes meanwhile.
  bool FReading = false;
  bool FCloseAfterRead = false;
  TZRKLogCollector::TZRKReadControl* FReadControl = nullptr;
  TZRKVerdictWorker* FVerdictWorker = nullptr;
  // While a file's messages are accepted: the answers of the views' chains
  // worked out while it was read, and the log's size at the last look.
  std::shared_ptr<TZRKChainVerdicts> FLoadVerdicts;
  size_t FLoadVerdictsLogSize = 0;
  qint64 FLastProgressPaint = 0;
  QElapsedTimer FProgressClock;

  std::unique_ptr<TZRKConsoleActions> FActions;
  TZRKConsoleCommands* FCommands = nullptr;
  TZRKDockManager* FDockManager = nullptr;
  TZRKDockSite* FSite = nullptr;
  std::vector<TZRKDockPanel*> FSidePanels;
  std::vector<std::pair<QAction*, TZRKDockPanel*>> FPanelToggles;
  QTreeWidget* eltViews = nullptr;
  QTreeWidget* eltProcesses = nullptr;
  TKwTreeView* eltWatch = nullptr;
  TKwTreeView* eltSelectedWatches = nullptr;
  QComboBox* cbelCallStack = nullptr;
  TKwTreeView* elxtCallStack = nullptr;
  TKwPropertyInspector* inspDetails = nullptr;
  QTabWidget* pgViews = nullptr;
  std::unique_ptr<TZRKConsolePluginManager> FPluginManager;
  QStackedWidget* FViewerStack = nullptr;
  TZRKViewerPanel* contViewers = nullptr;
  QLabel* FNoViewer = nullptr;
  QComboBox* elcbCounters = nullptr;
  QPushButton* FRefresh = nullptr;
  QCheckBox* FAnimate = nullptr;
  TZRKCountersGraph* elCountersGraph = nullptr;
  TZRKRowsModel* FWatchesModel = nullptr;
  TZRKRowsModel* FSelectedWatchesModel = nullptr;
  TZRKRowsModel* FLocalWatchesModel = nullptr;
  std::vector<TZRKLogMessage*> FLocalRows;
  // The rows of cbelCallStack: one per method entry, its caption made when it
  // is shown (a long session has tens of thousands of entries).
  TZRKRowsModel* FCallStackModel = nullptr;
  // Method entries cbelCallStack has not been told of while the panels are
  // held.
  int FPendingCallStack = 0;
  bool FPanelsHeld = false;
  QMenu* FLogPopup = nullptr;
  QMenu* FReopenMenu = nullptr;
  QLabel* FStatus[3] = {nullptr, nullptr, nullptr};
  TKwTrayIcon* FTrayIcon = nullptr;
  TKwRecentFiles* FRecentFiles = nullptr;
};
