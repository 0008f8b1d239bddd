// "Duration and Errors of Methods Report": the call tree with the columns
// "Method Name", "Start", "Finish", "Duration" above the pairing errors.
// The tree is a model over the report's nodes, so a report of a million
// calls opens at once and texts are made only for the rows shown.
#pragma once

#include <QDialog>

#include "console/commands/DurationReport.h"

class QPlainTextEdit;
class QTreeView;

class TZRKDurationReportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZRKDurationReportForm(TZRKDurationReport report, QWidget* parent = nullptr);
  ~TZRKDurationReportForm() override;
  QTreeView* Tree() const { return FTree; }
  QPlainTextEdit* Errors() const { return FErrors; }

 private:
  TZRKDurationReport FReport;
  QTreeView* FTree;
  QPlainTextEdit* FErrors;
};
