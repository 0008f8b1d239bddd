// The main window's panels, menus, status bar and dock layout.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>

#include "console/ConsoleActions.h"
#include "console/CountersGraph.h"
#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/QtText.h"
#include "console/RowsModel.h"
#include "console/dialogs/AboutBox.h"
#include "console/dialogs/OptionsDialog.h"
#include "controls/KwTreeView.h"
#include "controls/PropertyInspector.h"
#include "docksite/DockManager.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "dockstyles/DockStyleChoice.h"
#include "logmsg/LogMessage.h"
#include "plugins/console/ViewerPanel.h"
#include "reception/LogCollector.h"
#include "views/LogView.h"

namespace fs = std::filesystem;

namespace {

// The arrangement of a first start: the left column with the views and
// processes, the watches and the message details; the right column with the
// pages of the views over the viewer (the counters page hidden).
const char* kDefaultLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<sitelist>
  <site id="SELF_SITE">
    <zone kind="HORZ">
      <zone kind="VERT" size="210">
        <zone kind="TABS" activetab="0" size="204">
          <zone kind="PANEL" id="pnlViews" visible="1"/>
          <zone kind="PANEL" id="pnlProcesses" visible="1"/>
        </zone>
        <zone kind="TABS" activetab="0" size="174">
          <zone kind="PANEL" id="pnlWatch" visible="1"/>
          <zone kind="PANEL" id="pnlSelectedWathes" visible="1"/>
          <zone kind="PANEL" id="pnlLocalWatches" visible="1"/>
        </zone>
        <zone kind="PANEL" id="pnlMessageDetails" visible="1" size="145"/>
      </zone>
      <zone kind="VERT" size="590">
        <zone kind="PANEL" id="pnlCentral" visible="1" size="307" isspace="1"/>
        <zone kind="TABS" activetab="0" size="222">
          <zone kind="PANEL" id="pnlViewer" visible="1"/>
          <zone kind="PANEL" id="pnlCounter" visible="0"/>
        </zone>
      </zone>
    </zone>
  </site>
</sitelist>)";

// Builds the flat two-column list used by the watch panels: no expand decoration, one row
// selectable at a time, the first column 100 pixels wide and the last stretching to the panel's
// edge.
TKwTreeView* NameValueList(QAbstractItemModel* model) {
  auto* list = new TKwTreeView;
  list->setModel(model);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->header()->setStretchLastSection(true);
  list->header()->resizeSection(0, 100);
  return list;
}

}  // namespace

