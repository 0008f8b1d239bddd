/*
 * Shows the message value as plain text in a read-only box that wraps lines at the widget's width.
 */
#include "plugins/viewers/TextForm.h"

TTextForm::TTextForm(QWidget* parent) : TZRKViewerForm(parent) {
  FMemo = new QPlainTextEdit(this);
  FMemo->setReadOnly(true);
  FMemo->setFrameShape(QFrame::NoFrame);
  FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Content()->addWidget(FMemo);
}

void TTextForm::ShowMessage(const TZRKLogMessage& message) {
  FMemo->setPlainText(Q(message.MessageValue()));
}
