/*
 * Parses the message value into a table held by a table model, and shows it in a grid that asks
 * the model for cells and header text only as it draws them. Column headers come from the parsed
 * table, and rows get a fixed height.
 */
#include "plugins/viewers/TableForm.h"

#include <QHeaderView>

namespace {
QString Q(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
}  // namespace

void TZRKTableModel::SetText(std::u16string_view text) {
  beginResetModel();
  // When parsing fails the table is cleared, so the grid shows nothing rather than the previous
  // message's rows.
  if (!FTable.Parse(text)) FTable.Clear();
  endResetModel();
}

int TZRKTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FTable.RowCount();
}

int TZRKTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FTable.ColumnCount();
}

QVariant TZRKTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return Q(FTable.Cell(index.row(), index.column()));
}

QVariant TZRKTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return Q(FTable.Header(section));
  // Row headers number the rows from 1, although this form hides the vertical header.
  return section + 1;
}

TTableForm::TTableForm(QWidget* parent) : TZRKViewerForm(parent) {
  FGrid = new QTableView(this);
  FModel = new TZRKTableModel(this);
  FGrid->setModel(FModel);
  FGrid->setFrameShape(QFrame::NoFrame);
  FGrid->setAlternatingRowColors(true);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setWordWrap(false);
  FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed height taken from the font saves the grid from measuring each row.
  FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  FGrid->horizontalHeader()->setDefaultSectionSize(140);
  // Columns start 140 pixels wide, and the last one stretches to fill the rest of the width.
  FGrid->horizontalHeader()->setStretchLastSection(true);
  Content()->addWidget(FGrid);
}

void TTableForm::ShowMessage(const TZRKLogMessage& message) {
  FModel->SetText(message.MessageValue());
}