// Creates the dock manager and site, makes the site the window's central widget, then builds each
// panel's content and wraps it in a dock panel. The panel names given here must equal the ids in
// kDefaultLayout, character for character, or the layout cannot place them.
void TZRKMainLogConsole::CreatePanels() {
  FDockManager = new TZRKDockManager(this);
  ostro::dockstyles::UseDockStyles(FDockManager);
  FSite = new TZRKDockSite(this, FDockManager);
  FSite->setObjectName(QStringLiteral("DockSite"));
  setCentralWidget(FSite);
  FSite->SetLoadDesignLayout(false);

  // Each panel's object name is its id, and every panel made here is kept in FSidePanels.
  auto addPanel = [this](const char* name, const char* caption, QWidget* content) {
    auto* panel = new TZRKDockPanel(FSite, QString::fromLatin1(name));
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetCaption(QString::fromUtf8(caption));
    panel->SetControl(content);
    FSidePanels.push_back(panel);
    return panel;
  };

  eltViews = new QTreeWidget;
  eltViews->setObjectName(QStringLiteral("eltViews"));
  eltViews->setHeaderHidden(true);
  eltViews->setContextMenuPolicy(Qt::CustomContextMenu);
  addPanel("pnlViews", "Views", eltViews);
  connect(eltViews, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { Guard([&] { ViewsItemChosen(item); }); });
  // Only moves the current item to the one under the mouse; the right click shows no menu here.
  connect(eltViews, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A right click selects the item under the mouse first.
    if (QTreeWidgetItem* item = eltViews->itemAt(pos)) eltViews->setCurrentItem(item);
  });

  eltProcesses = new QTreeWidget;
  eltProcesses->setObjectName(QStringLiteral("eltProcesses"));
  eltProcesses->setColumnCount(2);
  eltProcesses->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID")});
  eltProcesses->header()->setStretchLastSection(true);
  eltProcesses->header()->resizeSection(0, 110);
  eltProcesses->setUniformRowHeights(true);
  addPanel("pnlProcesses", "Processes view", eltProcesses);

  // Rows come straight from FWatches on each call, so the list follows the watch list without
  // copies; a title is split into its name part for column 0 and its value part for column 1.
  FWatchesModel =
      new TZRKRowsModel([this] { return static_cast<int>(FWatches.Count()); },
                        [this](int row, int column) {
                          const std::u16string& title = FWatches.At(row).Title;
                          return ostro::console::Q(column == 0 ? TZRKWatchList::NamePart(title)
                                                               : TZRKWatchList::ValuePart(title));
                        },
                        this);
  eltWatch = NameValueList(FWatchesModel);
  eltWatch->setObjectName(QStringLiteral("eltWatch"));
  addPanel("pnlWatch", "Watches", eltWatch);
  // The row is checked against the present count before it is used, because the watch list may
  // have shrunk since the selection was made.
  connect(eltWatch->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            Guard([&] {
              if (current.isValid() && current.row() < static_cast<int>(FWatches.Count()))
                UpdateViewer(FWatches.At(current.row()).Message);
            });
          });

  // This model always reports zero rows, so the Selected watches list stays empty.
  FSelectedWatchesModel =
      new TZRKRowsModel([] { return 0; }, [](int, int) { return QString(); }, this);
  eltSelectedWatches = NameValueList(FSelectedWatchesModel);
  eltSelectedWatches->setObjectName(QStringLiteral("eltSelectedWatches"));
  addPanel("pnlSelectedWathes", "Selected wathes", eltSelectedWatches);

  auto* local = new QWidget;
  auto* localLayout = new QVBoxLayout(local);
  localLayout->setContentsMargins(0, 0, 0, 0);
  localLayout->setSpacing(2);
  cbelCallStack = new QComboBox;
  cbelCallStack->setObjectName(QStringLiteral("cbelCallStack"));
  cbelCallStack->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbelCallStack->setMinimumContentsLength(8);
  // The combo lists FMethodEntries minus FPendingCallStack rows, so that many trailing entries
  // stay hidden; for example, 5 entries with 2 pending show 3. A row at or past the end yields an
  // empty caption.
  FCallStackModel = new TZRKRowsModel(
      [this] { return static_cast<int>(FMethodEntries.Count()) - FPendingCallStack; },
      [this](int row, int) {
        const auto entry = static_cast<size_t>(row);
        return entry < FMethodEntries.Count()
                   ? ostro::console::Q(FMethodEntries.At(entry)->Caption())
                   : QString();
      },
      this);
  FCallStackModel->SetToolTips(false);
  cbelCallStack->setModel(FCallStackModel);
  // For a message of the binary subtype the value goes in column 0 and column 1 stays blank; any
  // other message shows its name and then its value.
  FLocalWatchesModel = new TZRKRowsModel(
      [this] { return static_cast<int>(FLocalRows.size()); },
      [this](int row, int column) -> QString {
        // Indexes FLocalRows unchecked, relying on the view asking only for rows below the count
        // given above.
        const TZRKLogMessage* m = FLocalRows[row];
        if (m->MessageSubType().AsGUID() == SubtypeBinary)
          return column == 0 ? ostro::console::Q(m->MessageValue()) : QString();
        return ostro::console::Q(column == 0 ? m->MessageName() : m->MessageValue());
      },
      this);
  elxtCallStack = NameValueList(FLocalWatchesModel);
  elxtCallStack->setObjectName(QStringLiteral("elxtCallStack"));
  localLayout->addWidget(cbelCallStack);
  localLayout->addWidget(elxtCallStack, 1);
  addPanel("pnlLocalWatches", "Local watches", local);
  // Choosing an entry in the combo runs CallStackChosen; the local watch rows are not touched
  // directly here.
  connect(cbelCallStack, &QComboBox::activated, this,
          [this](int) { Guard([&] { CallStackChosen(); }); });
  connect(elxtCallStack->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            Guard([&] {
              if (current.isValid() && current.row() < static_cast<int>(FLocalRows.size()))
                UpdateViewer(FLocalRows[current.row()]);
            });
          });

  inspDetails = new TKwPropertyInspector;
  inspDetails->setObjectName(QStringLiteral("inspDetails"));
  addPanel("pnlMessageDetails", "Message details", inspDetails);

  // The page control of the log views; its tabs can be moved and scroll when too many to fit, and
  // long captions are cut with an ellipsis on the right.
  pgViews = new QTabWidget;
  pgViews->setObjectName(QStringLiteral("pgViews"));
  pgViews->setDocumentMode(true);
  pgViews->setMovable(true);
  pgViews->setUsesScrollButtons(true);
  pgViews->tabBar()->setExpanding(false);
  pgViews->tabBar()->setElideMode(Qt::ElideRight);
  // The central panel is the only one whose caption bar is hidden.
  TZRKDockPanel* central = addPanel("pnlCentral", "Log", pgViews);
  central->SetShowCaption(false);
  connect(pgViews, &QTabWidget::currentChanged, this,
          [this](int) { Guard([&] { PageChanged(); }); });

  // The viewer container, with a note in its place while it shows no form.
  FViewerStack = new QStackedWidget;
  // The stack holds the note at index 0 and the viewer panel at index 1; the note is disabled so
  // it draws greyed.
  FNoViewer = new QLabel(QStringLiteral("Select a message to see its data here"));
  FNoViewer->setAlignment(Qt::AlignCenter);
  FNoViewer->setEnabled(false);
  FViewerStack->addWidget(FNoViewer);
  contViewers = new TZRKViewerPanel;
  FViewerStack->addWidget(contViewers);
  addPanel("pnlViewer", "Viewer", FViewerStack);

  auto* counters = new QWidget;
  auto* countersLayout = new QVBoxLayout(counters);
  countersLayout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  elcbCounters = new QComboBox;
  elcbCounters->setObjectName(QStringLiteral("elcbCounters"));
  elcbCounters->setMinimumContentsLength(12);
  FRefresh = new QPushButton(QStringLiteral("Refresh"));
  FAnimate = new QCheckBox(QStringLiteral("Animate"));
  auto* countersLabel = new QLabel(QStringLiteral("Counters:"));
  countersLabel->setBuddy(elcbCounters);
  bar->addWidget(countersLabel);
  bar->addWidget(elcbCounters, 1);
  bar->addWidget(FRefresh);
  bar->addWidget(FAnimate);
  countersLayout->addLayout(bar);
  elCountersGraph = new TZRKCountersGraph;
  countersLayout->addWidget(elCountersGraph, 1);
  // The counters panel; the default layout docks it beside the viewer but hidden.
  addPanel("pnlCounter", "pnlCounter", counters);
  connect(elcbCounters, &QComboBox::activated, this,
          [this](int) { Guard([&] { CounterChosen(); }); });
  // Refresh runs the same path as choosing a counter in the combo, redrawing the one already
  // chosen.
  connect(FRefresh, &QPushButton::clicked, this, [this] { Guard([&] { CounterChosen(); }); });

  // Pages of views: a log tree panel docked into the central zone becomes a
  // page of the page control instead of a zone of the site.
  FDockManager->OnCanCustomInsert = [this](TZRKDockSite*, TZRKDockPanel* panel,
                                           TZRKDockZone* target, TZRKDockAlign align) {
    // Grants a custom insert only for a drop filling the central panel's own zone with a panel
    // whose object name starts with "LogTree"; any other drop is docked by the site as usual.
    return align == TZRKDockAlign::daClient && target &&
           target == FSite->ZoneOf(Panel(QStringLiteral("pnlCentral"))) &&
           panel->objectName().startsWith(QLatin1String("LogTree"));
  };
  // The accepted drop becomes a tab of pgViews (see InsertPage), not a new zone.
  FDockManager->OnCustomInsert = [this](TZRKDockSite*, TZRKDockPanel* panel, TZRKDockZone*,
                                        TZRKDockAlign) { InsertPage(panel); };

  // Three status labels: message count, reception state, file name. Only the third stretches to
  // take the spare width.
  for (int i = 0; i < 3; ++i) {
    FStatus[i] = new QLabel;
    FStatus[i]->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(FStatus[i], i == 2 ? 1 : 0);
  }
  auto* statusTimer = new QTimer(this);
  // UpdateStatus rereads the log and options every 250 milliseconds, so the bar lags a change by
  // at most that.
  connect(statusTimer, &QTimer::timeout, this, [this] { UpdateStatus(); });
  statusTimer->start(250);

  // A first start takes a comfortable size, never more than the screen has.
  QSize size(1180, 760);
  // The size is capped at 94% of the screen's available area per axis; with 1366×728 available the
  // cap is 1284×684, so the window becomes 1180×684.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableSize() * 0.94);
  resize(size);
}

