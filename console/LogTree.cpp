#include "console/LogTree.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "console/LogTreeView.h"
#include "console/core/ConsoleSubtypes.h"
#include "console/core/LogTreeColumns.h"
#include "logmsg/LogMessage.h"
#include "views/LogView.h"

namespace {

// The shortest time between two publications of new lines while messages
// keep coming: new rows make the tree lay out its shown rows again and
// repaint, and a producer waits for its answer meanwhile, so under a flood
// that work is kept to a small share of the time (ten times a second is
// still live to the eye). A line after a quiet spell shows at once.
constexpr qint64 kMinFlushIntervalMs = 100;

}  // namespace

TLogTree::TLogTree(QWidget* parent)
    : QWidget(parent),
      FModel(new TZRKLogTreeModel(this)),
      eltLog(new TZRKLogTreeView(this)),
      mnuPopHeaders(new QMenu(this)) {
  qRegisterMetaType<TZRKLogMessage*>();
  qRegisterMetaType<TZRKLogTreeItem*>();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(eltLog);
  eltLog->setObjectName("eltLog");
  mnuPopHeaders->setObjectName("mnuPopHeaders");
  eltLog->setModel(FModel);
  eltLog->SetExpandOnFocus(true);
  eltLog->SetHeaderMenu(mnuPopHeaders);
  eltLog->setIconSize(QSize(16, 16));
  eltLog->header()->setStretchLastSection(false);
  eltLog->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int column = 0; column < ltcColumnCount; ++column) {
    const TZRKLogTreeColumnInfo& info = LogTreeColumnInfo(column);
    eltLog->header()->resizeSection(column, InitialWidth(column));
    eltLog->SetColumnLimits(column, info.MinWidth, info.MaxWidth);
  }
  FSinceFlush.start();

  connect(FModel, &TZRKLogTreeModel::ExpandRow, eltLog, &QTreeView::expand);
  connect(eltLog, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    Core().SetExpanded(FModel->ItemFromIndex(index), true);
  });
  connect(eltLog, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    Core().SetExpanded(FModel->ItemFromIndex(index), false);
  });
  connect(eltLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { FocusChanged(FModel->ItemFromIndex(current)); });
  connect(eltLog->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    FHadSelection = HasSelection();
    emit SelectionChanged(FHadSelection);
  });
  // Removing a line can take the focused or selected lines with it without
  // the selection model saying so (when they lie below the removed line).
  connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] {
    FocusChanged(FocusedItem());
    SelectionMayHaveChanged();
  });
  connect(eltLog, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (TZRKLogTreeItem* item = FModel->ItemFromIndex(index)) emit Clicked(item);
  });
}

int TLogTree::InitialWidth(int column) const {
  const TZRKLogTreeColumnInfo& info = LogTreeColumnInfo(column);
  if (column != ltcTime) return info.Width;
  // The Time column is as narrow as a time of day in a small classic font;
  // with a wider font it still shows today's times whole.
  const int needed = eltLog->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) +
                     2 * eltLog->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  return std::clamp(needed, info.Width, info.MaxWidth);
}

TLogTree::~TLogTree() {
  // The tree control goes first, so nothing asks the model while it goes.
  delete eltLog;
  eltLog = nullptr;
}

QTreeView* TLogTree::Tree() const {
  return eltLog;
}

void TLogTree::SetView(TZRKLogView* view) {
  FView = view;
  Core().SetView(view);
}

bool TLogTree::IsValidMessageHere(const TZRKLogMessage& message) const {
  return FModel->Core().IsValidMessageHere(message);
}

TZRKLogTreeItem* TLogTree::AddMessage(TZRKLogMessage* message, int image) {
  if (!message) return nullptr;
  TZRKLogTreeItem* item = nullptr;
  std::exception_ptr failure;
  try {
    // Only a new comment goes to the selection.
    TZRKLogTreeItem* selected =
        message->MessageSubType().Equal(SubtypeNewComment) ? SelectedItem() : nullptr;
    item = Core().AddMessage(*message, image, selected);
  } catch (...) {
    // A marker failed; the line is in all the same (see the core).
    failure = std::current_exception();
    item = Core().FindItemByData(message);
  }
  if (item && FView && FView->AutoScroll() && item->Reachable()) {
    // A line of this tree (the line's tree is not looked up per message).
    FScrollTarget.Reset(item, &Core());
    FScrollToEnd = false;
  }
  QueueFlush();
  if (failure) std::rethrow_exception(failure);
  return item;
}

