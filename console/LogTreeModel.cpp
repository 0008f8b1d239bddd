/*
 * Adapts a TZRKLogTreeCore to Qt's item model. The core reports each change through the listener
 * hooks, and the model turns those reports into Qt's begin/end row notifications. Appends are held
 * back as a pending parent plus a first row: rowCount reports only FPendingFirst for that parent
 * until Flush announces the whole block and then emits ExpandRow for the queued lines. Every
 * structural step bumps FStamp, which together with the core's ShapeStamp decides when IsRow may
 * reuse its last walk. Each index carries its TZRKLogTreeItem pointer, and texts, colours and
 * icons are worked out on each data() call, with icons cached per image index.
 */
#include "console/LogTreeModel.h"

#include <QBrush>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "console/core/LogTreeColumns.h"
#include "controls/KwColors.h"
#include "logmsg/LogMessage.h"
#include "logmsg/RegionalFormats.h"
#include "platform/Clock.h"

namespace {

QString ToQString(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// What a line shows where its image list has no icon: a small neutral disc,
// so rows still line up and a missing list is plain to see.
QIcon Placeholder() {
  // Built once on first use, so every missing icon shares one QIcon. The 7-pixel disc starts at
  // 4.5, which puts its centre at 8, the middle of the 16x16 pixmap.
  static const QIcon icon = [] {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128, 200), 1));
    painter.setBrush(QColor(160, 160, 160, 110));
    painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    return QIcon(pixmap);
  }();
  return icon;
}

}  // namespace

TZRKLogTreeModel::TZRKLogTreeModel(QObject* parent)
    : QAbstractItemModel(parent), FCore(std::make_unique<TZRKLogTreeCore>()) {
  // Registered at once, so the core reports every change from the first one on.
  FCore->SetListener(this);
}

TZRKLogTreeModel::~TZRKLogTreeModel() {
  // Detached before the members are destroyed, so nothing reaches this model through the listener
  // once its teardown has begun.
  FCore->SetListener(nullptr);
}

TZRKLogTreeItem* TZRKLogTreeModel::ItemFromIndex(const QModelIndex& index) const {
  // The model check rejects indexes of other models, whose internal pointer would not be a line of
  // this tree.
  if (!index.isValid() || index.model() != this) return nullptr;
  return static_cast<TZRKLogTreeItem*>(index.internalPointer());
}

TZRKLogTreeItem* TZRKLogTreeModel::ParentOf(const TZRKLogTreeItem* item) const {
  // Top-level lines have no parent, so the core's root stands in. This lets rowCount, parent and
  // IsRow treat them like any other line.
  TZRKLogTreeItem* parent = item->Parent();
  return parent ? parent : FCore->Root();
}

bool TZRKLogTreeModel::IsRow(const TZRKLogTreeItem* item) const {
  // The walk up ends at the line asked about last while no row came or went
  // since (appends below the same deep method are the common case).
  const bool fresh = FRowStamp == FStamp && FRowShape == FCore->ShapeStamp();
  const TZRKLogTreeItem* known = fresh ? FRowLine : nullptr;
  bool row = true;
  for (const TZRKLogTreeItem* line = item; !line->IsRoot(); line = ParentOf(line)) {
    if (line == known) {
      row = FRowAnswer;
      break;
    }
    // Under the pending parent, a line at FPendingFirst or beyond exists in the core but not yet
    // for views. With FPendingFirst 3, the line at row 4 is not a row until Flush.
    if (line->Hidden() || line->Row() < 0 ||
        (ParentOf(line) == FPendingParent && line->Row() >= FPendingFirst)) {
      row = false;
      break;
    }
  }
  // The answer is stored whether or not the cache was hit. A later walk from this line or from one
  // of its descendants stops here, because the lines below it were already checked.
  FRowLine = item;
  FRowAnswer = row;
  FRowStamp = FStamp;
  FRowShape = FCore->ShapeStamp();
  return row;
}

QModelIndex TZRKLogTreeModel::RowIndex(const TZRKLogTreeItem* item, int column) const {
  // The root maps to the invalid index, which Qt uses as the parent of top-level rows.
  if (item->IsRoot()) return {};
  return createIndex(item->Row(), column, const_cast<TZRKLogTreeItem*>(item));
}

QModelIndex TZRKLogTreeModel::IndexOf(const TZRKLogTreeItem* item, int column) {
  // These cheap checks reject foreign, root and unplaced lines before Flush publishes anything.
  if (!item || item->Tree() != FCore.get() || item->IsRoot() || item->Row() < 0) return {};
  Flush();
  if (!IsRow(item)) return {};
  return RowIndex(item, column);
}