// Wires the menus, the log popup and the action handlers. The panel toggles look panels up by name
// and set handlers on them, so CreatePanels must already have run.
void TZRKMainLogConsole::CreateMenus() {
  TZRKConsoleActions& a = *FActions;
  // Every action is also added to the window itself, so its shortcut works even when no menu holds
  // it.
  for (QAction* action : a.All()) addAction(action);  // shortcuts work without a menu

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  FReopenMenu = file->addMenu(QStringLiteral("Reopen"));
  FReopenMenu->setObjectName(QStringLiteral("mnuReopen"));
  file->addSeparator();
  file->addAction(a["actIgnoreMessages"]);
  file->addSeparator();
  file->addAction(a["actExit"]);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(a["actCopyItem"]);
  edit->addAction(a["actDeleteItem"]);
  edit->addAction(a["actAddComment"]);
  edit->addSeparator();
  edit->addAction(a["actToggleAutoViews"]);
  edit->addSeparator();
  edit->addAction(a["actOptions"]);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  // Pairs each toggle action with the id of the panel it shows or closes.
  const std::pair<const char*, const char*> toggles[] = {
      {"actToggleViews", "pnlViews"},
      {"actToggleProcesses", "pnlProcesses"},
      {"actToggleWatches", "pnlWatch"},
      {"actToggleSelectedWatches", "pnlSelectedWathes"},
      {"actToggleLocalWatches", "pnlLocalWatches"},
      {"actToggleMessageDetails", "pnlMessageDetails"},
      {"actToggleViewer", "pnlViewer"}};
  for (auto [actionName, panelName] : toggles) {
    TZRKDockPanel* panel = Panel(QString::fromLatin1(panelName));
    // A checked toggle shows its panel; an unchecked one closes it.
    QAction* action = a.Bind(actionName, this, [this, panel](bool on) {
      Guard([&] {
        if (on)
          panel->ShowPanel();
        else
          panel->ClosePanel();
      });
    });
    // A panel shown or hidden by other means sets the check mark to match.
    panel->OnVisibleChange = [action](TZRKDockPanel* p) {
      // The mark is set only when the panel is visible and docked to a site, so a visible panel
      // taken off every site shows unchecked.
      action->setChecked(p->PanelVisible() && p->Site());
    };
    // Kept so SyncPanelToggles can reset every mark at once after a layout is loaded.
    FPanelToggles.emplace_back(action, panel);
    // The selected-watches toggle is bound and tracked like the others but left out of the View
    // menu.
    if (std::string_view(actionName) != "actToggleSelectedWatches") view->addAction(action);
  }
  view->addSeparator();
  view->addAction(a["actClearView"]);
  view->addAction(a["actExpanded"]);
  view->addAction(a["actAutoScroll"]);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(a["actAbout"]);

  // The context menu for the log views, reusing the same action objects as the Edit and View
  // menus, so their enabled and checked states stay in step.
  FLogPopup = new QMenu(this);
  FLogPopup->addAction(a["actCopyItem"]);
  FLogPopup->addAction(a["actDeleteItem"]);
  FLogPopup->addAction(a["actAddComment"]);
  FLogPopup->addSeparator();
  FLogPopup->addAction(a["actExpanded"]);
  FLogPopup->addAction(a["actAutoScroll"]);
  FLogPopup->addSeparator();
  FLogPopup->addAction(a["actClearView"]);

  a.Bind("actExit", this, [this] { close(); });
  a.Bind("actOptions", this,
         [this] { Guard([&] { TZRKOptionsDialog::Execute(*FGlobalOptions, this); }); });
  a.Bind("actAbout", this, [this] {
    Guard([&] {
      std::vector<TZRKAboutModule> modules;
      std::vector<TZRKSkippedModule> skipped;
      AboutModules(modules, skipped);
      TZRKAboutBox::Execute(std::move(modules), std::move(skipped), this);
    });
  });
  a.Bind("actClearView", this, [this] { Guard([&] { ClearView(); }); });
  a.Bind("actCopyItem", this, [this] { Guard([&] { CopySelection(); }); });
  // Sets the log's ignore flag directly from the action's checked state; the tray and hotkey paths
  // trigger this same action.
  a.Bind("actIgnoreMessages", this, [this](bool on) { Log().SetIgnorePackets(on); });
  a.Bind("actToggleAutoViews", this, [](bool) {});
  // Applies only to the current view; with no view the action's mark changes and nothing else
  // does.
  a.Bind("actExpanded", this, [this](bool on) {
    if (FCurrentView) FCurrentView->SetAutoExpand(on);
  });
  a.Bind("actAutoScroll", this, [this](bool on) {
    if (FCurrentView) FCurrentView->SetAutoScroll(on);
  });
}

