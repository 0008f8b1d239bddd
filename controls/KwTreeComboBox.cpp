#include "controls/KwTreeComboBox.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>

TKwTreeComboBox::TKwTreeComboBox(QWidget* parent) : QComboBox(parent) {
  FModel = new QStandardItemModel(this);
  FTree = new QTreeView(this);
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(true);
  FTree->setItemsExpandable(true);
  FTree->setUniformRowHeights(true);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The model first: the combo box takes the view's model when the view is
  // set, and the two must agree.
  setModel(FModel);
  setView(FTree);
  connect(FModel, &QStandardItemModel::rowsInserted, this,
          [this](const QModelIndex& parent, int first, int last) {
            std::function<void(const QModelIndex&)> number = [&](const QModelIndex& i) {
              FModel->setData(i, ++FSerial, kIdRole);
              for (int r = 0; r < FModel->rowCount(i); ++r) number(FModel->index(r, 0, i));
            };
            for (int r = first; r <= last; ++r) number(FModel->index(r, 0, parent));
          });
  connect(this, &QComboBox::currentIndexChanged, this,
          [this] { emit CurrentItemChanged(CurrentItem()); });
}

QModelIndex TKwTreeComboBox::CurrentItem() const {
  // currentIndex() is a row under some parent; the item itself is found by
  // the serial number every item carries.
  const QVariant id = currentData(kIdRole);
  return id.isValid() ? FindItem(id, kIdRole) : QModelIndex();
}

void TKwTreeComboBox::SetCurrentItem(const QModelIndex& index) {
  if (!index.isValid()) {
    setCurrentIndex(-1);
    return;
  }
  // The box chooses rows under its root index: a nested item is chosen with
  // its parent as the root, which then goes back to the top so the popup
  // shows the whole tree.
  setRootModelIndex(index.parent());
  setCurrentIndex(index.row());
  setRootModelIndex(QModelIndex());
}

QModelIndex TKwTreeComboBox::FindItem(const QVariant& value, int role) const {
  std::function<QModelIndex(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int r = 0; r < FModel->rowCount(parent); ++r) {
      const QModelIndex i = FModel->index(r, 0, parent);
      if (i.data(role) == value) return i;
      const QModelIndex below = walk(i);
      if (below.isValid()) return below;
    }
    return QModelIndex();
  };
  return walk(QModelIndex());
}

void TKwTreeComboBox::showPopup() {
  // The popup shows the whole tree, expanded, with the chosen item current.
  const QModelIndex current = CurrentItem();
  FTree->expandAll();
  QComboBox::showPopup();
  if (current.isValid()) {
    FTree->setCurrentIndex(current);
    FTree->scrollTo(current);
  }
}
