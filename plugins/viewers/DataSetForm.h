// The data-set structure viewer: "Main" with the data set's settings and
// "Fields" with the fields by kind, in a tree with a value column.
#pragma once

#include <QTreeWidget>

#include "plugins/viewers/ViewerForm.h"

class TDataSetForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TDataSetForm(QWidget* parent = nullptr);
  QTreeWidget* Tree() const { return FTree; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  QTreeWidget* FTree;
};
