/*
 * Extends QTreeView with a hot-tracked row, palette-derived stripes, per-column width limits and
 * pop-up menus. The hot row is kept as a persistent column-0 index, set from mouse moves and
 * painted in drawRow as a translucent overlay after the base row. ApplyPalette rebuilds the
 * widget's own palette from the inherited one and runs again on palette or parent changes.
 * ClampSection, hooked to the header's resize signal, keeps every shown column inside its limits.
 */
#include "controls/KwTreeView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

TKwTreeView::TKwTreeView(QWidget* parent) : QTreeView(parent) {
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setMouseTracking(true);
  setAlternatingRowColors(true);
  setExpandsOnDoubleClick(true);
  header()->setMinimumSectionSize(0);
  header()->setSectionsMovable(false);
  header()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is held by QPointer, so a deleted menu reads as null and nothing pops up.
  connect(header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (FHeaderMenu) FHeaderMenu->popup(header()->mapToGlobal(pos));
  });
  connect(header(), &QHeaderView::sectionResized, this, &TKwTreeView::ClampSection);
  ApplyPalette();
}

TKwTreeView::~TKwTreeView() = default;

void TKwTreeView::SetStriped(bool value) {
  if (FStriped == value) return;
  FStriped = value;
  setAlternatingRowColors(value);
  ApplyPalette();
}

void TKwTreeView::SetHotTrack(bool value) {
  FHotTrack = value;
  if (!value) SetHot({});
}

void TKwTreeView::SetColumnLimits(int column, int minimum, int maximum) {
  if (column < 0) return;
  // Grows the limits to reach column; columns added on the way keep the defaults 0 and 1 << 20.
  if (static_cast<int>(FLimits.size()) <= column) FLimits.resize(static_cast<size_t>(column) + 1);
  // A maximum below the minimum is raised to it: limits 50 and 30 become 50 and 50.
  FLimits[static_cast<size_t>(column)] = Limits{minimum, std::max(minimum, maximum)};
  const int size = header()->sectionSize(column);
  ClampSection(column, size, size);
}

int TKwTreeView::ColumnMinimum(int column) const {
  return column >= 0 && column < static_cast<int>(FLimits.size())
             ? FLimits[static_cast<size_t>(column)].minimum
             : 0;
}

int TKwTreeView::ColumnMaximum(int column) const {
  return column >= 0 && column < static_cast<int>(FLimits.size())
             ? FLimits[static_cast<size_t>(column)].maximum
             : Limits{}.maximum;
}

void TKwTreeView::ClampSection(int column, int, int newSize) {
  // A hidden column has size 0; its limits apply once it is shown again.
  if (header()->isSectionHidden(column)) return;
  const int clamped = std::clamp(newSize, ColumnMinimum(column), ColumnMaximum(column));
  // resizeSection emits sectionResized again, which comes back here with an in-range size and
  // stops.
  if (clamped != newSize) header()->resizeSection(column, clamped);
}

bool TKwTreeView::PaintFullRow(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const {
  return false;
}

void TKwTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  if (PaintFullRow(painter, option, index)) return;
  QTreeView::drawRow(painter, option, index);
  // Row and parent are compared rather than whole indexes, so the column of the index passed in
  // does not matter.
  if (FHotTrack && FHot.isValid() && FHot.row() == index.row() && FHot.parent() == index.parent()) {
    QColor hover = palette().color(QPalette::Active, QPalette::Highlight);
    // Selected rows get a stronger tint, alpha 40 instead of 28, so the hover stays visible over
    // the selection colour.
    hover.setAlpha(selectionModel() && selectionModel()->isSelected(index) ? 40 : 28);
    painter->fillRect(option.rect, hover);
  }
}

void TKwTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Expansion is asked of column 0, where the children hang, so a focus change in another column
  // of a parent row still expands it.
  if (FExpandOnFocus && current.isValid() && model() &&
      model()->hasChildren(current.siblingAtColumn(0)))
    expand(current.siblingAtColumn(0));
}

void TKwTreeView::mouseMoveEvent(QMouseEvent* event) {
  QTreeView::mouseMoveEvent(event);
  if (FHotTrack) SetHot(indexAt(event->position().toPoint()));
}

void TKwTreeView::leaveEvent(QEvent* event) {
  QTreeView::leaveEvent(event);
  SetHot({});
}

void TKwTreeView::changeEvent(QEvent* event) {
  QTreeView::changeEvent(event);
  // ApplyPalette's own setPalette raises PaletteChange; the flag keeps that event from running it
  // again.
  if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) &&
      !FApplyingPalette)
    ApplyPalette();
}

void TKwTreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (!FRowMenu) {
    QTreeView::contextMenuEvent(event);
    return;
  }
  FRowMenu->popup(event->globalPos());
  event->accept();
}

void TKwTreeView::ApplyPalette() {
  // The stripes and the selection come from the palette the tree inherits,
  // so a dark palette gives dark stripes.
  FApplyingPalette = true;
  // Read from the parent rather than from this widget, whose palette already holds the previous
  // changes.
  QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
  QPalette own = inherited;
  if (FStriped) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      own.setColor(group, QPalette::Base, inherited.color(group, QPalette::Button));
      own.setColor(group, QPalette::AlternateBase, inherited.color(group, QPalette::Light));
    }
  }
  // The selection stays as visible while the focus is elsewhere.
  own.setColor(QPalette::Inactive, QPalette::Highlight,
               inherited.color(QPalette::Active, QPalette::Highlight));
  own.setColor(QPalette::Inactive, QPalette::HighlightedText,
               inherited.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(own);
  FApplyingPalette = false;
}

void TKwTreeView::SetHot(const QModelIndex& index) {
  const QModelIndex row = index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
  // QModelIndex(FHot) turns the persistent index into a plain one for the comparison; an unchanged
  // row repaints nothing.
  if (row == QModelIndex(FHot)) return;
  const QModelIndex old = FHot;
  FHot = row;
  UpdateRow(old);
  UpdateRow(row);
}

void TKwTreeView::UpdateRow(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QRect rect = visualRect(index);
  // Repaints the row across the full viewport width; visualRect is invalid for a row that is not
  // laid out, such as one under a collapsed parent, and that row repaints nothing.
  if (rect.isValid()) viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
}
