// A drop-down whose list is a tree: the popup shows the model as an expanded
// tree and any item, at any depth, can be chosen; the box shows the chosen
// item's text and icon.
#pragma once

#include <QComboBox>
#include <QModelIndex>

class QStandardItemModel;
class QTreeView;

class TKwTreeComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TKwTreeComboBox(QWidget* parent = nullptr);

  QStandardItemModel* Items() const { return FModel; }
  QTreeView* Tree() const { return FTree; }
  // The chosen item (invalid when none) and choosing one by its index.
  QModelIndex CurrentItem() const;
  void SetCurrentItem(const QModelIndex& index);
  // The first item whose data in role equals value, at any depth.
  QModelIndex FindItem(const QVariant& value, int role = Qt::UserRole) const;

  void showPopup() override;

 signals:
  void CurrentItemChanged(const QModelIndex& index);

 private:
  static constexpr int kIdRole = Qt::UserRole + 100;
  QStandardItemModel* FModel;
  qint64 FSerial = 0;
  QTreeView* FTree;
};
