// The Qt model of one log tree: the shown lines of a TZRKLogTreeCore (which
// it owns) as rows with the eight log columns. Cell texts, icons and colours
// are computed from the message when a view asks for them; hidden lines are
// simply not rows.
//
// Appending is cheap: lines appended at the end of one parent are announced
// to views as one block of rows when Flush() runs (the frame calls it once
// per pass of the event loop), not one by one. Until then they exist in the
// core but are not rows yet. Every other change is announced at once, after
// publishing what is pending.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/LogTreeCore.h"
#include "console/core/LogTreeListener.h"

// An image list: the icon at an index (a null icon for none).
using TZRKImageProvider = std::function<QIcon(int index)>;

class TZRKLogTreeModel : public QAbstractItemModel, private IZRKLogTreeListener {
  Q_OBJECT

 public:
  enum Role {
    // The line's message as a TZRKLogMessage* (in a quintptr).
    MessageRole = Qt::UserRole + 1,
    // The line itself as a TZRKLogTreeItem* (in a quintptr).
    ItemRole,
    // Whether the line is a separator.
    SeparatorRole,
    // The bookmark image of the line (QIcon), null when it has none.
    SecondImageRole,
  };

  explicit TZRKLogTreeModel(QObject* parent = nullptr);
  ~TZRKLogTreeModel() override;

  TZRKLogTreeCore& Core() { return *FCore; }
  const TZRKLogTreeCore& Core() const { return *FCore; }

  // The line of an index of this model, or null.
  TZRKLogTreeItem* ItemFromIndex(const QModelIndex& index) const;
  // The index of a line (publishing pending rows first); invalid while the
  // line is hidden or below a hidden line.
  QModelIndex IndexOf(const TZRKLogTreeItem* item, int column = 0);

  // Announces the appended lines that are not rows yet.
  void Flush();
  bool HasPending() const { return FPendingParent || !FPendingExpand.empty(); }

  // The subtype image list and the bookmark image list. Without one, lines
  // with an image get a neutral placeholder.
  void SetImageProvider(TZRKImageProvider provider);
  void SetSecondImageProvider(TZRKImageProvider provider);
  // The clock that decides which messages are from today (for tests).
  void SetClock(std::function<double()> now);

  // The text a cell of line shows.
  QString CellText(const TZRKLogTreeItem* item, int column) const;
  // The background of a line: its own style's colour, else the message's
  // colour, else invalid (the stripes show).
  QColor Background(const TZRKLogTreeItem* item) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // A new method line that the view's AutoExpand wants expanded is a row now.
  void ExpandRow(const QModelIndex& index);

 private:
  void BeforeAppend(TZRKLogTreeItem* parent) override;
  void Appended(TZRKLogTreeItem* item) override;
  void BeforeInsert(TZRKLogTreeItem* parent, int row) override;
  void Inserted(TZRKLogTreeItem* item) override;
  void BeforeRemove(TZRKLogTreeItem* item) override;
  void Removed() override;
  void BeforeClear() override;
  void Cleared() override;
  void Changed(TZRKLogTreeItem* item) override;
  void ExpandRequested(TZRKLogTreeItem* item) override;

  TZRKLogTreeItem* ParentOf(const TZRKLogTreeItem* item) const;
  // Whether views know the line as a row (the root always).
  bool IsRow(const TZRKLogTreeItem* item) const;
  QModelIndex RowIndex(const TZRKLogTreeItem* item, int column = 0) const;
  QIcon Icon(int image, bool second) const;
  const std::u16string& Today() const;

  std::unique_ptr<TZRKLogTreeCore> FCore;
  // Lines appended to FPendingParent from row FPendingFirst on are not rows
  // yet.
  TZRKLogTreeItem* FPendingParent = nullptr;
  int FPendingFirst = 0;
  std::vector<TZRKLogTreeItem*> FPendingExpand;
  // Grows whenever lines may have become rows or stopped being rows; with
  // the core's ShapeStamp it tells when IsRow's last answer still holds.
  uint64_t FStamp = 0;
  mutable const TZRKLogTreeItem* FRowLine = nullptr;
  mutable bool FRowAnswer = false;
  mutable uint64_t FRowStamp = UINT64_MAX;
  mutable uint64_t FRowShape = UINT64_MAX;
  bool FInsertOpen = false;
  bool FRemoveOpen = false;
  TZRKImageProvider FImages;
  TZRKImageProvider FSecondImages;
  mutable QHash<int, QIcon> FIconCache;
  mutable QHash<int, QIcon> FSecondIconCache;
  std::function<double()> FNow;
  mutable std::u16string FToday;
  mutable qint64 FTodayCheckedAt = -1;
};
