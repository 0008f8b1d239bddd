// Views and their pages: the views file, one page per open view, the Views
// panel, closing views, "Clear view" and reading a log file.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>

#include "console/ConsoleActions.h"
#include "console/ConsoleCommands.h"
#include "console/CountersGraph.h"
#include "console/ErrorReporter.h"
#include "console/LogTree.h"
#include "console/MainLogConsole.h"
#include "console/MiscDataModule.h"
#include "console/QtText.h"
#include "console/RowsModel.h"
#include "controls/KwTreeView.h"
#include "controls/PropertyInspector.h"
#include "controls/RecentFiles.h"
#include "docksite/DockPanel.h"
#include "docksite/DockSite.h"
#include "logmsg/LogMessage.h"
#include "reception/WMCopyDataCollector.h"
#include "views/LogView.h"
#include "views/MTree.h"
#include "views/MTreeItem.h"
#include "views/TriggerList.h"
#include "views/ViewCategory.h"
#include "views/ViewsFile.h"

namespace fs = std::filesystem;
using ostro::console::Q;

namespace {
// Role under which each Views panel item stores its tree node's data pointer as a quintptr.
// RebuildViewsList writes it; ViewsItemChosen and PageChanged read it back.
constexpr int kDataRole = Qt::UserRole + 1;
}

// --- The views file ------------------------------------------------------------------

bool TZRKMainLogConsole::LoadViews() {
  // Returns false when the file is missing, when Load reports failure, or when Load throws. Only
  // the throwing case also clears the trees and sets the file aside under the error text.
  const std::string path = FAppDataPath + TZRKViewsFile::FileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  try {
    if (!TZRKViewsFile::Load(path, *FViewsTree, FAutoViews.get())) return false;
  } catch (...) {
    QString error = TZRKErrorReporter::TextOf(std::current_exception());
    // Whatever pages the partial read made go with the tree.
    while (FLogTreeList.Count() > 0) {
      TLogTree* frame = FLogTreeList.Get(0);
      FLogTreeList.Remove(frame);
      frame->SetView(nullptr);
      delete frame->parentWidget();
    }
    FViewsTree->Clear();
    FAutoViews->Clear();
    SetAside(path, QStringLiteral("views"), error);
    return false;
  }
  // Unreadable parts are reported as one message with one line per problem, but the load still
  // counts as a success.
  if (!FViewsTree->LoadProblems().empty()) {
    QString text = QStringLiteral("Parts of the views file %1 could not be read:")
                       .arg(QString::fromStdString(path));
    for (const std::u16string& problem : FViewsTree->LoadProblems()) text += "\n" + Q(problem);
    FErrors->Report(text);
  }
  // The made-up root view goes into the root category when there is one, otherwise to the top
  // level. ViewLoaded then gives it a page and moves that page first.
  if (!FViewsTree->RootView()) {
    // A file without the root view still gets "All entries" as the first page.
    auto view = std::make_unique<TZRKLogView>(u"All entries", true);
    TZRKLogView* root = view.get();
    TZRKViewCategory* category = FViewsTree->RootCategory();
    FViewsTree->Add(category ? FViewsTree->Find(category) : nullptr, std::move(view));
    FViewsTree->SetRootView(root);
    ViewLoaded(root);
  }
  return true;
}

void TZRKMainLogConsole::CreateDefaultViews() {
  TZRKViewsFile::BuildDefault(*FViewsTree);
  CreateLogTreePage(FViewsTree->RootView());
}

void TZRKMainLogConsole::SaveViews() {
  TZRKViewsFile::Save(FAppDataPath + TZRKViewsFile::FileName, *FViewsTree, FAutoViews.get());
}

