// The main window's life: creation, first show, closing, destruction, the
// tray and the hotkeys. Panels are made in MainLogConsolePanels.cpp, pages
// and views in MainLogConsoleViews.cpp, message intake in
// MainLogConsoleIntake.cpp.
#include "console/MainLogConsole.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "console/CollectorPump.h"
#include "console/ConsoleActions.h"
#include "console/ConsoleCommands.h"
#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MiscDataModule.h"
#include "console/QtText.h"
#include "console/RowsModel.h"
#include "console/dialogs/AboutBox.h"
#include "console/options/ConsoleGlobalOptions.h"
#include "controls/FormPersistence.h"
#include "controls/RecentFiles.h"
#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "dockstyles/DockStyleChoice.h"
#include "foundation/IniFile.h"
#include "foundation/Utf.h"
#include "plugins/console/ConsolePluginManager.h"
#include "plugins/console/ViewerPanel.h"
#include "reception/WMCopyDataCollector.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/TriggerList.h"

namespace fs = std::filesystem;

namespace {
int gTrayForTests = -1;  // -1: ask Qt
}

// --- TZRKLogTreeList ---------------------------------------------------------

int TZRKLogTreeList::Add(TLogTree* frame) {
  FItems.push_back(frame);
  return Count() - 1;
}

void TZRKLogTreeList::Insert(int index, TLogTree* frame) {
  FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), frame);
}

void TZRKLogTreeList::Remove(TLogTree* frame) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), frame), FItems.end());
}

