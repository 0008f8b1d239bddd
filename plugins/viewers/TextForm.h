// The text viewer: the message value in a multi-line text box.
#pragma once

#include <QPlainTextEdit>

#include "plugins/viewers/ViewerForm.h"

class TTextForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TTextForm(QWidget* parent = nullptr);
  QPlainTextEdit* Memo() const { return FMemo; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  QPlainTextEdit* FMemo;
};
