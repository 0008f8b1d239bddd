/*
 * Bridges an owner's rows to Qt views without storing any text. Two callbacks supply the row count
 * and each cell's text. FShown records how many rows the views have been told about. The owner
 * reports appends and changes, and each report becomes an insert or dataChanged signal. While
 * held, reports only set FMissed, and releasing the hold turns them into one full reset.
 */
#include "console/RowsModel.h"

TZRKRowsModel::TZRKRowsModel(TRowCount rows, TCellText text, QObject* parent)
    : QAbstractTableModel(parent), FRows(std::move(rows)), FText(std::move(text)) {
  // Starts with whatever the owner already holds.
  FShown = FRows();
}

void TZRKRowsModel::SetHeld(bool held) {
  FHeld = held;
  // A reset happens only if something was missed during the hold.
  if (!held && FMissed) {
    FMissed = false;
    Reset();
  }
}

void TZRKRowsModel::RowsAppended(int count) {
  if (count <= 0) return;
  if (FHeld) {
    FMissed = true;
    return;
  }
  // With FShown 5 and count 3, rows 5 to 7 are announced and FShown becomes 8.
  beginInsertRows({}, FShown, FShown + count - 1);
  FShown += count;
  endInsertRows();
}

void TZRKRowsModel::RowChanged(int row) {
  // Rows the views do not know yet are ignored.
  if (row < 0 || row >= FShown) return;
  if (FHeld) {
    FMissed = true;
    return;
  }
  // Both columns of the row are refreshed.
  emit dataChanged(index(row, 0), index(row, 1), {Qt::DisplayRole});
}

void TZRKRowsModel::Reset() {
  FMissed = false;
  beginResetModel();
  // The count is asked again from the owner, which also picks up any appends missed while held.
  FShown = FRows();
  endResetModel();
}

int TZRKRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FShown;
}

int TZRKRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TZRKRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FShown) return {};
  if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && FToolTips))
    return FText(index.row(), index.column());
  return {};
}

QVariant TZRKRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("Value");
  return {};
}
