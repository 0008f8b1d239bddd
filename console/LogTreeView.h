// The tree control of a log tree frame: a TKwTreeView that paints separator
// lines itself (a white row with a dotted blue line across the whole width)
// and shows a line's bookmark image before its subtype image.
#pragma once

#include <QStyledItemDelegate>

#include "controls/KwTreeView.h"

class TZRKLogTreeView : public TKwTreeView {
  Q_OBJECT

 public:
  explicit TZRKLogTreeView(QWidget* parent = nullptr);

 protected:
  bool PaintFullRow(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
};

// Paints the bookmark image (TZRKLogTreeModel::SecondImageRole) of the first
// column left of the subtype image.
class TZRKLogTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