// CreateLogTreePage returns the frame's position in FLogTreeList. For a root view at, say,
// position 3, the tab moves to 0 and the frame is reinserted at 0, so the root leads both the tabs
// and the list.
void TZRKMainLogConsole::ViewLoaded(TZRKLogView* view) {
  int index = CreateLogTreePage(view);
  if (view->Root() && index > 0) {
    TLogTree* frame = FLogTreeList.Get(index);
    pgViews->tabBar()->moveTab(PageOfFrame(frame), 0);
    FLogTreeList.Remove(frame);
    FLogTreeList.Insert(0, frame);
  }
}

// --- Pages -------------------------------------------------------------------------------

int TZRKMainLogConsole::CreateLogTreePage(TZRKLogView* view) {
  auto* panel = new TZRKDockPanel(this);
  // FPanelIndex only grows, so object names stay unique (LogTree0, LogTree1, ...) even after pages
  // are closed.
  panel->setObjectName(QStringLiteral("LogTree%1").arg(FPanelIndex));
  panel->SetCaption(Q(view->Name()));
  ++FPanelIndex;

  auto* frame = new TLogTree(panel);
  frame->FillHeaderPopupMenu();
  frame->ReserveTopLevel(1000);
  frame->SetView(view);
  // A page made while a file opens waits for the end like the others.
  frame->SetPublicationHeld(FPanelsHeld);
  frame->SetImageProvider([this](int index) { return FDataModule.SubtypeImage(index); });
  frame->SetBookmarkImageProvider([this](int index) { return FDataModule.BookmarkImage(index); });
  // Focus changes refresh the details and the viewer inside Guard.
  connect(frame, &TLogTree::FocusedMessageChanged, this, [this](TZRKLogMessage* message) {
    Guard([&] {
      UpdateMessageDetails(message);
      UpdateViewer(message);
    });
  });
  // Only the frame on the current page may change command states; a selection change on a hidden
  // page is ignored.
  connect(frame, &TLogTree::SelectionChanged, this, [this, frame](bool) {
    if (frame == CurrentFrame()) UpdateCommandStates();
  });
  connect(frame, &TLogTree::Clicked, this,
          [this](TZRKLogTreeItem* item) { Guard([&] { UpdateCallStack(item); }); });
  if (FCommands) FCommands->FrameCreated(frame);
  panel->SetControl(frame);
  // The returned index is the list position, not the tab index. Tabs can move, so PageOfFrame
  // gives the tab index.
  int index = FLogTreeList.Add(frame);
  // Docked into the central zone, the panel becomes a page (the site's insert
  // query hands it to the page control); before the layout has placed the
  // central panel, it becomes a page directly.
  if (TZRKDockZone* central = FSite->ZoneOf(Panel(QStringLiteral("pnlCentral"))))
    FSite->DockPanel(panel, central, TZRKDockAlign::daClient);
  else
    InsertPage(panel);
  return index;
}

TLogTree* TZRKMainLogConsole::FrameOfPage(int page) const {
  // By widget, never by position: tabs can be moved.
  auto* panel = qobject_cast<TZRKDockPanel*>(pgViews->widget(page));
  // Null for pages that are not dock panels, for panels holding some other control, and for frames
  // already taken off FLogTreeList.
  if (!panel) return nullptr;
  auto* frame = qobject_cast<TLogTree*>(panel->Control());
  return FLogTreeList.IndexOf(frame) >= 0 ? frame : nullptr;
}

int TZRKMainLogConsole::PageOfFrame(const TLogTree* frame) const {
  // The tab is the dock panel, the frame's parent. indexOf gives -1 when that panel is not a page,
  // and a null frame also yields -1.
  return frame ? pgViews->indexOf(frame->parentWidget()) : -1;
}

TLogTree* TZRKMainLogConsole::CurrentFrame() const {
  return FrameOfPage(pgViews->currentIndex());
}

