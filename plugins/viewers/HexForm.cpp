/*
 * Shows the message's bytes in a hex view, which copies them on each message.
 */
#include "plugins/viewers/HexForm.h"

THexForm::THexForm(QWidget* parent) : TZRKViewerForm(parent) {
  FView = new TZRKHexView(this);
  FView->setFrameShape(QFrame::NoFrame);
  Content()->addWidget(FView);
}

void THexForm::ShowMessage(const TZRKLogMessage& message) {
  const auto& s = message.Storage();
  FView->SetData(s.Data(), s.Length());
}