// The dropped panel becomes a tab titled with its caption; it is shown explicitly so the page
// draws once added.
void TZRKMainLogConsole::InsertPage(TZRKDockPanel* panel) {
  pgViews->addTab(panel, panel->Caption());
  panel->show();
}

// Takes the built-in layout with the left column widened when needed, then applies it. Each of the
// three tab captions counts its text width plus two average characters plus 8 pixels; captions of
// 50, 90 and 80 pixels with 6-pixel characters sum to 70+110+100 = 280, so the column becomes 280
// wide.
void TZRKMainLogConsole::ApplyDefaultLayout() {
  // The left column is 210 pixels wide where its tab captions fit in that;
  // with a larger font it grows until they do.
  int tabs = 0;
  const QFontMetrics metrics(font());
  for (const char* caption : {"Watches", "Selected wathes", "Local watches"})
    tabs += metrics.horizontalAdvance(QString::fromLatin1(caption)) +
            2 * metrics.averageCharWidth() + 8;
  const int left = std::max(210, tabs);
  std::string layout = kDefaultLayout;
  const std::string from = "size=\"210\"", to = "size=\"" + std::to_string(left) + "\"";
  // size="210" occurs once in kDefaultLayout, on the left column's zone, so only that width
  // changes.
  layout.replace(layout.find(from), from.size(), to);
  FSite->SetDesignLayout(layout);
  FSite->ApplyDesignLayout();
}

