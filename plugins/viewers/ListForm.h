// The string-list viewer: the data's lines in a list under a tool bar.
#pragma once

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <vector>

#include "plugins/viewers/ViewerForm.h"

// The lines of one text, made into strings when the view asks.
class TZRKLinesModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;
  void SetText(std::u16string text);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  std::u16string_view Line(int row) const;

 private:
  std::u16string FText;
  std::vector<std::pair<uint32_t, uint32_t>> FLines;
};

class TListForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TListForm(QWidget* parent = nullptr);
  QListView* List() const { return FList; }
  const TZRKLinesModel* Model() const { return FModel; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  void CopyLines(bool all);

  QListView* FList;
  TZRKLinesModel* FModel;
  QLabel* FCount;
};