TZRKLogTreeItem* TLogTree::AddFlowMessage(TZRKLogMessage* message) {
  if (!message) return nullptr;
  TZRKLogTreeItem* item = Core().AddFlowMessage(*message);
  if (item) {
    if (FView && FView->AutoScroll()) {
      FScrollToEnd = true;
      FScrollTarget.Reset();
    }
    QueueFlush();
  }
  return item;
}

TZRKLogTreeItem* TLogTree::FindItemByData(const TZRKLogMessage* message) const {
  return FModel->Core().FindItemByData(message);
}

void TLogTree::ClearThis() {
  Core().ClearThis();
  FScrollToEnd = false;
  FScrollWhenShown = false;
  // A reset drops the selection without telling anyone.
  FocusChanged(nullptr);
  SelectionMayHaveChanged();
}

void TLogTree::FocusChanged(TZRKLogTreeItem* item) {
  // FFocused turns null when its line goes; FFocusedSet remembers that a
  // line had the focus, so its going is told even when no line follows.
  if (item ? item == FFocused.Get() : !FFocusedSet) return;
  FFocused = item;
  FFocusedSet = item != nullptr;
  emit FocusedMessageChanged(item ? item->MessagePtr() : nullptr);
}

void TLogTree::SelectionMayHaveChanged() {
  const bool has = HasSelection();
  if (has == FHadSelection) return;
  FHadSelection = has;
  emit SelectionChanged(has);
}

TZRKLogTreeItem* TLogTree::InsertSeparator(TZRKLogTreeItem* after, TZRKLogMessage* message) {
  if (!message) return nullptr;
  TZRKLogTreeItem* item = Core().InsertSeparator(after, *message);
  if (item) QueueFlush();
  return item;
}

void TLogTree::DeleteItem(TZRKLogTreeItem* item) {
  if (item && item->Tree() == &Core()) Core().DeleteItem(item);
}

void TLogTree::ReserveTopLevel(int count) {
  if (count > 0) Core().ReserveTopLevel(static_cast<size_t>(count));
}

void TLogTree::FillHeaderPopupMenu() {
  mnuPopHeaders->clear();
  for (int column = 0; column < ltcColumnCount; ++column) {
    QAction* entry =
        mnuPopHeaders->addAction(QString::fromStdU16String(LogTreeColumnInfo(column).Caption));
    entry->setCheckable(true);
    entry->setChecked(!eltLog->header()->isSectionHidden(column));
    entry->setData(column);
    // Qt has toggled the check mark when triggered arrives.
    connect(entry, &QAction::triggered, this, [this, entry] { ApplyColumnVisibility(entry); });
  }
  UpdateHeaderEntries();
}

void TLogTree::HeaderPopMenuClick(QAction* sender) {
  if (!sender || !mnuPopHeaders->actions().contains(sender) || !sender->isEnabled()) return;
  sender->setChecked(!sender->isChecked());
  ApplyColumnVisibility(sender);
}

void TLogTree::ApplyColumnVisibility(QAction* entry) {
  bool ok = false;
  const int column = entry->data().toInt(&ok);
  if (!ok || column < 0 || column >= ltcColumnCount) return;
  QHeaderView* header = eltLog->header();
  header->setSectionHidden(column, !entry->isChecked());
  if (entry->isChecked() && header->sectionSize(column) < eltLog->ColumnMinimum(column))
    header->resizeSection(column, InitialWidth(column));
  UpdateHeaderEntries();
}

void TLogTree::UpdateHeaderEntries() {
  // Without a single column the header (and this menu with it) is gone.
  const QList<QAction*> entries = mnuPopHeaders->actions();
  const auto shown = std::count_if(entries.begin(), entries.end(),
                                   [](const QAction* a) { return a->isChecked(); });
  for (QAction* entry : entries) entry->setEnabled(!(shown == 1 && entry->isChecked()));
}

TZRKLogTreeItem* TLogTree::FocusedItem() const {
  return FModel->ItemFromIndex(eltLog->currentIndex());
}

