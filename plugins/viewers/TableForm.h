// The table viewer: the message value as a table in a grid, one header
// section per column of its first line, rows made on demand by a model.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "plugins/decode/TableText.h"
#include "plugins/viewers/ViewerForm.h"

class TZRKTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;
  // Replaces the table (and the header sections) with the text's.
  void SetText(std::u16string_view text);
  const ostro::viewers::TZRKTableText& Table() const { return FTable; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  ostro::viewers::TZRKTableText FTable;
};

class TTableForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TTableForm(QWidget* parent = nullptr);
  QTableView* Grid() const { return FGrid; }
  const TZRKTableModel* Model() const { return FModel; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  QTableView* FGrid;
  TZRKTableModel* FModel;
};
