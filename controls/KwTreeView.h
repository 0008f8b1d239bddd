// A tree with columns for large models: uniform row heights, several selected
// rows with a focused one, the row under the mouse highlighted (hot
// tracking), striped rows in the palette's button colours, a selection that
// stays visible when the tree loses focus, columns with their own width
// limits, a pop-up menu on the column header, and rows that a subclass paints
// across the full width itself (PaintFullRow). Typing searches the first
// column (the tree view's incremental search).
#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <vector>

#include <QMenu>

class TKwTreeView : public QTreeView {
  Q_OBJECT

 public:
  explicit TKwTreeView(QWidget* parent = nullptr);
  ~TKwTreeView() override;

  // Odd rows in the button-face colour, even rows in the button-highlight
  // colour of the palette the tree inherits (on by default).
  bool Striped() const { return FStriped; }
  void SetStriped(bool value);

  // Highlights the row under the mouse (on by default).
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value);
  // The row under the mouse, or an invalid index.
  QModelIndex HotIndex() const { return FHot; }

  // Expands a row when it becomes the focused row (off by default).
  bool ExpandOnFocus() const { return FExpandOnFocus; }
  void SetExpandOnFocus(bool value) { FExpandOnFocus = value; }

  // The range a column's width can be dragged in. Setting it clamps the
  // present width.
  void SetColumnLimits(int column, int minimum, int maximum);
  int ColumnMinimum(int column) const;
  int ColumnMaximum(int column) const;

  // Shown when the column header is right-clicked (not owned; null for none).
  QMenu* HeaderMenu() const { return FHeaderMenu; }
  void SetHeaderMenu(QMenu* menu) { FHeaderMenu = menu; }
  // Shown when the rows are right-clicked (not owned; null for none).
  QMenu* RowMenu() const { return FRowMenu; }
  void SetRowMenu(QMenu* menu) { FRowMenu = menu; }

 protected:
  // Paints a whole row itself and returns true, or returns false to leave the
  // row to the tree. option.rect spans the viewport's width.
  virtual bool PaintFullRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const;

  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Limits {
    int minimum = 0;
    int maximum = 1 << 20;
  };

  void ApplyPalette();
  void SetHot(const QModelIndex& index);
  void UpdateRow(const QModelIndex& index);
  void ClampSection(int column, int oldSize, int newSize);

  bool FStriped = true;
  bool FHotTrack = true;
  bool FExpandOnFocus = false;
  bool FApplyingPalette = false;
  QPersistentModelIndex FHot;
  std::vector<Limits> FLimits;
  QPointer<QMenu> FHeaderMenu;
  QPointer<QMenu> FRowMenu;
};