TZRKLogTreeItem* TLogTree::SelectedItem() const {
  const QItemSelectionModel* selection = eltLog->selectionModel();
  if (!selection || !selection->hasSelection()) return nullptr;
  const QModelIndex current = eltLog->currentIndex();
  if (current.isValid() && selection->isSelected(current)) return FModel->ItemFromIndex(current);
  const QItemSelection ranges = selection->selection();
  for (const QItemSelectionRange& range : ranges)
    if (TZRKLogTreeItem* item = FModel->ItemFromIndex(range.topLeft())) return item;
  return nullptr;
}

std::vector<TZRKLogTreeItem*> TLogTree::SelectedItems() const {
  std::vector<TZRKLogTreeItem*> items;
  const QItemSelectionModel* selection = eltLog->selectionModel();
  if (!selection) return items;
  for (const QModelIndex& index : selection->selectedRows())
    if (TZRKLogTreeItem* item = FModel->ItemFromIndex(index)) items.push_back(item);
  return items;
}

bool TLogTree::HasSelection() const {
  return eltLog->selectionModel() && eltLog->selectionModel()->hasSelection();
}

bool TLogTree::SelectItem(TZRKLogTreeItem* item, bool toTop) {
  const QModelIndex index = FModel->IndexOf(item);
  if (!index.isValid()) return false;
  eltLog->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  eltLog->scrollTo(index,
                   toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
  return true;
}

void TLogTree::ScrollToEnd() {
  FModel->Flush();
  eltLog->scrollToBottom();
}

void TLogTree::SetSecondImage(TZRKLogTreeItem* item, int image) {
  if (item && item->Tree() == &Core()) Core().SetSecondImage(item, image);
}

void TLogTree::RefreshMessage(const TZRKLogMessage* message) {
  if (TZRKLogTreeItem* item = FindItemByData(message)) Core().ItemChanged(item);
  eltLog->viewport()->update();
}

void TLogTree::SetImageProvider(TZRKImageProvider provider) {
  FModel->SetImageProvider(std::move(provider));
  eltLog->viewport()->update();
}

void TLogTree::SetBookmarkImageProvider(TZRKImageProvider provider) {
  FModel->SetSecondImageProvider(std::move(provider));
  eltLog->viewport()->update();
}

void TLogTree::SetAnnouncer(IZRKAnnouncer* announcer) {
  Core().SetAnnouncer(announcer);
}

void TLogTree::SetLogPopupMenu(QMenu* menu) {
  eltLog->SetRowMenu(menu);
}

void TLogTree::Flush() {
  FFlushQueued = false;
  FFlushWanted = false;
  FlushNow();
}

void TLogTree::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FScrollWhenShown) {
    FScrollWhenShown = false;
    FScrollToEnd = true;
    FScrollTarget.Reset();
    QueueFlush();
  }
}

void TLogTree::SetPublicationHeld(bool held) {
  FHeld = held;
  if (!held && FFlushWanted) {
    FFlushWanted = false;
    QueueFlush();
  }
}

void TLogTree::QueueFlush() {
  if (FHeld) {
    FFlushWanted = true;
    return;
  }
  if (FFlushQueued) return;
  FFlushQueued = true;
  // Right away when the tree has been quiet, otherwise not before a share of
  // the time is left to everything else.
  const qint64 wait = std::max<qint64>(
      0, std::max(kMinFlushIntervalMs, 3 * FLastFlushCost) - FSinceFlush.elapsed());
  QTimer::singleShot(static_cast<int>(wait), this, [this] {
    if (!FFlushQueued) return;
    FFlushQueued = false;
    FlushNow();
  });
}

void TLogTree::FlushNow() {
  QElapsedTimer cost;
  cost.start();
  try {
    FModel->Flush();
    if (!isVisible()) {
      // Scrolling lays out every shown row: a page in the background
      // catches up when it is shown.
      FScrollWhenShown = FScrollWhenShown || FScrollToEnd || FScrollTarget;
    } else if (FScrollToEnd) {
      eltLog->scrollToBottom();
    } else if (FScrollTarget && FScrollTarget->Reachable()) {
      const QModelIndex index = FModel->IndexOf(FScrollTarget.Get());
      if (index.isValid()) eltLog->scrollTo(index, QAbstractItemView::PositionAtBottom);
    }
  } catch (const std::exception& e) {
    qWarning("Log tree: %s", e.what());
  }
  FScrollToEnd = false;
  FScrollTarget.Reset();
  FLastFlushCost = cost.elapsed();
  FSinceFlush.restart();
}