void TZRKMainLogConsole::RebuildViewsList() {
  // Painting is suspended while the whole list is torn down and rebuilt.
  eltViews->setUpdatesEnabled(false);
  eltViews->clear();
  std::unordered_map<const TZRKMTreeItem*, QTreeWidgetItem*> items;
  QTreeWidgetItem* select = nullptr;
  FViewsTree->ForEach([&](TZRKMTreeItem& item) {
    // A parent not yet in the map yields null, because operator[] inserts a null entry, so such a
    // node is placed at the top level.
    QTreeWidgetItem* parent = item.Parent() ? items[item.Parent()] : nullptr;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(eltViews);
    if (TZRKViewCategory* category = item.Category()) {
      node->setText(0, Q(category->Caption()));
      node->setIcon(0, FDataModule.PanelIcon(TMiscDataModule::piCategory));
    } else if (TZRKLogView* view = item.View()) {
      node->setText(0, Q(view->Name()));
      node->setIcon(0, FDataModule.PanelIcon(view->PersistView() ? TMiscDataModule::piPersistentView
                                                                 : TMiscDataModule::piView));
      // Remembers the current view's node so it can be reselected after the rebuild.
      if (view == FCurrentView) select = node;
    }
    node->setData(0, kDataRole, QVariant::fromValue(quintptr(item.Data())));
    items[&item] = node;
    return true;
  });
  eltViews->expandAll();
  if (select) eltViews->setCurrentItem(select);
  eltViews->setUpdatesEnabled(true);
}

void TZRKMainLogConsole::ViewsItemChosen(QTreeWidgetItem* item) {
  if (!item) return;
  // The stored pointer is only used as a key. Find checks that it still belongs to the tree, so an
  // item whose node was deleted finds nothing.
  auto* data = reinterpret_cast<IZRKXMLSerializable*>(item->data(0, kDataRole).value<quintptr>());
  TZRKMTreeItem* node = FViewsTree->Find(data);
  // Categories and views without a page do nothing.
  if (!node || !node->View()) return;
  if (TLogTree* frame = FLogTreeList.FindByView(node->View()))
    pgViews->setCurrentIndex(PageOfFrame(frame));
}

void TZRKMainLogConsole::PageChanged() {
  TLogTree* frame = CurrentFrame();
  // With no log page current, the current tree and view are cleared and only the command states
  // are refreshed.
  if (!frame) {
    FCurrentTree = nullptr;
    FCurrentView = nullptr;
    UpdateCommandStates();
    return;
  }
  FCurrentTree = frame;
  FCurrentView = frame->View();
  // The pointer is cast to IZRKXMLSerializable so that it compares with the value RebuildViewsList
  // stored from item.Data().
  for (QTreeWidgetItemIterator it(eltViews); *it; ++it)
    if ((*it)->data(0, kDataRole).value<quintptr>() ==
        quintptr(static_cast<IZRKXMLSerializable*>(FCurrentView))) {
      eltViews->setCurrentItem(*it);
      break;
    }
  // Only the current frame carries the log popup menu; every other frame has it removed.
  for (TLogTree* other : FLogTreeList.Items())
    other->SetLogPopupMenu(other == frame ? FLogPopup : nullptr);
  if (TZRKLogTreeItem* focused = frame->FocusedItem()) UpdateViewer(focused->MessagePtr());
  SyncViewSwitches();
  UpdateCommandStates();
}

void TZRKMainLogConsole::SyncViewSwitches() {
  // Without a current view, the switches keep their last state; UpdateCommandStates disables them.
  if (!FCurrentView) return;
  FActions->Get("actExpanded")->setChecked(FCurrentView->AutoExpand());
  FActions->Get("actAutoScroll")->setChecked(FCurrentView->AutoScroll());
}

void TZRKMainLogConsole::UpdateCommandStates() {
  TLogTree* frame = CurrentFrame();
  const bool selection = frame && frame->HasSelection();
  FActions->Get("actCopyItem")->setEnabled(selection);
  // Nothing that frees or replaces messages while a file is being read.
  FClearViewEnabled = !IsLoading() && !Log().IsEmpty();
  FActions->Get("actClearView")->setEnabled(FClearViewEnabled);
  FActions->Get("actExpanded")->setEnabled(FCurrentView != nullptr);
  FActions->Get("actAutoScroll")->setEnabled(FCurrentView != nullptr);
  if (FCommands) FCommands->UpdateStates();
}

