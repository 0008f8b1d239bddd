// The object and information viewer: the data's ini text as a read-only
// property list, one expanded category per section, one row per key.
#pragma once

#include <QTreeWidget>

#include "plugins/viewers/ViewerForm.h"

class TObjectForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TObjectForm(QWidget* parent = nullptr);
  QTreeWidget* Inspector() const { return FInspector; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  QTreeWidget* FInspector;
};
