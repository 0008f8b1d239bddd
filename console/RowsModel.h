// A two-column list ("Name", "Value") whose text is computed on demand from
// whatever the owner keeps: the model stores no text and one row costs
// nothing here. The owner says when rows were added, changed or reset.
#pragma once

#include <QAbstractTableModel>
#include <functional>

class TZRKRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using TRowCount = std::function<int()>;
  using TCellText = std::function<QString(int row, int column)>;

  TZRKRowsModel(TRowCount rows, TCellText text, QObject* parent = nullptr);

  // The owner appended count rows at the end.
  void RowsAppended(int count = 1);
  void RowChanged(int row);
  void Reset();
  // While held, appended and changed rows are only noted; the views learn
  // them in one reset when the hold ends (a log file loading behind its
  // progress: one view change per message would cost more than the load).
  void SetHeld(bool held);
  // Whether a row's text is also its tooltip (on unless told otherwise).
  void SetToolTips(bool on) { FToolTips = on; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TRowCount FRows;
  TCellText FText;
  int FShown = 0;  // rows the views know about
  bool FHeld = false;
  bool FToolTips = true;
  bool FMissed = false;  // rows appended or changed while held
};