int TZRKLogTreeList::IndexOf(const TLogTree* frame) const {
  auto it = std::find(FItems.begin(), FItems.end(), frame);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TLogTree* TZRKLogTreeList::FindByView(const TZRKLogView* view) const {
  for (TLogTree* frame : FItems)
    if (frame->View() == view) return frame;
  return nullptr;
}

// --- Creation ------------------------------------------------------------------

TZRKMainLogConsole::TZRKMainLogConsole(TMiscDataModule& dataModule, QWidget* parent)
    : TZRKMainLogConsole(dataModule, Settings{}, parent) {}

TZRKMainLogConsole::TZRKMainLogConsole(TMiscDataModule& dataModule, Settings settings,
                                       QWidget* parent)
    : QMainWindow(parent), FDataModule(dataModule), FSettings(std::move(settings)) {
  setObjectName(QStringLiteral("ZRKMainLogConsole"));
  setWindowTitle(QStringLiteral("Ostrolog Console"));
  setWindowIcon(TMiscDataModule::AppIcon());
  FErrors = new TZRKErrorReporter(this);
  FErrors->SetShowBoxes(FSettings.ErrorBoxes);
  FActions = std::make_unique<TZRKConsoleActions>(this);
  CreatePanels();
  CreateMenus();
  FormCreate();
  FCommands = new TZRKConsoleCommands(*this);
  setAcceptDrops(true);
}

void TZRKMainLogConsole::FormCreate() {
  // The views tree tells the window about every view it reads; the rules
  // read and write their elements inside the categories they belong to.
  FViewsTree = std::make_unique<TZRKMTree>();
  FViewsTree->OnViewLoaded = [this](TZRKMTree&, TZRKLogView* view) { ViewLoaded(view); };

  ConnectHotKeys();
  FGlobalOptions = std::make_unique<TZRKConsoleGlobalOptions>();
  FGlobalOptions->OnChange = [this](TZRKConsoleGlobalOptions&) { ApplyHotKeys(); };
  FGlobalOptions->SetStorage(&FDataModule.IniStorage());
  FGlobalOptions->Load();

  FAppDataPath = FSettings.DataFolder.empty() ? FDataModule.Folder() : FSettings.DataFolder;
  if (FAppDataPath.back() != '/') FAppDataPath += '/';
  fs::create_directories(FAppDataPath);

  FAutoViews = std::make_unique<TZRKTriggerList>(*FViewsTree);
  FAutoViews->BindElementEvents();

  FRecentFiles = new TKwRecentFiles(this);
  FRecentFiles->Load(FDataModule.IniStorage());
  FRecentFiles->AttachMenu(FReopenMenu);
  connect(FRecentFiles, &TKwRecentFiles::FileChosen, this,
          [this](const QString& file) { Guard([&] { OpenLogFile(file); }); });

  FCurrentMessageSubTypeNavigator = SubtypeNone;

  if (FSettings.Receive) {
    FLogCollector = std::make_unique<TZRKWMCopyDataCollector>();
    FPump = new TZRKCollectorPump(*FLogCollector, this);
  } else {
    FLocalCollector = std::make_unique<TZRKLogCollector>();
  }
  TZRKLogCollector& log = Log();
  // Each handler keeps its failures to itself: the collector goes on with the
  // next message, the error is shown once the burst is through.
  log.OnDataMessageReceive = [this](TZRKLogCollector&, TZRKLogMessage& m) {
    Guard([&] { DataMessageReceived(m); });
  };
  log.OnWatchMessageReceive = [this](TZRKLogCollector&, TZRKLogMessage& m) {
    Guard([&] { WatchMessageReceived(m); });
  };
  log.OnControlMessageReceive = [this](TZRKLogCollector&, TZRKLogMessage& m) {
    Guard([&] { ControlMessageReceived(m); });
  };
  log.OnFlowMessageReceive = [this](TZRKLogCollector&, TZRKLogMessage& m) {
    Guard([&] { FlowMessageReceived(m); });
  };
  log.OnLoadingProgress = [this](TZRKLogCollector&, int32_t count, int32_t index) {
    Guard([&] { LoadingProgress(count, index); });
  };
  log.OnNewMessage = [this](TZRKLogCollector&, TZRKLogMessage& m) {
    Guard([&] { NewMessageNotified(m); });
  };
  log.OnLoaded = [this](TZRKLogCollector&) { Guard([&] { ScrollTreesAfterLoad(); }); };
  log.SetLogged(true);

  ResetMethodEntries();
  FillCallStack();

  FPanelIndex = 0;
  if (!LoadViews()) CreateDefaultViews();
  RebuildViewsList();
  LoadLayout();

  FBuiltInRules = TZRKTriggerList::CreateBuiltIn(*FViewsTree);

  if (pgViews->count() > 0) pgViews->setCurrentIndex(0);
  PageChanged();
  RestoreWindowState();
  UpdateCommandStates();
}

// The window's state, position and size, then the check mark of "Toggle Auto
// Views" and the enabled state of "Ignore messages"; its check mark is not
// kept: every start receives messages.
void TZRKMainLogConsole::RestoreWindowState() {
  TKwFormPersistence persistence(FDataModule.IniStorage(), u"\\MainLogConsole");
  persistence.RestoreWindow(*this);
  FActions->Get("actToggleAutoViews")->setChecked(persistence.ReadBool(u"AutoViews", false));
  FActions->Get("actIgnoreMessages")
      ->setEnabled(persistence.ReadBool(u"IgnoreMessagesEnabled", true));
  // The docking style is written only when it is not the default one.
  ostro::dockstyles::ApplyDockStyle(persistence.ReadString(u"DockStyle"));
}

void TZRKMainLogConsole::SaveWindowState() {
  TKwFormPersistence persistence(FDataModule.IniStorage(), u"\\MainLogConsole");
  persistence.SaveWindow(*this);
  persistence.WriteBool(u"AutoViews", FActions->Get("actToggleAutoViews")->isChecked());
  persistence.WriteBool(u"IgnoreMessagesEnabled", FActions->Get("actIgnoreMessages")->isEnabled());
  const QString style = ostro::dockstyles::CurrentDockStyleName();
  if (style != ostro::dockstyles::DefaultDockStyleName()) {
    persistence.WriteString(u"DockStyle", style);
  } else {
    TKwIniFile& ini = FDataModule.IniStorage();
    const std::u16string kept = ini.CurrentPath();
    if (ini.OpenKey(u"\\MainLogConsole", false)) ini.DeleteValue(u"DockStyle");
    ini.OpenKey(kept, false);
  }
}

// --- Destruction -----------------------------------------------------------------

TZRKMainLogConsole::~TZRKMainLogConsole() {
  try {
    FormDestroy();
  } catch (...) {
    // Nothing may escape a destructor; what could not be saved stays as it was.
  }
}

void TZRKMainLogConsole::FormDestroy() {
  if (FClosing == false) FormClose();
  try {
    SaveViews();
  } catch (...) {
    FErrors->Report(QStringLiteral("Cannot save the views: ") +
                    TZRKErrorReporter::TextOf(std::current_exception()));
  }
  FGlobalOptions->Save();
  SaveWindowState();
  // The frames go with their panels before the views and the messages they
  // show; nothing refers to a freed view or message afterwards.
  for (TLogTree* frame : FLogTreeList.Items()) frame->SetView(nullptr);
  std::vector<QWidget*> panels;
  for (TLogTree* frame : FLogTreeList.Items()) panels.push_back(frame->parentWidget());
  FLogTreeList = {};
  for (QWidget* panel : panels) delete panel;
  FBuiltInRules.reset();
  FAutoViews.reset();
  // The side lists still exist (they go with the window after this) and may
  // lay out their rows while hidden: they are told their rows are gone
  // before what those rows show is freed.
  FWatches.ClearAll();
  FWatchesModel->Reset();
  FLocalRows.clear();
  FLocalWatchesModel->Reset();
  FDetailsMessage = nullptr;
  FCounters.Clear();
  FMethodEntries.Reset();
  if (FPump) {
    delete FPump;
    FPump = nullptr;
  }
  FLogCollector.reset();
  FLocalCollector.reset();
}

void TZRKMainLogConsole::FormClose() {
  FClosing = true;
  FRecentFiles->Save(FDataModule.IniStorage());
  try {
    FDockManager->SaveToFile(FAppDataPath + "layout.xml");
  } catch (...) {
    FErrors->Report(QStringLiteral("Cannot save the layout: ") +
                    TZRKErrorReporter::TextOf(std::current_exception()));
  }
  // The manager takes its forms back from the container before it goes.
  UpdateViewer(nullptr);
  FPluginManager.reset();
}

// --- Show, close, tray -------------------------------------------------------------

void TZRKMainLogConsole::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FShownOnce) {
    FShownOnce = true;
    FormShow();
  }
}

