/*
 * Makes separator lines and bookmarks visible in the log tree. The view installs
 * TZRKLogTreeDelegate and overrides PaintFullRow, which draws separators itself across the whole
 * viewport. For column 0, the delegate reads SecondImageRole, draws that icon left of the usual
 * cell content, and widens sizeHint to make room for it.
 */
#include "console/LogTreeView.h"

#include <QApplication>
#include <QPainter>

#include "console/LogTreeModel.h"

TZRKLogTreeView::TZRKLogTreeView(QWidget* parent) : TKwTreeView(parent) {
  setItemDelegate(new TZRKLogTreeDelegate(this));
}

bool TZRKLogTreeView::PaintFullRow(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  // Returns false for ordinary lines, which the base view then paints as usual.
  if (!index.data(TZRKLogTreeModel::SeparatorRole).toBool()) return false;
  // Starts at x 0 and spans the viewport width, so one band covers every column.
  const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
  const bool selected = selectionModel() && selectionModel()->isSelected(index);
  painter->save();
  painter->fillRect(
      row, selected ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(Qt::white));
  QPen pen(selected ? palette().color(QPalette::Active, QPalette::HighlightedText)
                    : QColor(Qt::blue));
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  painter->setPen(pen);
  const int middle = row.top() + row.height() / 2;
  painter->drawLine(row.left(), middle, row.right(), middle);
  // The rows are compared at column 0, so the frame appears whichever cell is current, and only
  // while the view has focus.
  if (currentIndex().isValid() && currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0) &&
      hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = row;
    focus.backgroundColor = selected ? palette().color(QPalette::Highlight) : QColor(Qt::white);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
  }
  painter->restore();
  return true;
}

void TZRKLogTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QIcon bookmark =
      index.column() == 0 ? index.data(TZRKLogTreeModel::SecondImageRole).value<QIcon>() : QIcon();
  // Without a bookmark, the standard delegate path runs unchanged.
  if (bookmark.isNull()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // The cell's background and selection across the whole cell, the bookmark
  // at its left, then the usual icon and text in the rest.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
  const QSize size = opt.decorationSize;
  const QRect glyph(opt.rect.left() + 2, opt.rect.top() + (opt.rect.height() - size.height()) / 2,
                    size.width(), size.height());
  bookmark.paint(painter, glyph);
  // Example: with a 16-pixel decoration, the glyph spans cell x 2 to 17, and icon and text start
  // at 20.
  opt.rect.setLeft(glyph.right() + 3);
  // Cleared because the panel was already drawn across the whole cell.
  opt.backgroundBrush = Qt::NoBrush;
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QSize TZRKLogTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (index.column() == 0 && !index.data(TZRKLogTreeModel::SecondImageRole).value<QIcon>().isNull())
    size.rwidth() += option.decorationSize.width() + 5;
  return size;
}
