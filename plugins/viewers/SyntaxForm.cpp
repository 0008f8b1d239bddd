/*
 * Shows the decoded data as monospaced, unwrapped, read-only text, coloured by a highlighter
 * attached to the editor's document. The scheme is "DFM" for the component subtype, and otherwise
 * whatever name the message value gives.
 */
#include "plugins/viewers/SyntaxForm.h"

#include <QFontDatabase>

#include "plugins/decode/TextLines.h"

TSyntaxForm::TSyntaxForm(QWidget* parent) : TZRKViewerForm(parent) {
  FEditor = new QPlainTextEdit(this);
  FEditor->setReadOnly(true);
  FEditor->setFrameShape(QFrame::NoFrame);
  FEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
  FEditor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FEditor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  FHighlighter = new TZRKSyntaxHighlighter(FEditor->document());
  Content()->addWidget(FEditor);
}

void TSyntaxForm::ShowMessage(const TZRKLogMessage& message) {
  const bool component = message.MessageSubType().Equal(SubtypeComponent);
  const QString scheme = component ? QStringLiteral("DFM") : Q(message.MessageValue());
  // The text is emptied before SetScheme, so the rehighlight that SetScheme runs covers an empty
  // document rather than the previous message's text.
  FEditor->setPlainText(QString());
  FHighlighter->SetScheme(scheme);
  const auto& s = message.Storage();
  const std::u16string text = ostro::viewers::DecodeText(s.Data(), s.Length());
  FEditor->setPlainText(Q(text));
  FEditor->show();
}