// Matches each toggle's mark to its panel's state with the same rule as OnVisibleChange.
void TZRKMainLogConsole::SyncPanelToggles() {
  for (auto [action, panel] : FPanelToggles)
    action->setChecked(panel->PanelVisible() && panel->Site());
}

// Loads the saved layout if there is one, else the default, then saves the default. The Sync guard
// resets the toggle marks on every way out, whether a return or an exception.
void TZRKMainLogConsole::LoadLayout() {
  struct Sync {
    TZRKMainLogConsole* window;
    ~Sync() { window->SyncPanelToggles(); }
  } sync{this};
  const std::string path = FAppDataPath + "layout.xml";
  std::error_code ec;
  // An error while checking for the file counts as no file: the default is applied and written to
  // the same path.
  if (fs::exists(path, ec)) {
    try {
      // A file that fails to load, or that loads yet leaves the central panel in no zone, is moved
      // aside with a report, and the window falls through to the default.
      FDockManager->LoadFromFile(path);
      // A document of no known site leaves the window without its panels.
      if (!FSite->ZoneOf(Panel(QStringLiteral("pnlCentral"))))
        throw std::runtime_error("The layout does not place the panels of this window");
      return;
    } catch (...) {
      SetAside(path, QStringLiteral("layout"), TZRKErrorReporter::TextOf(std::current_exception()));
    }
  }
  ApplyDefaultLayout();
  try {
    // A failure to write the default is reported, not thrown, so start-up goes on with the layout
    // already applied.
    FDockManager->SaveToFile(path);
  } catch (...) {
    FErrors->Report(QStringLiteral("Cannot save the layout: ") +
                    TZRKErrorReporter::TextOf(std::current_exception()));
  }
}