void TZRKMainLogConsole::CopySelection() {
  TLogTree* frame = CurrentFrame();
  if (!frame) return;
  QString text;
  // Each selected message title is followed by CRLF, and items without a message are skipped. The
  // clipboard is left untouched when nothing was copied.
  for (TZRKLogTreeItem* item : frame->SelectedItems())
    if (item->MessagePtr()) text += Q(item->MessagePtr()->Title()) + QStringLiteral("\r\n");
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// --- Closing views -------------------------------------------------------------------

void TZRKMainLogConsole::CloseView(TZRKLogView* view) {
  // Closing is refused while a file is being read.
  if (!view || IsLoading()) return;
  TLogTree* frame = FLogTreeList.FindByView(view);
  TZRKMTreeItem* item = FViewsTree->Find(view);
  // A temporary view is first offered to the built-in rules. Only if they did not create it is it
  // deleted from the auto views. This happens even when the view is not in the tree.
  if (!view->PersistView() && !FBuiltInRules->DeleteCreatedView(view))
    FAutoViews->DeleteCreatedView(view);
  if (!item) return;
  // The page goes first, so that nothing shows or routes to a freed view.
  if (frame) {
    FLogTreeList.Remove(frame);
    frame->SetView(nullptr);
    // Drops FCurrentView before the view goes, so nothing keeps pointing at it.
    if (FCurrentView == view) FCurrentView = nullptr;
    delete frame->parentWidget();
  }
  // Deleting the tree item comes after the page is gone. PageChanged then takes whatever page Qt
  // made current.
  FViewsTree->Delete(item);
  RebuildViewsList();
  PageChanged();
}

void TZRKMainLogConsole::CloseTemporaryViews() {
  // Runs backwards because each CloseView removes its frame from FLogTreeList.
  for (int i = FLogTreeList.Count() - 1; i >= 0; --i) {
    // Skips an index that the list no longer reaches after earlier closes.
    if (i >= FLogTreeList.Count()) continue;
    TZRKLogView* view = FLogTreeList.Get(i)->View();
    if (view && !view->PersistView()) CloseView(view);
  }
}

// --- Clear view ------------------------------------------------------------------------

void TZRKMainLogConsole::ClearView() {
  if (IsLoading()) return;
  // The viewer, trees, watches, call stack, bookmarks and counters drop their references to
  // messages before Log().Clear() frees the messages.
  UpdateViewer(nullptr);
  ClearLogTrees();
  ClearWatches();
  ClearCallStack();
  for (TZRKLogTreeItemRef& bookmark : FBookmarks) bookmark = {};
  FCurrentNode = {};
  FLocalRows.clear();
  FLocalWatchesModel->Reset();
  ResetMethodEntries();
  FillCallStack();
  FCounters.Clear();
  elcbCounters->clear();
  elcbCounters->setCurrentIndex(-1);
  FCurrentCounter.clear();
  elCountersGraph->ClearSeries();
  elCountersGraph->Repaint();
  // The watch history refers to the messages that go now.
  FWatches.ClearAll();
  FDetailsMessage = nullptr;
  if (FCommands) FCommands->LogCleared();
  // Freed only after every holder above has let go.
  Log().Clear();
  // Temporary views close after the log is empty. The command states are then recomputed, which
  // turns Clear view off.
  CloseTemporaryViews();
  UpdateCommandStates();
}

void TZRKMainLogConsole::ScrollTreesAfterLoad() {
  // Only views with AutoScroll set are scrolled to their last entry.
  for (TLogTree* frame : FLogTreeList.Items())
    if (frame->View() && frame->View()->AutoScroll()) frame->ScrollToEnd();
}