void TZRKLogTreeModel::Flush() {
  if (FPendingParent) {
    TZRKLogTreeItem* parent = FPendingParent;
    const int first = FPendingFirst;
    // Example: with FPendingFirst 3 and seven shown children now, rows 3 to 6 are announced
    // together.
    const int last = FCore->ShownChildCount(parent) - 1;
    ++FStamp;
    if (last >= first) {
      beginInsertRows(RowIndex(parent), first, last);
      // Cleared between begin and end on purpose. During beginInsertRows, rowCount must still
      // answer the old count, FPendingFirst. After endInsertRows, views must see the full
      // ShownChildCount.
      FPendingParent = nullptr;
      endInsertRows();
    } else {
      FPendingParent = nullptr;
    }
  }
  if (!FPendingExpand.empty()) {
    std::vector<TZRKLogTreeItem*> expand;
    // The queue is swapped out before the loop, so requests that arrive while ExpandRow is handled
    // land in a fresh vector.
    expand.swap(FPendingExpand);
    for (TZRKLogTreeItem* item : expand)
      if (IsRow(item)) emit ExpandRow(RowIndex(item));
  }
}

void TZRKLogTreeModel::SetImageProvider(TZRKImageProvider provider) {
  FImages = std::move(provider);
  FIconCache.clear();
  // Clearing the cache makes every icon be asked for again from the new provider. Only top-level
  // rows are announced here.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void TZRKLogTreeModel::SetSecondImageProvider(TZRKImageProvider provider) {
  FSecondImages = std::move(provider);
  FSecondIconCache.clear();
}

void TZRKLogTreeModel::SetClock(std::function<double()> now) {
  FNow = std::move(now);
  // Setting -1 forces Today to format the date again on its next call, using the new clock.
  FTodayCheckedAt = -1;
}

const std::u16string& TZRKLogTreeModel::Today() const {
  // The date changes rarely; looking at the clock once a second is plenty
  // for cells that are formatted by the screenful.
  const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
  // Whole seconds of wall time gate the check. The date itself comes from FNow when one is set.
  if (now != FTodayCheckedAt) {
    FTodayCheckedAt = now;
    FToday = ostro::regional::FormatDate(FNow ? FNow() : ostro::platform::NowAsDayCount());
  }
  return FToday;
}

QString TZRKLogTreeModel::CellText(const TZRKLogTreeItem* item, int column) const {
  if (!item || item->IsRoot()) return {};
  if (item->IsSeparator())
    return column == ltcTitle ? ToQString(item->Message().Title()) : QString();
  return ToQString(LogTreeCellText(item->Message(), column, Today()));
}

QColor TZRKLogTreeModel::Background(const TZRKLogTreeItem* item) const {
  const QPalette palette = QGuiApplication::palette();
  if (item->HasOwnBackground()) return KwColorFromValue(FCore->OwnBackground(item), palette);
  const uint32_t color = item->Message().BackgroundColor();
  // Both 0 and kKwNoColor mean the message has no colour of its own.
  if (color != 0 && color != kKwNoColor) return KwColorFromValue(color, palette);
  return {};
}

QIcon TZRKLogTreeModel::Icon(int image, bool second) const {
  // A negative image means the line has none, and nothing is cached for it.
  if (image < 0) return {};
  auto& cache = second ? FSecondIconCache : FIconCache;
  auto it = cache.constFind(image);
  if (it != cache.constEnd()) return *it;
  const TZRKImageProvider& provider = second ? FSecondImages : FImages;
  QIcon icon = provider ? provider(image) : QIcon();
  // A null icon from the bookmark list stays null, which means no bookmark. A null icon from the
  // subtype list gets the placeholder. Either result is cached, so the provider is asked only once
  // per index until it is replaced.
  if (icon.isNull() && !second) icon = Placeholder();
  cache.insert(image, icon);
  return icon;
}

QModelIndex TZRKLogTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= ltcColumnCount) return {};
  if (parent.isValid() && parent.column() != 0) return {};
  const TZRKLogTreeItem* owner = parent.isValid() ? ItemFromIndex(parent) : FCore->Root();
  // Going through rowCount keeps lines that are still pending out of reach.
  if (!owner || row >= rowCount(parent)) return {};
  return createIndex(row, column, FCore->ShownChild(owner, row));
}

QModelIndex TZRKLogTreeModel::parent(const QModelIndex& child) const {
  const TZRKLogTreeItem* item = ItemFromIndex(child);
  if (!item) return {};
  return RowIndex(ParentOf(item));
}

int TZRKLogTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  const TZRKLogTreeItem* owner = parent.isValid() ? ItemFromIndex(parent) : FCore->Root();
  if (!owner) return 0;
  // This parent's count stays frozen at the pre-append size until Flush runs.
  if (owner == FPendingParent) return FPendingFirst;
  return FCore->ShownChildCount(owner);
}

int TZRKLogTreeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() && parent.column() != 0 ? 0 : ltcColumnCount;
}

bool TZRKLogTreeModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

QVariant TZRKLogTreeModel::data(const QModelIndex& index, int role) const {
  const TZRKLogTreeItem* item = ItemFromIndex(index);
  if (!item) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return CellText(item, column);
    case Qt::ToolTipRole:
      if (column == ltcTitle && !item->IsSeparator()) return ToQString(item->Message().Title());
      return {};
    case Qt::DecorationRole:
      if (column == ltcTitle && !item->IsSeparator()) return Icon(item->Image(), false);
      return {};
    case Qt::BackgroundRole: {
      const QColor color = Background(item);
      return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::ForegroundRole: {
      const QColor color = Background(item);
      // The text colour is derived from the background, so it only changes when a background
      // exists.
      return color.isValid() ? QVariant(QBrush(KwReadableTextOn(color))) : QVariant();
    }
    case MessageRole:
      return QVariant::fromValue(reinterpret_cast<quintptr>(item->MessagePtr()));
    case ItemRole:
      return QVariant::fromValue(reinterpret_cast<quintptr>(item));
    case SeparatorRole:
      return item->IsSeparator();
    case SecondImageRole:
      return column == ltcTitle ? QVariant(Icon(item->SecondImage(), true)) : QVariant();
    default:
      return {};
  }
}

QVariant TZRKLogTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ltcColumnCount) return {};
  if (role == Qt::DisplayRole) return ToQString(LogTreeColumnInfo(section).Caption);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

Qt::ItemFlags TZRKLogTreeModel::flags(const QModelIndex& index) const {
  if (!ItemFromIndex(index)) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TZRKLogTreeModel::BeforeAppend(TZRKLogTreeItem* parent) {
  // Further appends to the same parent cost nothing here.
  if (parent == FPendingParent) return;
  // Below a line that is not a row yet: it brings its children along when
  // it is announced.
  if (!IsRow(parent)) return;
  // An append under a different parent first publishes the previous block, so each block belongs
  // to one parent.
  Flush();
  ++FStamp;
  FPendingParent = parent;
  // This is taken before the append, so it is the row number of the first new child.
  FPendingFirst = FCore->ShownChildCount(parent);
}

void TZRKLogTreeModel::Appended(TZRKLogTreeItem*) {}

void TZRKLogTreeModel::BeforeInsert(TZRKLogTreeItem* parent, int row) {
  // Pending rows are published before the row numbers shift under them.
  Flush();
  ++FStamp;
  FInsertOpen = IsRow(parent);
  // FInsertOpen records whether begin was called, so Inserted calls endInsertRows only to match
  // it. Inserts under a line that is not a row are not announced.
  if (FInsertOpen) beginInsertRows(RowIndex(parent), row, row);
}

void TZRKLogTreeModel::Inserted(TZRKLogTreeItem*) {
  ++FStamp;
  if (FInsertOpen) {
    FInsertOpen = false;
    endInsertRows();
  }
}

void TZRKLogTreeModel::BeforeRemove(TZRKLogTreeItem* item) {
  Flush();
  ++FStamp;
  // The same pairing rule applies: endRemoveRows in Removed follows only a begin made here.
  FRemoveOpen = IsRow(item);
  if (FRemoveOpen) beginRemoveRows(RowIndex(ParentOf(item)), item->Row(), item->Row());
}

void TZRKLogTreeModel::Removed() {
  ++FStamp;
  if (FRemoveOpen) {
    FRemoveOpen = false;
    endRemoveRows();
  }
}

void TZRKLogTreeModel::BeforeClear() {
  ++FStamp;
  beginResetModel();
  // The reset makes views ask for everything again. Queued expansions are dropped because they
  // point at lines the clear removes.
  FPendingParent = nullptr;
  FPendingExpand.clear();
}

void TZRKLogTreeModel::Cleared() {
  ++FStamp;
  endResetModel();
}

void TZRKLogTreeModel::Changed(TZRKLogTreeItem* item) {
  if (!IsRow(item)) return;
  emit dataChanged(RowIndex(item, 0), RowIndex(item, ltcColumnCount - 1));
}

void TZRKLogTreeModel::ExpandRequested(TZRKLogTreeItem* item) {
  // Queued rather than emitted at once, because the line may still be pending. Flush emits
  // ExpandRow once the line is a row.
  FPendingExpand.push_back(item);
}
