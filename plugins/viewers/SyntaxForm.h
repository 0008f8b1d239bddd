// The source viewer: the data as text in a read-only view, coloured by the
// scheme the producer named in the message value ("DFM" always for
// components as text).
#pragma once

#include <QPlainTextEdit>

#include "plugins/viewers/SyntaxHighlighter.h"
#include "plugins/viewers/ViewerForm.h"

class TSyntaxForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TSyntaxForm(QWidget* parent = nullptr);
  QPlainTextEdit* Editor() const { return FEditor; }
  TZRKSyntaxHighlighter* Highlighter() const { return FHighlighter; }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  QPlainTextEdit* FEditor;
  TZRKSyntaxHighlighter* FHighlighter;
};
