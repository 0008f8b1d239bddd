// The binary viewer: the whole data, copied, in a hexadecimal byte view.
#pragma once

#include "plugins/viewers/HexView.h"
#include "plugins/viewers/ViewerForm.h"

class THexForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit THexForm(QWidget* parent = nullptr);
  TZRKHexView* View() const { return FView; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  TZRKHexView* FView;
};