void TZRKMainLogConsole::FormShow() {
  // The first time only: the viewer modules and the built-in viewers, the
  // subtype registry, and every plug-in's "Viewer" form in the container.
  if (!FPluginLoaded) {
    TZRKConsolePluginManager::Options options;
    options.ModuleFolders = FSettings.ViewerModuleFolders;
    FPluginManager = std::make_unique<TZRKConsolePluginManager>(this, std::move(options));
    contViewers->AttachForms(FPluginManager.get());
    FPluginLoaded = true;
    // The focused line of the page shown gets its viewer now.
    if (TLogTree* frame = CurrentFrame())
      if (TZRKLogTreeItem* focused = frame->FocusedItem()) UpdateViewer(focused->MessagePtr());
  }
}

void TZRKMainLogConsole::AboutModules(std::vector<TZRKAboutModule>& modules,
                                      std::vector<TZRKSkippedModule>& skipped) const {
  modules.clear();
  skipped.clear();
  if (!FPluginManager) return;
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  for (int i = 0; i < FPluginManager->GetPluginsCount(); ++i) {
    const TZRKPluginInfo info = FPluginManager->PluginInfo(i);
    TZRKAboutModule module;
    // A plug-in has no name of its own: its description names it.
    module.Name = ostro::console::Q(info.Description);
    module.FileName =
        info.BuiltIn || info.FileName.empty() ? program : ostro::console::Q(info.FileName);
    module.MajorVersion = info.MajorVersion;
    module.MinorVersion = info.MinorVersion;
    module.Author = ostro::console::Q(info.Author);
    module.Description = ostro::console::Q(info.Description);
    modules.push_back(std::move(module));
  }
  for (const TZRKModuleReport& report : FPluginManager->ModuleReports())
    if (!report.Loaded)
      skipped.push_back(
          {QString::fromStdString(report.FileName), QString::fromStdString(report.Reason)});
}

void TZRKMainLogConsole::closeEvent(QCloseEvent* event) {
  if (IsLoading()) {
    // The load stops after the message being read (the reader thread is
    // joined); the window closes then, without showing what was read.
    if (FReading) FCloseAfterRead = true;
    CancelOpening();
    FForceClose = FForceClose || !isVisible();
    QTimer::singleShot(0, this, [this, force = FForceClose] {
      if (force)
        CloseForGood();
      else
        close();
    });
    event->ignore();
    return;
  }
  const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
  if (!FForceClose && normal && FGlobalOptions->CloseToTray() && TrayAvailable()) {
    HideToTray();
    event->ignore();
    return;
  }
  if (!FClosing) FormClose();
  event->accept();
}

void TZRKMainLogConsole::CloseForGood() {
  FForceClose = true;
  if (FInTray) AppRestore();
  close();
}

void TZRKMainLogConsole::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
      !FInTray)
    QTimer::singleShot(0, this, [this] {
      if (windowState() & Qt::WindowMinimized) AppMinimize();
    });
}

bool TZRKMainLogConsole::TrayAvailable() const {
  if (gTrayForTests >= 0) return gTrayForTests != 0;
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void TZRKMainLogConsole::SetTrayAvailableForTests(int available) {
  gTrayForTests = available;
}

void TZRKMainLogConsole::AppMinimize() {
  if (FGlobalOptions->MinimizeToTray() && TrayAvailable()) HideToTray();
}

void TZRKMainLogConsole::HideToTray() {
  FInTray = true;
  setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
  hide();
  ShowTrayIcon(true);
}

void TZRKMainLogConsole::AppRestore() {
  ShowTrayIcon(false);
  FInTray = false;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TZRKMainLogConsole::ApplyHotKeys() {
  ApplySystemHotKeys();
}

TZRKLogCollector& TZRKMainLogConsole::Log() const {
  if (FLogCollector) return *FLogCollector;
  return *FLocalCollector;
}

bool TZRKMainLogConsole::IsLoading() const {
  return FReading || ((FLogCollector || FLocalCollector) && Log().IsLoading());
}

void TZRKMainLogConsole::ReportCurrentError() {
  FErrors->ReportCurrent();
}

TZRKDockPanel* TZRKMainLogConsole::Panel(const QString& name) const {
  for (TZRKDockPanel* panel : FSidePanels)
    if (panel->objectName() == name) return panel;
  return nullptr;
}