// Renames an unreadable file out of the way and reports it. The new name is the first free one of
// path.bad, path.bad.1, path.bad.2 and so on; a link counts as taken even when its target is gone.
void TZRKMainLogConsole::SetAside(const std::string& path, const QString& what,
                                  const QString& error) {
  std::string aside = path + ".bad";
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
    aside = path + ".bad." + std::to_string(n);
  // The rename reports through ec instead of throwing; the message then says the file stays in
  // place and what happens to it.
  fs::rename(path, aside, ec);
  QString text = QStringLiteral("The %1 file %2 could not be read: %3\n\n")
                     .arg(what, QString::fromStdString(path), error);
  text += ec ? QStringLiteral(
                   "It could not be moved aside either (%1); the console starts with "
                   "the default %2 and will replace it on exit.")
                   .arg(QString::fromStdString(ec.message()), what)
             : QStringLiteral("It was moved to %1; the console starts with the default %2.")
                   .arg(QString::fromStdString(aside), what);
  FErrors->Report(text);
}

void TZRKMainLogConsole::UpdateStatus() {
  const size_t count = Log().MessageList().size();
  // Picks the plural from the count: 1 gives "1 message", 0 or 2 give "0 messages" or "2
  // messages".
  FStatus[0]->setText(QStringLiteral("%1 message%2").arg(count).arg(count == 1 ? "" : "s"));
  // Ignoring takes precedence over receiving; with neither, the label is emptied.
  FStatus[1]->setText(Log().IgnorePackets() ? QStringLiteral("Ignoring messages")
                      : FLogCollector       ? QStringLiteral("Receiving")
                                            : QString());
  FStatus[2]->setText(ostro::console::Q(FFileName));
}

// The model is parented to the window, which therefore owns it; callers get a borrowed pointer.
QAbstractItemModel* TZRKMainLogConsole::WatchesModel() const {
  return FWatchesModel;
}

// Also window-owned; it answers from FLocalRows at the time of each call.
QAbstractItemModel* TZRKMainLogConsole::LocalWatchesModel() const {
  return FLocalWatchesModel;
}
